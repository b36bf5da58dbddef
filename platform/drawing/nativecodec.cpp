// SPDX-License-Identifier: GPL-3.0-or-later
// The native drawing file: versioned JSON that keeps every field of the model (docs/drawing-format.md).
#include "platform/drawing/drawcodecs.h"
#include "platform/drawing/drawmodel.h"
#include "platform/qmerror.h"
#include "platform/textfile.h"

#include <QBuffer>
#include <QHash>
#include <QMultiHash>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>

namespace draw {

namespace {

constexpr QLatin1StringView FormatName("Kalvex Drawing Format");
// Version 2 adds polygons of several rings and the winding fill rule; a drawing without them is
// written as version 1, which every earlier reader takes.
constexpr int FormatVersion = 2;

bool needsRings(const DrawObject& o) {
    return !o.ringStarts.isEmpty() || o.fillRule != FillRule::Alternate;
}

// ---- writing --------------------------------------------------------------------------------------

// JSON written straight into bytes: a page of 10,000 objects is saved while the user waits, and
// one object a line keeps a file readable and comparable as text.
class JsonOut {
public:
    QByteArray bytes;

    // Opens an object or array: any comma and pending line break go before the bracket, and first_
    // is set so that the first member after it gets no comma.
    void begin(char bracket) {
        separate();
        bytes += bracket;
        first_ = true;
    }
    // Closes an object or array; a pending line break goes before the bracket. first_ is cleared,
    // so a sibling that follows gets its comma. For example begin('{'), key("a"), value(1),
    // key("b"), value(2), end('}') gives {"a":1,"b":2}.
    void end(char bracket) {
        if (break_) bytes += "\r\n";
        break_ = false;
        bytes += bracket;
        first_ = false;
    }
    // The next member or element starts a line of its own.
    void breakLine() { break_ = true; }
    // The name is written without escapes, so callers pass only plain ASCII names. first_ is set
    // so the value after the colon gets no comma.
    void key(const char* name) {
        separate();
        bytes += '"';
        bytes += name;
        bytes += "\":";
        first_ = true;
    }
    // Twenty-four bytes hold the longest 64-bit integer with its sign. The length written is
    // to_chars' end pointer minus the start of the buffer.
    void value(qint64 v) {
        separate();
        char text[24];
        bytes.append(text, std::to_chars(text, text + sizeof text, v).ptr - text);
    }
    void value(int v) { value(qint64(v)); }
    void value(double v) {
        separate();
        // JSON has no infinity or NaN; no sound drawing holds one.
        if (!std::isfinite(v)) v = 0;
        char text[32]; // the shortest text that reads back as the same double
        // to_chars with no format gives the shortest form that reads back to the same bits, so a
        // double survives a save and a load unchanged.
        bytes.append(text, std::to_chars(text, text + sizeof text, v).ptr - text);
    }
    void value(bool v) {
        separate();
        bytes += v ? "true" : "false";
    }
    void value(const QString& s) {
        separate();
        bytes += '"';
        for (const char c : s.toUtf8()) {
            switch (c) {
            case '"':
                bytes += "\\\"";
                break;
            case '\\':
                bytes += "\\\\";
                break;
            case '\n':
                bytes += "\\n";
                break;
            case '\r':
                bytes += "\\r";
                break;
            case '\t':
                bytes += "\\t";
                break;
            default:
                if (uchar(c) < 0x20) {
                    static const char hex[] = "0123456789abcdef";
                    bytes += "\\u00";
                    bytes += hex[uchar(c) >> 4];
                    bytes += hex[uchar(c) & 15];
                } else {
                    bytes += c;
                }
            }
        }
        bytes += '"';
    }
    void value(const char* s) { value(QString::fromLatin1(s)); }
    // A value already written as JSON.
    void raw(const QByteArray& json) {
        separate();
        bytes += json;
    }
    // A text known to need no escapes (base64).
    void plainString(const QByteArray& ascii) {
        separate();
        bytes += '"';
        bytes += ascii;
        bytes += '"';
    }
    template <typename T> void member(const char* name, const T& v) {
        key(name);
        value(v);
    }
    // Writes name:[v1,v2,...], each Long widened to qint64.
    void longs(const char* name, std::initializer_list<Long> values) {
        key(name);
        begin('[');
        for (Long v : values)
            value(qint64(v));
        end(']');
    }

private:
    // Runs before every value, key and opening bracket. It puts the comma first, then any
    // requested line break, so a broken line starts with the element itself.
    void separate() {
        if (!first_) bytes += ',';
        if (break_) bytes += "\r\n";
        first_ = false;
        break_ = false;
    }
    // True right after an opening bracket or a key, where no comma may follow.
    bool first_ = true;
    // Set by breakLine and used up by the next separate or end.
    bool break_ = false;
};

// Each distinct picture once: copies of one picture share their data and are found by its key at
// once; equal pictures made apart are found by their content.
class PictureTable {
public:
    // Looks up the picture first by cacheKey, which copies of one QImage share. It then looks by
    // content hash, where several pictures may share a hash and a full == comparison decides. A
    // match found by content also stores this cache key, so the next copy is found at once.
    // Indexes count up from 0 in the order pictures are first seen, and they are the positions in
    // the written "pictures" array.
    int indexOf(const QImage& image) {
        const auto byKey = byKey_.constFind(image.cacheKey());
        if (byKey != byKey_.cend()) return *byKey;
        const size_t h = contentHash(image);
        for (auto it = byContent_.constFind(h); it != byContent_.cend() && it.key() == h; ++it)
            if (images_[*it] == image) {
                byKey_.insert(image.cacheKey(), *it);
                return *it;
            }
        const int index = int(images_.size());
        images_.append(image);
        byKey_.insert(image.cacheKey(), index);
        byContent_.insert(h, index);
        return index;
    }
    const QVector<QImage>& images() const { return images_; }

private:
    // Width, height and format seed the hash, so pictures that differ only in shape still differ.
    // Each line then adds width*depth/8 bytes, for example 30 bytes for a 10-pixel line at 24
    // bits, though the stored line is longer.
    static size_t contentHash(const QImage& image) {
        size_t h = qHashMulti(0, image.width(), image.height(), int(image.format()));
        // Whole bytes of each line only: the padding after a line is not part of the picture.
        const qsizetype lineBytes = qsizetype(image.width()) * image.depth() / 8;
        for (int y = 0; y < image.height(); ++y)
            h = qHashBits(image.constScanLine(y), size_t(lineBytes), h);
        return h;
    }
    QHash<qint64, int> byKey_;
    QMultiHash<size_t, int> byContent_;
    QVector<QImage> images_;
};

// Solid breaks out to the common "solid" return, which also covers any value outside the three
// cases.
const char* fillName(FillMode f) {
    switch (f) {
    case FillMode::Solid:
        break;
    case FillMode::None:
        return "none";
    case FillMode::Picture:
        return "picture";
    }
    return "solid";
}

// The fill picture is written only when there is one, as its index in the picture table, and the
// reader treats it as optional. Every other field is always written, because readStyle requires
// all of them.
void writeStyle(JsonOut& j, const Style& s, PictureTable& pictures) {
    j.begin('{');
    j.member("lineStyle", s.lineStyle);
    j.member("lineWidth", s.lineWidth);
    j.member("lineColor", qint64(s.lineColor));
    j.member("fill", fillName(s.fill));
    j.member("fillColor", qint64(s.fillColor));
    if (!s.fillPicture.isNull()) j.member("fillPicture", pictures.indexOf(s.fillPicture));
    j.member("pictureStyle", s.pictureStyle);
    j.member("pictureBackColor", qint64(s.pictureBackColor));
    j.member("fontName", s.fontName);
    j.member("textHeight", s.textHeight);
    j.member("textAngle", s.textAngle);
    j.member("textAlign", s.textAlign);
    j.member("textMode", s.textMode);
    j.member("textBold", s.textBold);
    j.member("textItalic", s.textItalic);
    j.member("textStrikeout", s.textStrikeout);
    j.member("textUnderline", s.textUnderline);
    j.member("textColor", qint64(s.textColor));
    j.end('}');
}

// Doubles compare by their bits, so that a file keeps even the sign of a zero.
bool sameBits(double a, double b) {
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
}

// Every field but the fill picture.
bool sameFields(const Style& a, const Style& b) {
    // The fill picture is left out because each caller compares pictures its own way: by cache key
    // or by picture-table index.
    return a.lineStyle == b.lineStyle && a.lineWidth == b.lineWidth && a.lineColor == b.lineColor &&
           a.fill == b.fill && a.fillColor == b.fillColor && a.pictureStyle == b.pictureStyle &&
           a.pictureBackColor == b.pictureBackColor && a.fontName == b.fontName &&
           sameBits(a.textHeight, b.textHeight) && sameBits(a.textAngle, b.textAngle) &&
           a.textAlign == b.textAlign && a.textMode == b.textMode && a.textBold == b.textBold &&
           a.textItalic == b.textItalic && a.textStrikeout == b.textStrikeout &&
           a.textUnderline == b.textUnderline && a.textColor == b.textColor;
}

// Each distinct style once: a page holds thousands of objects in a handful of styles, and a file a
// quarter the size opens in a quarter of the time.
class StyleTable {
public:
    explicit StyleTable(PictureTable& pictures) : pictures_(pictures) {}
    // Returns the style's index in the written "styles" array. Each new style is serialised once,
    // when first seen, and kept as text for writeNative to paste in later.
    int indexOf(const Style& s) {
        // Objects drawn one after another mostly share their style.
        if (last_ >= 0 && sameFields(s, lastStyle_) && s.fillPicture.cacheKey() == lastStyle_.fillPicture.cacheKey())
            return last_;
        // The picture is turned into its table index first, so that equal pictures from separate
        // QImages count as the same style. -1 stands for no picture.
        const int picture = s.fillPicture.isNull() ? -1 : pictures_.indexOf(s.fillPicture);
        // The hash only narrows the search. It leaves out the four text flags, so styles that
        // differ only in those share a bucket, and sameFields together with the picture index
        // makes the final decision.
        const size_t h = qHashMulti(size_t(picture), s.lineStyle, s.lineWidth, s.lineColor, int(s.fill), s.fillColor,
                                    s.pictureStyle, s.pictureBackColor, s.fontName, s.textHeight, s.textAngle,
                                    s.textAlign, s.textMode, s.textColor);
        int found = -1;
        for (auto it = byHash_.constFind(h); it != byHash_.cend() && it.key() == h; ++it)
            if (pictureOf_[*it] == picture && sameFields(styles_[*it], s)) {
                found = *it;
                break;
            }
        if (found < 0) {
            found = int(styles_.size());
            styles_.append(s);
            pictureOf_.append(picture);
            byHash_.insert(h, found);
            JsonOut j;
            // Styles hold their fill picture by table index. That index is already registered at
            // this point, so writeStyle gets back the same number.
            writeStyle(j, s, pictures_);
            texts_.append(j.bytes);
        }
        // The fast-path memory is refreshed on every call, whether the style was found or just
        // added.
        last_ = found;
        lastStyle_ = s;
        return last_;
    }
    const QVector<QByteArray>& texts() const { return texts_; }

private:
    PictureTable& pictures_;
    QMultiHash<size_t, int> byHash_;
    QVector<Style> styles_;
    // Parallel to styles_: the picture-table index of each style's fill picture, or -1.
    QVector<int> pictureOf_;
    // Parallel to styles_: each style already written as a JSON object.
    QVector<QByteArray> texts_;
    int last_ = -1;
    Style lastStyle_;
};

// The kinds as the file names them, as bytes ready to write.
const QByteArray& kindText(Kind kind) {
    // Built once, on first use, from kindName for the eight kinds. The bytes are later written
    // with plainString, so names must need no escaping.
    static const QHash<int, QByteArray> texts = [] {
        QHash<int, QByteArray> t;
        for (Kind k : {Line, Rectangle, RoundRect, Ellipse, Polyline, Polygon, Text, Bitmap})
            t.insert(k, kindName(k).toLatin1());
        return t;
    }();
    return *texts.constFind(kind);
}

// The member order here is free, since the reader matches members by name. Optional members are
// left out when they hold their default: no vertices, all-zero vertex bounds, no rings, the
// alternate rule, empty text, no tags, group 0 and no picture.
void writeObject(JsonOut& j, const DrawObject& o, StyleTable& styles, PictureTable& pictures) {
    j.begin('{');
    j.key("kind");
    j.plainString(kindText(o.kind));
    // The frame is always four numbers, and readObject rejects any other count.
    j.longs("frame", {o.x1, o.y1, o.x2, o.y2});
    if (!o.vertices.isEmpty()) {
        j.key("vertices");
        j.begin('[');
        // Vertices go out flattened as x,y pairs: (3,4),(5,6) becomes [3,4,5,6]. That is why the
        // reader demands an even count.
        for (const QPoint& v : o.vertices) {
            j.value(v.x());
            j.value(v.y());
        }
        j.end(']');
    }
    if (!o.vertices.isEmpty() || o.vx1 || o.vy1 || o.vx2 || o.vy2)
        j.longs("vertexBounds", {o.vx1, o.vy1, o.vx2, o.vy2});
    if (!o.ringStarts.isEmpty()) {
        j.key("ringStarts");
        j.begin('[');
        for (int start : o.ringStarts)
            j.value(start);
        j.end(']');
    }
    if (o.fillRule == FillRule::Winding) {
        j.key("fillRule");
        // Only the winding rule is written. An object without fillRule reads back as alternate.
        j.plainString("winding");
    }
    j.member("angle", o.angle);
    // The style index refers to the "styles" array. writeNative writes that array after the
    // objects, once every style has been gathered.
    j.member("style", styles.indexOf(o.style));
    if (!o.text.isEmpty()) j.member("text", o.text);
    if (!o.tags.isEmpty()) {
        j.key("tags");
        j.begin('[');
        // Tags become an array of two-element arrays [name,value], in the object's own order.
        for (const auto& [k, v] : o.tags) {
            j.begin('[');
            j.value(k);
            j.value(v);
            j.end(']');
        }
        j.end(']');
    }
    if (o.group) j.member("group", o.group);
    if (!o.picture.isNull()) j.member("picture", pictures.indexOf(o.picture));
    j.end('}');
}

// The picture is encoded as PNG into memory, and a failed encode raises an error rather than
// saving a broken picture. Base64 output has only letters, digits, + / and =, so plainString can
// write it.
QByteArray pngBase64(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) raiseError(qmerr::PathFileAccess, QStringLiteral("a picture PNG cannot hold"));
    return png.toBase64();
}

// ---- reading --------------------------------------------------------------------------------------

// A JSON reader that walks the bytes in place: a document tree of a large page would cost more to
// build and to free than the page itself. It takes what JSON allows, and anything else raises 321
// with the byte where it went wrong.
class JsonIn {
public:
    JsonIn(const QByteArray& bytes, const QString& path)
        : begin_(bytes.constData()), p_(begin_), end_(begin_ + bytes.size()), path_(path) {}

    // The byte offset counts from the start of the file, so the message points at the spot where
    // the reader stopped.
    [[noreturn]] void fail(const char* what) const {
        damagedFile(path_, QStringLiteral("%1 at byte %2").arg(QLatin1StringView(what)).arg(p_ - begin_));
    }
    qsizetype offset() const { return p_ - begin_; }
    void seek(qsizetype offset) { p_ = begin_ + offset; }
    // Skips JSON whitespace and returns the next byte without consuming it. At the end of the
    // input it returns '\0'.
    char peek() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r'))
            ++p_;
        return p_ < end_ ? *p_ : '\0';
    }
    void expectEnd() {
        // The p_ != end_ test catches a NUL byte left after the drawing, which peek would
        // otherwise report as the end.
        if (peek() != '\0' || p_ != end_) fail("more after the drawing");
    }

    // Calls f(name) for each member of an object, the reader standing at the member's value, which f
    // reads or skips.
    template <typename F> void members(F&& f) {
        // f must consume exactly one value. The byte after it must then be , or }, so a callback
        // that reads too little or too much fails here.
        enter('{');
        if (peek() == '}') {
            ++p_;
            return leave();
        }
        for (;;) {
            // The name may point straight into the file's bytes, so it stays valid only while
            // those bytes live. A caller that keeps it must copy it.
            const QByteArray name = key();
            if (peek() != ':') fail("expected :");
            ++p_;
            f(name);
            const char c = peek();
            ++p_;
            if (c == '}') return leave();
            if (c != ',') fail("expected , or }");
        }
    }
    // Calls f(index) for each element of an array.
    template <typename F> void elements(F&& f) {
        // Indexes start at 0. Callers add 1 when they name an element in a message.
        enter('[');
        if (peek() == ']') {
            ++p_;
            return leave();
        }
        for (qsizetype i = 0;; ++i) {
            f(i);
            const char c = peek();
            ++p_;
            if (c == ']') return leave();
            if (c != ',') fail("expected , or ]");
        }
    }

    double number() {
        const char c = peek();
        // JSON allows only a minus or a digit first, so a leading + or . fails here before
        // from_chars sees it.
        if (c != '-' && (c < '0' || c > '9')) fail("expected a number");
        double v = 0;
        const auto [next, error] = std::from_chars(p_, end_, v);
        // Any from_chars error, overflow or text that is not a number, lands here.
        if (error != std::errc()) fail("a number out of range");
        p_ = next;
        return v;
    }
    bool boolean() {
        if (literal("true")) return true;
        if (literal("false")) return false;
        // fail never returns, so the function needs no return after it.
        fail("expected true or false");
    }
    QString string() {
        if (peek() != '"') fail("expected a text");
        // Fast path: a run with no escape, no control byte and a closing quote is decoded straight
        // from the file's bytes.
        const char* start = ++p_;
        while (p_ < end_ && *p_ != '"' && *p_ != '\\' && uchar(*p_) >= 0x20)
            ++p_;
        if (p_ < end_ && *p_ == '"') return QString::fromUtf8(start, (p_++) - start);
        // Slow path: the plain run read so far is kept, and the rest is built byte by byte with
        // escapes resolved.
        QByteArray utf8(start, p_ - start);
        for (;;) {
            if (p_ >= end_) fail("a text without its end");
            const char c = *p_++;
            if (c == '"') break;
            if (uchar(c) < 0x20) fail("a control character in a text");
            if (c != '\\') {
                utf8 += c;
                continue;
            }
            if (p_ >= end_) fail("a text without its end");
            switch (const char e = *p_++) {
            case '"':
            case '\\':
            case '/':
                utf8 += e;
                break;
            case 'b':
                utf8 += '\b';
                break;
            case 'f':
                utf8 += '\f';
                break;
            case 'n':
                utf8 += '\n';
                break;
            case 'r':
                utf8 += '\r';
                break;
            case 't':
                utf8 += '\t';
                break;
            case 'u': {
                char32_t cp = hex4();
                if (cp >= 0xD800 && cp < 0xDC00) {
                    if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') fail("half a character");
                    p_ += 2;
                    const char32_t low = hex4();
                    if (low < 0xDC00 || low > 0xDFFF) fail("half a character");
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    fail("half a character");
                }
                utf8 += QString::fromUcs4(&cp, 1).toUtf8();
                break;
            }
            default:
                fail("an unknown escape in a text");
            }
        }
        return QString::fromUtf8(utf8);
    }
    // Passes over a value of any kind.
    void skip() {
        switch (peek()) {
        case '{':
            members([this](const QByteArray&) { skip(); });
            break;
        case '[':
            elements([this](qsizetype) { skip(); });
            break;
        case '"':
            string();
            break;
        case 't':
        case 'f':
            boolean();
            break;
        case 'n':
            if (!literal("null")) fail("expected a value");
            break;
        default:
            number();
        }
    }

private:
    // Every enter is paired with a leave in members or elements. depth_ therefore counts the
    // brackets now open.
    void enter(char bracket) {
        if (peek() != bracket) fail(bracket == '{' ? "expected {" : "expected [");
        ++p_;
        // Nesting a drawing never needs; a deeper file would only run the stack out.
        if (++depth_ > 64) fail("nested too deep");
    }
    void leave() { --depth_; }
    // Fast path: a name without escapes is returned as a view into the file's bytes, with no copy.
    // A name with escapes is decoded by string() and encoded again as UTF-8.
    QByteArray key() {
        if (peek() != '"') fail("expected a name");
        const char* start = p_ + 1;
        const char* q = start;
        while (q < end_ && *q != '"' && *q != '\\' && uchar(*q) >= 0x20)
            ++q;
        if (q < end_ && *q == '"') {
            p_ = q + 1;
            return QByteArray::fromRawData(start, q - start);
        }
        return string().toUtf8();
    }
    // Only the word itself is matched. A glued-on byte, as in truex, is caught by the caller's
    // check for a comma or closing bracket.
    bool literal(const char* word) {
        const qsizetype n = qsizetype(std::strlen(word));
        if (peek() && end_ - p_ >= n && std::memcmp(p_, word, size_t(n)) == 0) {
            p_ += n;
            return true;
        }
        return false;
    }
    // Reads four hex digits in either case, most significant first: 00e9 gives 0xE9.
    char32_t hex4() {
        if (end_ - p_ < 4) fail("a text without its end");
        char32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *p_++;
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= char32_t(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= char32_t(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= char32_t(c - 'A' + 10);
            else
                fail("a bad character code");
        }
        return v;
    }

    const char* begin_;
    const char* p_;
    const char* end_;
    QString path_;
    int depth_ = 0;
};

// Reads a drawing file: every member is checked, and anything out of place raises 321 naming it.
class NativeReader {
public:
    // Both keep the path so that every error can name the file.
    NativeReader(const QByteArray& bytes, const QString& path) : in_(bytes, path), path_(path) {}

    // The first pass checks the syntax of the whole file before anything enters the model. The
    // second pass visits members in a fixed order: pictures before styles, styles before defaults
    // and objects. That order holds because index() only accepts entries of tables already loaded.
    void read(DrawModel& model) {
        // The places of the top members first: the tables may follow the objects that use them.
        QHash<QByteArray, qsizetype> at;
        in_.members([&](const QByteArray& name) {
            // The name is copied because it may be a view into the file's bytes. If a name appears
            // twice, insert keeps the later offset, so the last member wins.
            at.insert(QByteArray(name.constData(), name.size()), in_.offset());
            in_.skip();
        });
        in_.expectEnd();
        auto seek = [&](const char* name, bool required) {
            const auto it = at.constFind(QByteArray(name));
            if (it == at.cend()) {
                if (required) damagedFile(path_, QStringLiteral("no %1").arg(QLatin1StringView(name)));
                return false;
            }
            in_.seek(*it);
            return true;
        };

        // A missing, non-text or different format member gets the same message.
        if (!seek("format", false) || in_.peek() != '"' || in_.string() != FormatName)
            damagedFile(path_, QStringLiteral("not a drawing file of this program"));
        seek("version", true);
        // The version is read as a double and must be exactly 1 or FormatVersion. For example 3 is
        // reported as newer, and 1.5 or 0 as an unknown version.
        const double version = in_.number();
        if (version > FormatVersion)
            damagedFile(path_, QStringLiteral("a drawing of a newer version (%1)").arg(version));
        if (version != 1 && version != FormatVersion) damagedFile(path_, QStringLiteral("version %1").arg(version));

        // Pictures are optional, and an object or style that refers to one when none were read
        // fails in index().
        if (seek("pictures", false))
            in_.elements([&](qsizetype i) {
                // where_ prefixes each error with the element, counted from 1, for example
                // "picture 2: png not base64".
                where_ = QStringLiteral("picture %1: ").arg(i + 1);
                pictures_.append(readPicture());
            });
        seek("styles", true);
        in_.elements([&](qsizetype i) {
            where_ = QStringLiteral("style %1: ").arg(i + 1);
            styles_.append(readStyle());
        });
        // Sheet members are named in errors without a prefix.
        where_.clear();
        seek("sheet", true);
        readSheet(model);
        seek("defaults", true);
        where_ = QStringLiteral("defaults: ");
        // Defaults are read like any style, so they may refer to pictures but not to the styles
        // table.
        model.defaults() = readStyle();
        seek("objects", true);
        in_.elements([&](qsizetype i) {
            where_ = QStringLiteral("object %1: ").arg(i + 1);
            readObject(model);
        });
    }

private:
    // Builds messages like "object 3: frame of the wrong length".
    [[noreturn]] void bad(const char* name, const char* what) const {
        damagedFile(path_, where_ + QLatin1StringView(name) + QLatin1Char(' ') + QLatin1StringView(what));
    }
    // Checks that every member named in names (a bit each) came.
    void complete(quint32 seen, std::span<const char* const> names) const {
        int bit = 0;
        for (const char* name : names)
            if (!(seen & (1u << bit++))) bad(name, "missing");
    }
    // NaN fails both comparisons and is rejected. A fraction such as 2.5 fails the floor test. For
    // toInt, 2147483648 is out of range.
    qint64 whole(const char* name, qint64 lo, qint64 hi) {
        const double d = in_.number();
        if (!(d >= double(lo) && d <= double(hi)) || d != std::floor(d)) bad(name, "out of range");
        return qint64(d);
    }
    Long toLong(const char* name) {
        return Long(whole(name, std::numeric_limits<Long>::min(), std::numeric_limits<Long>::max()));
    }
    int toInt(const char* name) {
        return int(whole(name, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    // n whole numbers (n = 0: any even count).
    QVector<Long> longs(const char* name, qsizetype n) {
        QVector<Long> out;
        in_.elements([&](qsizetype) { out.append(toLong(name)); });
        if (n ? out.size() != n : out.size() % 2 != 0) bad(name, "of the wrong length");
        return out;
    }
    // Ensures 0 <= i < count, so every later table lookup with i is in range.
    int index(const char* name, qsizetype count) {
        const int i = toInt(name);
        if (i < 0 || i >= count) bad(name, "refers to nothing");
        return i;
    }

    QImage readPicture() {
        QByteArray png;
        int format = QImage::Format_Invalid;
        bool hasPng = false;
        // Unknown members are skipped. The png member is required, and format is optional.
        in_.members([&](const QByteArray& name) {
            if (name == "png") {
                // AbortOnBase64DecodingErrors makes any stray character fail the decode rather
                // than be dropped.
                const auto decoded = QByteArray::fromBase64Encoding(in_.string().toLatin1(),
                                                                    QByteArray::AbortOnBase64DecodingErrors);
                if (!decoded) bad("png", "not base64");
                png = *decoded;
                hasPng = true;
            } else if (name == "format") {
                format = toInt("format");
            } else {
                in_.skip();
            }
        });
        if (!hasPng) bad("png", "missing");
        QImage image = decodeImage(png, "png", path_);
        // PNG brings some formats back as their nearest kin; the recorded one is restored.
        if (format > QImage::Format_Invalid && format < QImage::NImageFormats && format != int(image.format()))
            image = image.convertToFormat(QImage::Format(format));
        return image;
    }

    void readSheet(DrawModel& model) {
        quint32 seen = 0;
        // Each setter runs as soon as its member is read. A repeated member calls it again, and
        // the later value stays.
        in_.members([&](const QByteArray& name) {
            if (name == "pageWidth")
                model.setPageWidth(toLong("pageWidth")), seen |= 1u << 0;
            else if (name == "pageHeight")
                model.setPageHeight(toLong("pageHeight")), seen |= 1u << 1;
            else if (name == "unitsLeft")
                model.setUnitsLeft(toLong("unitsLeft")), seen |= 1u << 2;
            else if (name == "unitsTop")
                model.setUnitsTop(toLong("unitsTop")), seen |= 1u << 3;
            else if (name == "unitsWidth")
                model.setUnitsWidth(toLong("unitsWidth")), seen |= 1u << 4;
            else if (name == "unitsHeight")
                model.setUnitsHeight(toLong("unitsHeight")), seen |= 1u << 5;
            else if (name == "coordinateMode")
                model.setCoordinateMode(toInt("coordinateMode")), seen |= 1u << 6;
            else if (name == "drawOptions")
                model.setDrawOptions(toLong("drawOptions")), seen |= 1u << 7;
            else if (name == "backgroundColor")
                model.setBackgroundColor(toLong("backgroundColor")), seen |= 1u << 8;
            else
                in_.skip();
        });
        // The order must match the bits set above: pageWidth is bit 0 and backgroundColor is bit
        // 8.
        static const char* const names[] = {"pageWidth",  "pageHeight",     "unitsLeft",
                                            "unitsTop",   "unitsWidth",     "unitsHeight",
                                            "coordinateMode", "drawOptions", "backgroundColor"};
        complete(seen, names);
    }

    Style readStyle() {
        // A name's position in this table is both its bit in seen and its case in the switch
        // below. The list must therefore keep its order, and fillPicture must stay last, outside
        // the required first 17.
        static const char* const names[] = {"lineStyle",    "lineWidth",     "lineColor",    "fill",
                                            "fillColor",    "pictureStyle",  "pictureBackColor",
                                            "fontName",     "textHeight",    "textAngle",    "textAlign",
                                            "textMode",     "textBold",      "textItalic",   "textStrikeout",
                                            "textUnderline", "textColor",    "fillPicture"};
        Style s;
        quint32 seen = 0;
        in_.members([&](const QByteArray& name) {
            int field = -1;
            for (int i = 0; i < int(std::size(names)); ++i)
                if (name == names[i]) {
                    field = i;
                    break;
                }
            if (field >= 0) seen |= 1u << field;
            switch (field) {
            case 0:
                s.lineStyle = toInt(names[field]);
                break;
            case 1:
                s.lineWidth = toInt(names[field]);
                break;
            case 2:
                s.lineColor = toLong(names[field]);
                break;
            case 3: {
                const QString fill = in_.string();
                if (fill == QLatin1StringView("solid"))
                    s.fill = FillMode::Solid;
                else if (fill == QLatin1StringView("none"))
                    s.fill = FillMode::None;
                else if (fill == QLatin1StringView("picture"))
                    s.fill = FillMode::Picture;
                else
                    bad("fill", "not solid, none or picture");
                break;
            }
            case 4:
                s.fillColor = toLong(names[field]);
                break;
            case 5:
                s.pictureStyle = toInt(names[field]);
                break;
            case 6:
                s.pictureBackColor = toLong(names[field]);
                break;
            case 7:
                s.fontName = in_.string();
                break;
            case 8:
                s.textHeight = in_.number();
                break;
            case 9:
                s.textAngle = in_.number();
                break;
            case 10:
                s.textAlign = toInt(names[field]);
                break;
            case 11:
                s.textMode = toInt(names[field]);
                break;
            case 12:
                s.textBold = in_.boolean();
                break;
            case 13:
                s.textItalic = in_.boolean();
                break;
            case 14:
                s.textStrikeout = in_.boolean();
                break;
            case 15:
                s.textUnderline = in_.boolean();
                break;
            case 16:
                s.textColor = toLong(names[field]);
                break;
            case 17:
                // The picture table must already be read. read() loads pictures before any style
                // for this reason.
                s.fillPicture = pictures_[index("fillPicture", pictures_.size())];
                break;
            default:
                in_.skip();
            }
        });
        complete(seen, std::span(names, 17)); // all but the picture
        return s;
    }

    void readObject(DrawModel& model) {
        // Built once from kindName, so the names accepted are those writeObject produces.
        static const QHash<QString, Kind> kinds = [] {
            QHash<QString, Kind> k;
            for (Kind kind : {Line, Rectangle, RoundRect, Ellipse, Polyline, Polygon, Text, Bitmap})
                k.insert(kindName(kind), kind);
            return k;
        }();
        Kind kind = Line;
        QVector<Long> frame, bounds, vertices;
        QVector<int> ringStarts;
        FillRule fillRule = FillRule::Alternate;
        double angle = 0;
        int style = 0, group = 0, picture = -1;
        QString text;
        QList<std::pair<QString, QString>> tags;
        // Bits 1, 2, 4 and 8 mark kind, frame, angle and style, in the order of required below.
        quint32 seen = 0;
        in_.members([&](const QByteArray& name) {
            if (name == "kind") {
                const auto it = kinds.constFind(in_.string());
                if (it == kinds.cend()) bad("kind", "unknown");
                kind = *it;
                seen |= 1;
            } else if (name == "frame") {
                frame = longs("frame", 4);
                seen |= 2;
            } else if (name == "angle") {
                angle = in_.number();
                seen |= 4;
            } else if (name == "style") {
                style = index("style", styles_.size());
                seen |= 8;
            } else if (name == "vertices") {
                vertices = longs("vertices", 0);
            } else if (name == "vertexBounds") {
                bounds = longs("vertexBounds", 4);
            } else if (name == "ringStarts") {
                in_.elements([&](qsizetype) { ringStarts.append(toInt("ringStarts")); });
            } else if (name == "fillRule") {
                const QString rule = in_.string();
                if (rule == QLatin1StringView("winding"))
                    fillRule = FillRule::Winding;
                else if (rule != QLatin1StringView("alternate"))
                    bad("fillRule", "not alternate or winding");
            } else if (name == "text") {
                text = in_.string();
            } else if (name == "tags") {
                // Each tag must be an array of exactly two texts, for example ["layer","walls"].
                in_.elements([&](qsizetype) {
                    QStringList pair;
                    in_.elements([&](qsizetype) { pair << in_.string(); });
                    if (pair.size() != 2) bad("tag", "not a name and a value");
                    tags.append({pair[0], pair[1]});
                });
            } else if (name == "group") {
                group = toInt("group");
                if (group < 0) bad("group", "below 0");
            } else if (name == "picture") {
                picture = index("picture", pictures_.size());
            } else {
                in_.skip();
            }
        });
        static const char* const required[] = {"kind", "frame", "angle", "style"};
        // From here on, frame is known to hold four numbers and style to be a valid index.
        complete(seen, required);

        // The object is added before its ring starts are checked. A failure then leaves it only in
        // the model that readNative throws away.
        DrawObject& o = model.add(kind, frame[0], frame[1], frame[2], frame[3]);
        o.vertices.reserve(vertices.size() / 2);
        // vertices holds an even count, so i + 1 is always in range.
        for (qsizetype i = 0; i < vertices.size(); i += 2)
            o.vertices.append(QPoint(vertices[i], vertices[i + 1]));
        if (!bounds.isEmpty()) o.vx1 = bounds[0], o.vy1 = bounds[1], o.vx2 = bounds[2], o.vy2 = bounds[3];
        // Ring starts are accepted only on a polygon, and only if validRingStarts accepts them for
        // this vertex count.
        if (!ringStarts.isEmpty() && (kind != Polygon || !validRingStarts(ringStarts, o.vertices.size())))
            bad("ringStarts", "beyond the vertices");
        o.ringStarts = ringStarts;
        o.fillRule = fillRule;
        o.angle = angle;
        o.style = styles_[style];
        o.text = text;
        for (const auto& [k, v] : tags)
            o.setTag(k, v);
        o.group = group;
        if (picture >= 0) o.picture = pictures_[picture];
    }

    JsonIn in_;
    QString path_;
    QString where_;
    // Filled in file order, so the indexes that styles and objects store match.
    QVector<QImage> pictures_;
    // Filled in file order, and objects refer to it by position.
    QVector<Style> styles_;
};

} // namespace

// The members go out in this order: format, version, sheet, defaults, objects, styles, pictures.
// Styles come after the objects because the objects fill the style table. Pictures come last
// because both styles and objects add to it.
void writeNative(const DrawModel& model, const QString& path) {
    PictureTable pictures;
    StyleTable styles(pictures);
    JsonOut j;
    // About 160 bytes an object plus a fixed header, so most saves grow the buffer little or not
    // at all.
    j.bytes.reserve(4096 + qsizetype(model.count()) * 160);
    j.begin('{');
    j.member("format", QString(FormatName));
    bool rings = false;
    // The scan stops at the first object that needs version 2. A drawing with none is written as
    // version 1.
    for (int i = 0; i < model.count() && !rings; ++i)
        rings = needsRings(model.at(i));
    j.member("version", rings ? FormatVersion : 1);
    j.breakLine();
    j.key("sheet");
    j.begin('{');
    j.member("pageWidth", qint64(model.pageWidth()));
    j.member("pageHeight", qint64(model.pageHeight()));
    j.member("unitsLeft", qint64(model.unitsLeft()));
    j.member("unitsTop", qint64(model.unitsTop()));
    j.member("unitsWidth", qint64(model.unitsWidth()));
    j.member("unitsHeight", qint64(model.unitsHeight()));
    j.member("coordinateMode", model.coordinateMode());
    j.member("drawOptions", qint64(model.drawOptions()));
    j.member("backgroundColor", qint64(model.backgroundColor()));
    j.end('}');
    j.breakLine();
    j.key("defaults");
    // Defaults are written inline, not through the style table, but their fill picture still goes
    // into the shared picture table.
    writeStyle(j, model.defaults(), pictures);
    j.breakLine();
    j.key("objects");
    j.begin('[');
    for (int i = 0; i < model.count(); ++i) {
        j.breakLine();
        writeObject(j, model.at(i), styles, pictures);
    }
    j.breakLine();
    j.end(']');
    // The tables after the objects that fill them; a reader takes the members in any order.
    j.breakLine();
    j.key("styles");
    j.begin('[');
    for (const QByteArray& style : styles.texts()) {
        j.breakLine();
        j.raw(style);
    }
    j.breakLine();
    j.end(']');
    j.breakLine();
    j.key("pictures");
    j.begin('[');
    for (const QImage& image : pictures.images()) {
        j.breakLine();
        j.begin('{');
        // The QImage format is recorded as its number, so readPicture can convert back when PNG
        // decodes to a different format.
        j.member("format", int(image.format()));
        j.key("png");
        j.plainString(pngBase64(image));
        j.end('}');
    }
    j.breakLine();
    j.end(']');
    j.breakLine();
    j.end('}');
    j.bytes += "\r\n";
    qtext::WriteBytes(path, j.bytes);
}

// The file is read into a fresh model, and into is passed to adoptLoaded only after read()
// returns. An error raised on the way therefore leaves into as it was.
void readNative(const QString& path, DrawModel& into) {
    const QByteArray bytes = qtext::ReadBytes(path);
    DrawModel loaded;
    loaded.setRedraw(false);
    NativeReader(bytes, path).read(loaded);
    adoptLoaded(into, std::move(loaded), path);
}

} // namespace draw
