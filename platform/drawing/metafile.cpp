// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/drawing/metafile.h"

#include "platform/drawing/drawcodecs.h"
#include "platform/drawing/drawmodel.h"
#include "platform/drawing/drawrender.h"
#include "platform/drawing/symbolfonts.h"
#include "platform/numbers.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace draw::meta {

// ---- bytes

void Out::u16(quint32 v) {
    u8(v);
    u8(v >> 8);
}

void Out::u32(quint32 v) {
    // Two 16-bit halves, low half first, so 0x12345678 goes out as 78 56 34 12.
    u16(v & 0xFFFF);
    u16(v >> 16);
}

void Out::f32(float v) {
    quint32 bits;
    // memcpy carries the float's bit pattern over unchanged, with no numeric conversion, so the
    // 32-bit single-precision value is stored as a plain little-endian word; In::f32 undoes this
    // the same way.
    std::memcpy(&bits, &v, 4);
    u32(bits);
}

void Out::setU16(qsizetype at, quint32 v) {
    // Overwrites two bytes already in the buffer, so a value known only after later bytes are
    // written can be patched in place; at and at + 1 must already lie inside bytes.
    bytes[at] = char(v & 0xFF);
    bytes[at + 1] = char((v >> 8) & 0xFF);
}

void Out::setU32(qsizetype at, quint32 v) {
    setU16(at, v & 0xFFFF);
    setU16(at + 2, v >> 16);
}

In::In(const QByteArray& data, qsizetype begin, qsizetype end, const QString& path)
    : data_(data), begin_(begin), pos_(begin), end_(std::min(end, data.size())), path_(path) {}

void In::need(qsizetype n) const {
    // Every read checks here first: asking for more than remains before end_, or for a negative
    // count read from a damaged file, is reported through damagedFile instead of being read.
    if (n < 0 || n > end_ - pos_) damagedFile(path_, QStringLiteral("a record that runs past its end"));
}

quint32 In::u8() {
    need(1);
    // The quint8 cast matters because char may be signed: without it a byte 0xFF would widen to
    // 0xFFFFFFFF.
    return quint8(data_[pos_++]);
}

quint32 In::u16() {
    need(2);
    // The two bytes at pos_ are read as little-endian whatever the host's own byte order.
    const quint32 v = qFromLittleEndian<quint16>(data_.constData() + pos_);
    pos_ += 2;
    return v;
}

quint32 In::u32() {
    need(4);
    const quint32 v = qFromLittleEndian<quint32>(data_.constData() + pos_);
    pos_ += 4;
    return v;
}

float In::f32() {
    const quint32 bits = u32();
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

QByteArray In::raw(qsizetype n) {
    need(n);
    // Copies exactly n bytes, which need has just checked, and moves past them.
    const QByteArray out = data_.mid(pos_, n);
    pos_ += n;
    return out;
}

void In::skip(qsizetype n) {
    need(n);
    pos_ += n;
}

void In::seek(qsizetype offset) {
    // The offset counts from begin_, the start of the record, not from the start of the file; an
    // offset equal to the record's length is allowed and leaves nothing to read.
    if (offset < 0 || offset > end_ - begin_) damagedFile(path_, QStringLiteral("an offset beyond its record"));
    pos_ = begin_ + offset;
}

QString latin1Text(const QByteArray& bytes) {
    // Text ends at the first NUL, so a padded "Arial" followed by zeros gives "Arial"; bytes with
    // no NUL are taken whole.
    const qsizetype nul = bytes.indexOf('\0');
    return QString::fromLatin1(nul < 0 ? bytes : bytes.left(nul));
}

// ---- bitmaps

QByteArray dibOf(const QImage& image) {
    // The picture is drawn onto white first because a 24-bit DIB has no alpha: transparent pixels
    // come out white rather than as whatever colour they hide.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        // The painter lives in its own block so it finishes drawing before flat is converted
        // below.
        QPainter p(&flat);
        p.drawImage(0, 0, image);
    }
    // BGR888 stores each pixel as blue, green, red bytes, the order a 24-bit DIB uses, so rows can
    // be copied straight across.
    const QImage bgr = flat.convertToFormat(QImage::Format_BGR888);
    const int w = bgr.width(), h = bgr.height();
    // Each row is padded to a multiple of four bytes: a width of 5 gives 15 bytes and a stride of
    // 16.
    const int stride = (w * 3 + 3) / 4 * 4;
    Out o;
    // The fields follow in order: header size, width, height, one plane, 24 bits per pixel,
    // compression, size of the pixel bits, the two resolutions, and zero for the colours used and
    // the important colours.
    o.u32(DibHeaderSize);
    o.i32(w);
    o.i32(h); // bottom up
    o.u16(1);
    o.u16(24);
    o.u32(0); // no compression
    o.u32(quint32(stride) * h);
    o.i32(image.dotsPerMeterX());
    o.i32(image.dotsPerMeterY());
    o.u32(0);
    o.u32(0);
    o.bytes.reserve(o.size() + qsizetype(stride) * h);
    // A positive height means the rows are stored bottom up, so the last scan line is written
    // first.
    for (int y = h - 1; y >= 0; --y) {
        o.bytes.append(reinterpret_cast<const char*>(bgr.constScanLine(y)), w * 3);
        // Fills the gap between the three bytes per pixel and the padded stride.
        o.zeros(stride - w * 3);
    }
    return o.bytes;
}

QImage imageOfDib(const QByteArray& info, const QByteArray& bits, const QString& path) {
    // The fields read below lie in the first 20 bytes; a shorter header skips straight to the
    // plain BMP wrapping.
    if (info.size() >= 20) {
        // Compressed pictures carry a whole PNG or JPEG file as their bits.
        const quint32 compression = qFromLittleEndian<quint32>(info.constData() + 16);
        if (compression == 4 || compression == 5) return decodeImage(bits, nullptr, path);
        // Rows top down: Qt's reader reads them but names the height negative, which no picture
        // has, so they are handed over bottom up.
        const qint32 w = qFromLittleEndian<qint32>(info.constData() + 4), h = qFromLittleEndian<qint32>(info.constData() + 8);
        const quint32 bitCount = qFromLittleEndian<quint16>(info.constData() + 14);
        // The stride rounds each row's bits up to whole 32-bit words: width 10 at 24 bits is 240
        // bits, so 8 words or 32 bytes. rows is positive only for a top-down picture.
        const qint64 rows = -qint64(h), stride = (qint64(w) * bitCount + 31) / 32 * 4;
        // Only top-down pictures with a full-size header, a positive width, compression 0, 3 or 6
        // and enough bits for every row are turned over; anything else goes to the BMP path
        // unchanged.
        if (qFromLittleEndian<quint32>(info.constData()) >= 40 && h < 0 && w > 0 &&
            (compression == 0 || compression == 3 || compression == 6) && stride * rows <= bits.size()) {
            QByteArray header = info, upward;
            // The copied header gets the positive row count as its height, at offset 8.
            qToLittleEndian<qint32>(qint32(rows), header.data() + 8);
            upward.reserve(stride * rows);
            // The rows are copied last to first, which turns top-down data into bottom-up order.
            for (qint64 y = rows - 1; y >= 0; --y)
                upward.append(bits.constData() + y * stride, stride);
            // The rebuilt header has a positive height, so the recursive call cannot come back
            // into this branch and ends in the BMP path.
            return imageOfDib(header, upward, path);
        }
    }
    // A 14-byte file header ('BM', the total size, a zero reserved word and the offset of the
    // bits, which is 14 plus the header's size) makes the DIB a whole BMP file for the decoder.
    Out file;
    file.u8('B');
    file.u8('M');
    file.u32(quint32(14 + info.size() + bits.size()));
    file.u32(0);
    file.u32(quint32(14 + info.size()));
    file.raw(info);
    file.raw(bits);
    return decodeImage(file.bytes, "BMP", path);
}

QImage imageOfPackedDib(const QByteArray& dib, const QString& path) {
    // A packed DIB has no offset to its bits, so the size of the header, masks and colour table is
    // worked out here to know where the pixels begin.
    In in(dib, 0, dib.size(), path);
    const quint32 headerSize = in.u32();
    qint64 infoSize = 0;
    if (headerSize == 12) {
        // The 12-byte header holds 16-bit width, height and planes (6 bytes) and stores colours as
        // 3-byte triples: at 8 bits that is 12 + 3 * 256 = 780 bytes.
        in.skip(6);
        const quint32 bitCount = in.u16();
        infoSize = 12 + 3 * (bitCount <= 8 ? qint64(1) << bitCount : 0);
    } else if (headerSize >= 40) {
        // Skips width, height and planes (10 bytes); after the compression it skips the image size
        // and the two resolutions (12 bytes) to reach the colours-used count.
        in.skip(10);
        const quint32 bitCount = in.u16();
        const quint32 compression = in.u32();
        in.skip(12);
        const quint32 used = in.u32();
        // A count of 0 means the full table for 8 bits or fewer, and none for deeper pictures.
        const qint64 colours = used ? qint64(used) : bitCount <= 8 ? qint64(1) << bitCount : 0;
        // Only a 40-byte header is followed by separate masks: three of 4 bytes for compression 3,
        // four for compression 6. For example a 40-byte header at 8 bits with no count gives 40 +
        // 0 + 4 * 256 = 1064.
        const qint64 masks = headerSize == 40 ? (compression == 3 ? 12 : compression == 6 ? 16 : 0) : 0;
        infoSize = qint64(headerSize) + masks + 4 * colours;
    } else {
        damagedFile(path, QStringLiteral("a bitmap with an unknown header"));
    }
    // A header or table larger than the data is reported instead of being passed on.
    if (infoSize > dib.size()) damagedFile(path, QStringLiteral("a bitmap cut short"));
    return imageOfDib(dib.left(infoSize), dib.mid(infoSize), path);
}

QPolygonF In::points(qint64 n, bool wide) {
    // The count comes from the file: a negative one is rejected, and need checks the whole run of
    // coordinates before reserve, so a huge count cannot cause a large allocation.
    if (n < 0) damagedFile(path_, QStringLiteral("a negative point count"));
    need(n * (wide ? 8 : 4));
    QPolygonF out;
    out.reserve(n);
    for (qint64 i = 0; i < n; ++i) {
        // wide selects 32-bit coordinates; otherwise each coordinate is 16 bits.
        const qint32 x = wide ? i32() : i16();
        const qint32 y = wide ? i32() : i16();
        out << QPointF(x, y);
    }
    return out;
}

// ---- text

namespace {

// From the anchor (the middle of the line) down to the baseline, in drawing units.
double baselineBelowAnchor(const Style& s) {
    // The face's baseline offset is in the face's own units; scale brings it to drawing units.
    const TextFace face = textFace(s);
    return face.baseline() * face.scale;
}

} // namespace

// Gives one width per UTF-16 unit of text, so the result lines up with the string's indexes.
std::vector<double> advances(const Style& s, const QString& text) {
    const TextFace face = textFace(s);
    std::vector<double> out(size_t(text.size()), 0.0);
    double sum = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The low half of a surrogate pair keeps width 0; its high half measures the whole pair,
        // so the character counts once.
        if (text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()) continue;
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        out[size_t(i)] = face.advance(text.mid(i, n));
        sum += out[size_t(i)];
    }
    // Kerning: the characters share out the width of the whole text.
    const double k = (sum > 0 ? face.advance(text) / sum : 1.0) * face.scale;
    for (double& a : out)
        a *= k;
    return out;
}

// ---- logical pens, brushes and fonts

SheetFrame sheetFrame(const DrawModel& m) {
    SheetFrame f;
    // Width and height are at least 1, so a zero or negative page size never makes an empty frame.
    f.width = std::max<Long>(1, m.pageWidth());
    f.height = std::max<Long>(1, m.pageHeight());
    // The model's units rectangle is used only when both of its extents are non-zero; otherwise
    // the window is the page itself.
    const bool extentSet = m.unitsWidth() != 0 && m.unitsHeight() != 0;
    f.window = extentSet ? QRectF(m.unitsLeft(), m.unitsTop(), m.unitsWidth(), m.unitsHeight())
                         : QRectF(0, 0, f.width, f.height);
    return f;
}

void writeLogPen(Out& out, const Style& s, qint32 width, Format f) {
    // Styles outside the range from Solid to InsideFrame are written as Solid.
    const int style = s.lineStyle >= Solid && s.lineStyle <= InsideFrame ? s.lineStyle : Solid;
    out.field(style, f);
    out.field(width, f);
    // The third field is always 0; readLogPen reads it and discards it.
    out.field(0, f);
    // Only the low 24 bits of the colour are kept, so the top byte is always zero.
    out.u32(quint32(s.lineColor) & 0xFFFFFF);
}

void writeLogBrush(Out& out, const Style& s, Format f) {
    // Only FillMode::None writes a null brush; every other fill, pictures included, is written as
    // a solid brush in fillColor.
    const bool hollow = s.fill == FillMode::None;
    out.field(hollow ? gdi::BsNull : gdi::BsSolid, f);
    out.u32(hollow ? 0 : quint32(s.fillColor) & 0xFFFFFF);
    out.field(0, f); // no hatch
}

void writeLogFont(Out& out, const Style& s, qint32 height, Format f) {
    // A height of 0 becomes 1 or -1, keeping the sign of textHeight, so the record never carries a
    // zero height.
    if (height == 0) height = s.textHeight < 0 ? -1 : 1;
    // In tenths of a degree, so 90.04° gives 900; the % 3600 folds a rounded full turn back to 0,
    // as with 359.96° giving 3600.
    const qint32 tenths = qint32(std::lround(normalAngle(s.textAngle) * 10)) % 3600;
    // Width 0: the face's own; escapement and orientation alike.
    for (qint32 v : {height, 0, tenths, tenths, s.textBold ? gdi::FwBold : gdi::FwNormal})
        out.field(v, f);
    // Each flag is written as one byte, 0 or 1.
    out.u8(s.textItalic);
    out.u8(s.textUnderline);
    out.u8(s.textStrikeout);
    out.u8(f == Format::Wmf ? 0 : 1); // ANSI characters; an EMF's text is Unicode, its set the default
    // The four remaining one-byte fields before the face name are left zero.
    out.zeros(4);
    // At most 31 characters, so the 32-unit face field always keeps at least one terminating zero.
    const QString face = s.fontName.left(31);
    if (f == Format::Wmf) {
        QByteArray bytes = face.toLatin1();
        // Pads with NULs to exactly 32 bytes.
        bytes.append(32 - bytes.size(), '\0');
        out.raw(bytes);
    } else {
        for (QChar ch : face)
            out.u16(ch.unicode());
        // The EMF face is 32 UTF-16 units; since size() counts units, the padding is at least one
        // zero unit.
        out.zeros(2 * (32 - face.size()));
    }
}

// The new object goes into the lowest free slot and is selected before the role's old object is
// deleted, so the selected slot is never one that was just freed. For example, with slots 0 (pen)
// and 1 (brush) in use, a new pen takes slot 2, is selected, and slot 0 is deleted; the next new
// object takes slot 0 again.
void TableSink::replace(Role role, const std::function<void(int slot)>& create) {
    int slot = 0;
    while (slot < int(used_.size()) && used_[size_t(slot)])
        ++slot;
    // With every slot in use the table grows by one.
    if (slot == int(used_.size())) used_.push_back(false);
    create(slot);
    used_[size_t(slot)] = true;
    // size_ records the highest slot used so far, plus one, and never shrinks.
    size_ = std::max(size_, slot + 1);
    selectObject(slot);
    int& current = current_[int(role)];
    // A negative current means the role has no object yet, so nothing is deleted.
    if (current >= 0) {
        deleteObject(current);
        used_[size_t(current)] = false;
    }
    current = slot;
}

// ---- writing

namespace {

// The pen fields as compared between objects: equal keys mean the pen already selected can be
// kept.
struct PenKey {
    int style;
    int width;
    Long color;
    bool operator==(const PenKey&) const = default;
};

// The colour is zeroed for non-solid brushes and the picture key for non-picture ones, so a field
// the brush does not use never forces a new record.
struct BrushKey {
    FillMode fill;
    Long color;
    qint64 picture;
    bool operator==(const BrushKey&) const = default;
};

// Compares every Style field that writeLogFont writes; text colour and alignment have records of
// their own and are tracked apart.
bool sameFont(const Style& a, const Style& b) {
    return a.fontName == b.fontName && a.textHeight == b.textHeight && a.textAngle == b.textAngle &&
           a.textBold == b.textBold && a.textItalic == b.textItalic && a.textUnderline == b.textUnderline &&
           a.textStrikeout == b.textStrikeout;
}

int alignFlags(int align) {
    // 1 means centred, 2 right, any other value left, always on the baseline; writeObjects places
    // its reference point on the baseline to match.
    return gdi::TaBaseline | (align == 1 ? gdi::TaCenter : align == 2 ? gdi::TaRight : gdi::TaLeft);
}

QPainterPath outlineOf(Kind kind, const QRectF& r) {
    QPainterPath path;
    if (kind == Ellipse) {
        path.addEllipse(r);
    } else if (kind == RoundRect) {
        // The corner radius is a fifth of the shorter side. writeObjects passes a corner size of
        // 0.4 times that side, twice this radius, so the drawn round rectangle and this outline
        // have the same corners.
        const double radius = std::min(r.width(), r.height()) * 0.2;
        path.addRoundedRect(r, radius, radius);
    } else {
        path.addRect(r);
    }
    return path;
}

QPolygonF closedPolygon(const QPainterPath& path, const QTransform& t) {
    // toFillPolygon repeats the first point at the end; it is dropped because a polygon closes
    // itself.
    QPolygonF poly = path.toFillPolygon(t);
    if (poly.size() > 1 && poly.first() == poly.last()) poly.removeLast();
    return poly;
}

// A turned picture as upright pixels covering the box it turns into, at its own pixel density.
QImage turnedPicture(const QImage& picture, const QRectF& frame, const QTransform& t, QRectF& box) {
    // box receives the upright bounding box of the turned frame, which is where the new picture is
    // placed.
    box = t.mapRect(frame);
    // Pixels per drawing unit, the larger of the two axes: a 200 by 100 picture in a 50 by 50
    // frame gives max(4, 2) = 4.
    double density = std::max(picture.width() / frame.width(), picture.height() / frame.height());
    // A picture squeezed into a sliver would turn into a huge one: keep to a few times its own size.
    const double most = 4.0 * picture.width() * picture.height() + 1e6;
    // sqrt(most / area) is the density at which area * density² equals most, so the result holds
    // about most pixels at the cap.
    if (box.width() * box.height() * density * density > most) density = std::sqrt(most / (box.width() * box.height()));
    // Each side is at least one pixel, even for a box thinner than one pixel.
    const QSize size(std::max(1, int(std::ceil(box.width() * density))), std::max(1, int(std::ceil(box.height() * density))));
    QImage out(size, QImage::Format_RGB32);
    // White fills the corners of the box that the turned picture does not cover.
    out.fill(Qt::white);
    out.setDotsPerMeterX(picture.dotsPerMeterX());
    out.setDotsPerMeterY(picture.dotsPerMeterY());
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Scales box units to pixels and moves the box's corner to the origin, then applies the
    // object's own transform, so the frame lands where the turned object stands.
    p.scale(size.width() / box.width(), size.height() / box.height());
    p.translate(-box.topLeft());
    p.setTransform(t, true);
    p.drawImage(frame, picture);
    return out;
}

} // namespace

// Walks the model in order and writes each shape. Pen, brush, font, text colour, alignment and
// fill rule records are sent only when they differ from the last ones sent; the optionals start
// empty so the first use of each is always written.
void writeObjects(const DrawModel& m, RecordSink& sink) {
    const OutputOptions options = fileOutputOptions();
    DrawObject scratch;
    std::optional<PenKey> pen;
    std::optional<BrushKey> brush;
    std::optional<Style> font;
    std::optional<Long> textColor;
    std::optional<int> align;
    auto usePen = [&](const Style& s) {
        const PenKey k{s.lineStyle, s.lineWidth, s.lineColor};
        if (pen == k) return;
        sink.pen(s);
        pen = k;
    };
    auto useBrush = [&](const Style& s) {
        Style b = s;
        // A picture fill with no picture falls back to a solid fill, as Player::fillStyle does
        // when reading.
        if (b.fill == FillMode::Picture && b.fillPicture.isNull()) b.fill = FillMode::Solid;
        const BrushKey k{b.fill, b.fill == FillMode::Solid ? b.fillColor : 0,
                         b.fill == FillMode::Picture ? b.fillPicture.cacheKey() : 0};
        if (brush == k) return;
        sink.brush(b);
        brush = k;
    };
    // No fill-rule record is written until a polygon wants a rule other than Alternate.
    FillRule rule = FillRule::Alternate;
    for (int i = 0; i < m.count(); ++i) {
        // Objects for which options.shown returns null are not written.
        const DrawObject* shown = options.shown(m.at(i), scratch);
        if (!shown) continue;
        const DrawObject& o = *shown;
        const Style& s = o.style;
        switch (o.kind) {
        case Line:
            usePen(s);
            sink.line(QPointF(o.x1, o.y1), QPointF(o.x2, o.y2));
            break;
        case Polyline:
        case Polygon: {
            const QPolygonF points(o.placedVertices());
            // A shape with no vertices writes nothing, not even a pen change.
            if (points.isEmpty()) break;
            usePen(s);
            if (o.kind == Polyline) {
                sink.polyline(points);
                break;
            }
            useBrush(s);
            // The fill rule affects only polygons, so it is tracked only here.
            if (rule != o.fillRule) {
                sink.fillRule(o.fillRule);
                rule = o.fillRule;
            }
            // Without ring starts the vertices form one polygon; with them, every ring goes into
            // one poly-polygon record.
            if (o.ringStarts.isEmpty())
                sink.polygon(points);
            else
                sink.polyPolygon(o.placedRings());
            break;
        }
        case Rectangle:
        case RoundRect:
        case Ellipse: {
            usePen(s);
            useBrush(s);
            const QRectF r = o.frameRect();
            const bool turned = o.angle != 0;
            // A sink that cannot turn shapes gets the turned outline as a polygon in its final
            // position.
            if (turned && !sink.turns()) {
                sink.polygon(closedPolygon(outlineOf(o.kind, r), objectTransform(o)));
                break;
            }
            // setTurn and clearTurn bracket the one shape, so the turn never reaches later
            // objects.
            if (turned) sink.setTurn(objectTransform(o));
            if (o.kind == Rectangle) {
                sink.rectangle(r);
            } else if (o.kind == Ellipse) {
                sink.ellipse(r);
            } else {
                // The corner size is the width and height of the corner's ellipse, twice the
                // radius outlineOf uses.
                const double corner = std::min(r.width(), r.height()) * 0.4;
                sink.roundRect(r, QSizeF(corner, corner));
            }
            if (turned) sink.clearTurn();
            break;
        }
        case Text: {
            // The renderer shows nothing for these; a font of height 0 would show the default size.
            if (s.textHeight == 0) break;
            if (!font || !sameFont(*font, s)) {
                sink.font(s);
                font = s;
            }
            if (textColor != s.textColor) {
                sink.textColor(s.textColor);
                textColor = s.textColor;
            }
            const int flags = alignFlags(s.textAlign);
            if (align != flags) {
                sink.textAlign(flags);
                align = flags;
            }
            // The model anchors text at the middle of the line, while the record places it on the
            // baseline (alignFlags always sets the baseline), so the anchor is moved down to the
            // baseline along the text's own turned up direction.
            const QPointF reference = QPointF(o.x1, o.y1) + turn(s.textAngle).map(QPointF(0, baselineBelowAnchor(s)));
            sink.text(reference, o.text, s, objectBounds(o));
            break;
        }
        case Bitmap: {
            const QRectF r = o.frameRect();
            // A missing picture or an empty or inverted frame writes nothing.
            if (o.picture.isNull() || r.width() <= 0 || r.height() <= 0) break;
            if (o.angle == 0) {
                sink.bitmap(r, o.picture);
            } else if (sink.turns()) {
                sink.setTurn(objectTransform(o));
                sink.bitmap(r, o.picture);
                sink.clearTurn();
            } else {
                QRectF box;
                // For sinks that cannot turn, the picture is turned into pixels here and placed
                // upright in its bounding box.
                const QImage turned = turnedPicture(o.picture, r, objectTransform(o), box);
                if (!turned.isNull()) sink.bitmap(box, turned);
            }
            break;
        }
        }
    }
}

// ---- reading

namespace {

Long toLong(double v) {
    // NaN and infinities become 0; clamping to ±1e9 keeps the value within Long, and halves round
    // to even, so 2.5 gives 2 and 3.5 gives 4.
    if (!std::isfinite(v)) return 0;
    return Long(qnum::RoundHalfEven(std::clamp(v, -1e9, 1e9)));
}

QPoint toPoint(const QPointF& p) {
    return QPoint(toLong(p.x()), toLong(p.y()));
}

// Relative tolerance for deciding that a mapped edge lies along an axis or that two edges are at
// right angles.
constexpr double Tolerance = 1e-6;

// Hatches as eight-pixel tiles in the brush's colour on white, at a screen's resolution.
QImage hatchPicture(quint32 hatch, Long color) {
    QImage tile(8, 8, QImage::Format_RGB32);
    tile.fill(Qt::white);
    const QRgb ink = toQColor(color).rgb();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // h is the bottom row, v the left column, f the diagonal from top left and b the other
            // diagonal; hatch styles 0 to 5 combine them, and any other value leaves a blank white
            // tile.
            const bool h = y == 7, v = x == 0, f = x == y, b = x + y == 7;
            bool on = false;
            switch (hatch) {
            case 0: on = h; break;
            case 1: on = v; break;
            case 2: on = f; break;
            case 3: on = b; break;
            case 4: on = h || v; break;
            case 5: on = f || b; break;
            default: break;
            }
            if (on) tile.setPixel(x, y, ink);
        }
    // 3780 dots per metre is about 96 per inch.
    tile.setDotsPerMeterX(3780);
    tile.setDotsPerMeterY(3780);
    return tile;
}

// Built-in objects, named by the low 31 bits of a handle with its top bit set; numbers not listed
// give monostate, which select ignores.
GdiObject stockObject(quint32 n) {
    switch (n) {
    case 0: return Brush{FillMode::Solid, White, {}};
    case 1: return Brush{FillMode::Solid, RGB(192, 192, 192), {}};
    case 2: return Brush{FillMode::Solid, RGB(128, 128, 128), {}};
    case 3: return Brush{FillMode::Solid, RGB(64, 64, 64), {}};
    case 4: return Brush{FillMode::Solid, Black, {}};
    case 5: return Brush{FillMode::None, White, {}};
    case 6: return Pen{Solid, 0, true, White};
    case 7: return Pen{Solid, 0, true, Black};
    case 8: return Pen{NoLine, 0, true, Black};
    case 10:
    case 11:
    case 16: {
        Font f;
        f.name = QStringLiteral("Courier New");
        return f;
    }
    case 12:
    case 13:
    case 14:
    case 17: return Font{};
    case 18: return Brush{FillMode::Solid, White, {}};
    case 19: return Pen{Solid, 0, true, Black};
    default: return std::monostate{};
    }
}

} // namespace

Pen penFrom(quint32 style, double width, Long color) {
    Pen p;
    // Only the low four bits hold the line style.
    const int s = int(style & 0xF);
    // A user's dashes and the alternate style come closest to our dashes and dots.
    p.style = s <= InsideFrame ? s : s == 7 ? Dash : s == 8 ? Dot : Solid;
    p.width = width;
    // A width of 0 or less makes a cosmetic pen, which widthUnits draws at width 0.
    p.cosmetic = width <= 0;
    p.color = color;
    return p;
}

// Styles other than null and hatched, including unknown ones, give a solid brush in the record's
// colour.
Brush brushFrom(quint32 style, Long color, quint32 hatch) {
    switch (style) {
    case gdi::BsNull:
        return Brush{FillMode::None, White, {}};
    case gdi::BsHatched:
        // The hatched brush becomes a picture fill of an 8 by 8 tile.
        return Brush{FillMode::Picture, color, hatchPicture(hatch, color)};
    default:
        return Brush{FillMode::Solid, color, {}};
    }
}

Pen readLogPen(In& in, Format f) {
    // The style is read unsigned and the width signed.
    const quint32 style = in.ufield(f);
    const qint32 width = in.field(f);
    in.field(f); // the height a pen's width is given with: unused
    return penFrom(style, width, colorRef(in.u32()));
}

Brush readLogBrush(In& in, Format f) {
    const quint32 style = in.ufield(f);
    const Long color = colorRef(in.u32());
    // The hatch comes last in the record, after the colour.
    return brushFrom(style, color, in.ufield(f));
}

Font readLogFont(In& in, Format f) {
    Font font;
    font.height = in.field(f);
    in.field(f); // width: the face's own
    font.escapement = in.field(f);
    in.field(f); // orientation: the escapement turns the characters too, as other programs show them
    font.weight = in.field(f);
    // The italic, underline and strikeout bytes each become a flag; non-zero counts as set.
    font.italic = in.u8();
    font.underline = in.u8();
    font.strikeout = in.u8();
    // Only the symbol character set is kept; other sets read as ordinary text.
    font.symbolCharset = in.u8() == gdi::SymbolCharset;
    // Skips the four one-byte fields between the character set and the face name.
    in.skip(4);
    QString face;
    if (f == Format::Wmf) {
        // A WMF face is up to 32 bytes, or fewer if the record ends sooner, cut at its first NUL.
        face = latin1Text(in.raw(std::min<qsizetype>(32, in.left())));
    } else {
        // An EMF face is up to 32 UTF-16 units, ending at the first zero unit.
        for (int i = 0; i < 32; ++i) {
            const char16_t ch = char16_t(in.u16());
            if (ch == 0) break;
            face.append(QChar(ch));
        }
    }
    // An empty face keeps the default name that Font starts with.
    if (!face.isEmpty()) font.name = face;
    return font;
}

// Expects a start point followed by groups of three (two control points and an end). Each curve
// becomes 16 points, and points left over after the last full group are ignored: 7 points give two
// curves and 1 + 32 = 33 points.
QPolygonF flattenBezier(const QPolygonF& points) {
    QPolygonF out;
    if (points.isEmpty()) return out;
    out << points[0];
    constexpr int Steps = 16;
    for (qsizetype i = 1; i + 2 < points.size(); i += 3) {
        // p0 is the last point output, which at t = 1 is exactly the previous curve's end, so the
        // curves join.
        const QPointF p0 = out.last(), p1 = points[i], p2 = points[i + 1], p3 = points[i + 2];
        for (int k = 1; k <= Steps; ++k) {
            const double t = double(k) / Steps, u = 1 - t;
            out << p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
        }
    }
    return out;
}

Player::Player(DrawModel& into, const QString& path, const Device& device)
    : into_(into), path_(path), device_(device), dc_(device.start) {}

QTransform Player::pageTransform() const {
    const DcState& s = dc_;
    double sx = 1, sy = 1;
    const double ppi = device_.pixelsPerInch;
    switch (s.mapMode) {
    case gdi::MmLoMetric:
        sx = ppi / 254.0;
        sy = -sx;
        break;
    case gdi::MmHiMetric:
        sx = ppi / 2540.0;
        sy = -sx;
        break;
    case gdi::MmLoEnglish:
        sx = ppi / 100.0;
        sy = -sx;
        break;
    case gdi::MmHiEnglish:
        sx = ppi / 1000.0;
        sy = -sx;
        break;
    case gdi::MmTwips:
        sx = ppi / 1440.0;
        sy = -sx;
        break;
    case gdi::MmIsotropic:
    case gdi::MmAnisotropic: {
        const QSizeF we = s.windowExt;
        const QSizeF ve = viewportExtent();
        // A zero window extent leaves that axis at a scale of 1.
        sx = we.width() != 0 ? ve.width() / we.width() : 1;
        sy = we.height() != 0 ? ve.height() / we.height() : 1;
        if (s.mapMode == gdi::MmIsotropic) {
            // Isotropic mapping uses the smaller scale on both axes while keeping each axis's
            // sign.
            const double k = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(k, sx);
            sy = std::copysign(k, sy);
        }
        break;
    }
    default:
        break;
    }
    const QPointF wo = s.windowOrg, vo = s.viewportOrg;
    // A logical x goes to vo.x + (x - wo.x) * sx, and likewise for y.
    return QTransform(sx, 0, 0, sy, vo.x() - wo.x() * sx, vo.y() - wo.y() * sy);
}

QSizeF Player::viewportExtent() const {
    // An extent set by the file wins, then the device's viewport, then the window's own size when
    // the device says the viewport follows it, and last the starting value.
    if (dc_.viewportExtSet) return dc_.viewportExt;
    if (device_.viewport) return device_.viewport->size();
    if (device_.viewportFollowsWindow) return QSizeF(std::abs(dc_.windowExt.width()), std::abs(dc_.windowExt.height()));
    return dc_.viewportExt;
}

const QTransform& Player::toUnits() const {
    // mapped_ caches the world, page and device transforms combined, applied in that order; the
    // setters below call changed() after altering state the product depends on.
    if (!mapped_) mapped_ = dc_.world * pageTransform() * device_.toUnits;
    return *mapped_;
}

namespace {

void scaleExtent(QSizeF& e, qint32 xNum, qint32 xDenom, qint32 yNum, qint32 yDenom) {
    // A zero denominator leaves that axis unchanged; otherwise, for example, a width of 100 scaled
    // by 3 / 2 becomes 150.
    if (xDenom != 0) e.setWidth(e.width() * xNum / xDenom);
    if (yDenom != 0) e.setHeight(e.height() * yNum / yDenom);
}

} // namespace

void Player::setMapMode(int mode) {
    dc_.mapMode = mode;
    changed();
}

void Player::setWindowOrg(const QPointF& p) {
    dc_.windowOrg = p;
    changed();
}

void Player::offsetWindowOrg(const QPointF& d) {
    dc_.windowOrg += d;
    changed();
}

void Player::setWindowExt(const QSizeF& e) {
    dc_.windowExt = e;
    dc_.windowExtSet = true;
    changed();
}

void Player::scaleWindowExt(qint32 xNum, qint32 xDenom, qint32 yNum, qint32 yDenom) {
    scaleExtent(dc_.windowExt, xNum, xDenom, yNum, yDenom);
    changed();
}

void Player::setViewportOrg(const QPointF& p) {
    dc_.viewportOrg = p;
    changed();
}

void Player::offsetViewportOrg(const QPointF& d) {
    dc_.viewportOrg += d;
    changed();
}

void Player::setViewportExt(const QSizeF& e) {
    dc_.viewportExt = e;
    dc_.viewportExtSet = true;
    changed();
}

void Player::scaleViewportExt(qint32 xNum, qint32 xDenom, qint32 yNum, qint32 yDenom) {
    // An unset viewport scales from the extent the mapping gives it.
    QSizeF e = viewportExtent();
    scaleExtent(e, xNum, xDenom, yNum, yDenom);
    // Going through setViewportExt marks the extent as set, so later lookups use the scaled value.
    setViewportExt(e);
}

// Takes the lowest unused slot and grows the table by one only when every slot is in use.
int Player::createInFreeSlot(GdiObject object) {
    size_t i = 0;
    while (i < table_.size() && used_[i])
        ++i;
    if (i == table_.size()) {
        table_.emplace_back();
        used_.push_back(false);
    }
    table_[i] = std::move(object);
    used_[i] = true;
    return int(i);
}

void Player::create(quint32 index, GdiObject object) {
    // Handles are small numbers; a wild one is a damaged record and is left out.
    if (index >= 65536) return;
    if (index >= table_.size()) {
        // Growing to the index leaves any slots in between unused.
        table_.resize(index + 1);
        used_.resize(index + 1, false);
    }
    table_[index] = std::move(object);
    used_[index] = true;
}

void Player::select(quint32 index) {
    const GdiObject* object = nullptr;
    GdiObject stock;
    // A handle with its top bit set names a built-in object rather than a slot.
    if (index & 0x80000000u) {
        stock = stockObject(index & 0x7FFFFFFFu);
        object = &stock;
    } else if (index < table_.size() && used_[index]) {
        object = &table_[index];
    }
    // An unused or out-of-range slot changes nothing; so does a region or an empty slot, since
    // only pens, brushes and fonts are selected.
    if (!object) return;
    if (const Pen* p = std::get_if<Pen>(object))
        dc_.pen = *p;
    else if (const Brush* b = std::get_if<Brush>(object))
        dc_.brush = *b;
    else if (const Font* f = std::get_if<Font>(object))
        dc_.font = *f;
}

void Player::remove(quint32 index) {
    if (index < table_.size()) {
        // The freed slot becomes available to createInFreeSlot; the table never shrinks, and
        // out-of-range handles are ignored.
        table_[index] = std::monostate{};
        used_[index] = false;
    }
}

void Player::saveDc() {
    saved_.push_back(dc_);
}

void Player::restoreDc(int which) {
    // Negative: that many saves back; positive: the n-th save counted from the first.
    const qint64 k = which < 0 ? qint64(saved_.size()) + which : qint64(which) - 1;
    if (which == 0 || k < 0 || k >= qint64(saved_.size())) return;
    dc_ = saved_[size_t(k)];
    // The restored state and every save after it are dropped from the stack.
    saved_.resize(size_t(k));
    changed();
}

QPolygonF Player::mapped(const QPolygonF& logical) const {
    return toUnits().map(logical);
}

double Player::widthUnits(const Pen& p) const {
    // Cosmetic and zero-width pens keep width 0 whatever the mapping.
    if (p.cosmetic || p.width <= 0) return 0;
    const QTransform& m = toUnits();
    // The square root of the absolute determinant is the mean scale of the two axes: sx 2 and sy
    // -0.5 give 1.
    const double scale = std::sqrt(std::abs(m.m11() * m.m22() - m.m12() * m.m21()));
    // A wild width from a damaged file stays within what a style holds.
    return std::clamp(qnum::RoundHalfEven(p.width * scale), 1.0, 1e6);
}

Style Player::lineStyle() const {
    Style s;
    s.lineStyle = dc_.pen.style;
    // The width is in drawing units and at least 1 for any pen that is not cosmetic.
    s.lineWidth = int(widthUnits(dc_.pen));
    s.lineColor = dc_.pen.color;
    s.fill = FillMode::None;
    return s;
}

Style Player::fillStyle() const {
    Style s = lineStyle();
    s.fill = dc_.brush.fill;
    s.fillColor = dc_.brush.color;
    s.fillPicture = dc_.brush.picture;
    // A picture brush with no picture falls back to solid, as useBrush does when writing.
    if (s.fill == FillMode::Picture && s.fillPicture.isNull()) s.fill = FillMode::Solid;
    return s;
}

void Player::addOutline(const QPolygonF& units, bool closed, bool filled) {
    if (units.isEmpty()) return;
    QVector<QPoint> points;
    points.reserve(units.size());
    // Rounding comes first, so a closing point that only rounds onto the first one is still
    // dropped below.
    for (const QPointF& p : units)
        points.append(toPoint(p));
    if (closed && points.size() > 1 && points.first() == points.last()) points.removeLast();
    // Added with zero coordinates; setVertices then gives the object its points.
    DrawObject& o = into_.add(closed ? Polygon : Polyline, 0, 0, 0, 0);
    into_.setVertices(o, points);
    o.style = filled ? fillStyle() : lineStyle();
    // The fill rule matters only for a closed, filled shape.
    if (closed && filled) o.fillRule = dc_.fillRule;
}

// Groups rings whose bounding boxes overlap, using union-find over root; each group becomes one
// object holding all its rings.
void Player::addRings(const QList<QPolygonF>& units) {
    // Rings whose boxes do not meet fill the same apart as together; apart, each stays a shape of
    // its own. Past a few hundred rings the pairs would cost more than they are worth: one shape.
    constexpr qsizetype MostToPart = 512;
    const qsizetype n = units.size();
    std::vector<qsizetype> root(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i)
        root[size_t(i)] = n <= MostToPart ? i : 0;
    auto find = [&](qsizetype i) {
        // Path halving: each step points a ring at its grandparent, keeping the chains short.
        while (root[size_t(i)] != i)
            i = root[size_t(i)] = root[size_t(root[size_t(i)])];
        return i;
    };
    if (n <= MostToPart) {
        std::vector<QRectF> boxes;
        boxes.reserve(size_t(n));
        for (const QPolygonF& ring : units)
            boxes.push_back(ring.boundingRect());
        for (qsizetype i = 0; i < n; ++i)
            for (qsizetype j = i + 1; j < n; ++j) {
                const QRectF &a = boxes[size_t(i)], &b = boxes[size_t(j)];
                // Boxes that only touch at an edge count as meeting.
                if (a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom())
                    root[size_t(find(j))] = find(i);
            }
    }
    for (qsizetype i = 0; i < n; ++i) {
        // Each group is emitted once, at the index of its root.
        if (find(i) != i) continue;
        QList<QVector<QPoint>> loops;
        for (qsizetype j = i; j < n; ++j) {
            if (find(j) != i || units[j].isEmpty()) continue;
            QVector<QPoint> loop;
            loop.reserve(units[j].size());
            for (const QPointF& p : units[j])
                loop.append(toPoint(p));
            // Drops a closing point that repeats the first one.
            if (loop.size() > 1 && loop.first() == loop.last()) loop.removeLast();
            loops.append(loop);
        }
        if (loops.isEmpty()) continue;
        // Every group takes the current fill rule and the current fill style.
        DrawObject& o = into_.addRings(loops, dc_.fillRule);
        o.style = fillStyle();
    }
}

void Player::addFigure(const QPolygonF& units, bool closed) {
    // figureOpen_ tells lineTo and the other drawing calls whether they may extend this figure or
    // must start a new one.
    figures_.push_back({units, closed});
    figureOpen_ = !closed;
}

void Player::moveTo(const QPointF& p) {
    dc_.position = p;
    // Inside a path a move starts a new open figure of one point; outside, it only moves the
    // current position.
    if (inPath_) addFigure(QPolygonF({toUnits().map(p)}), false);
}

void Player::lineTo(const QPointF& p) {
    if (inPath_) {
        // With no open figure, one is started at the current position, so the segment has its
        // start.
        if (figures_.empty() || !figureOpen_) addFigure(QPolygonF({toUnits().map(dc_.position)}), false);
        figures_.back().points.append(toUnits().map(p));
    } else {
        const QPointF a = toUnits().map(dc_.position), b = toUnits().map(p);
        // Outside a path each segment becomes a Line object of its own.
        DrawObject& o = into_.add(Line, toLong(a.x()), toLong(a.y()), toLong(b.x()), toLong(b.y()));
        o.style = lineStyle();
    }
    dc_.position = p;
}

void Player::polyline(const QPolygonF& points) {
    if (inPath_)
        addFigure(mapped(points), false);
    else
        addOutline(mapped(points), false, false);
}

void Player::polygon(const QPolygonF& points) {
    if (inPath_)
        addFigure(mapped(points), true);
    else
        addOutline(mapped(points), true, true);
}

// Inside a path each polygon becomes a closed figure and rings stays empty, so addRings below does
// nothing.
void Player::polyPolygon(const QList<QPolygonF>& polygons) {
    QList<QPolygonF> rings;
    for (const QPolygonF& p : polygons) {
        if (p.isEmpty()) continue;
        if (inPath_)
            addFigure(mapped(p), true);
        else
            rings.append(mapped(p));
    }
    addRings(rings);
}

void Player::setPolyFillMode(quint32 mode) {
    // Any mode other than winding gives alternate.
    dc_.fillRule = mode == gdi::PolyFillWinding ? FillRule::Winding : FillRule::Alternate;
}

void Player::polylineTo(const QPolygonF& points) {
    if (points.isEmpty()) return;
    if (inPath_) {
        if (figures_.empty() || !figureOpen_) addFigure(QPolygonF({toUnits().map(dc_.position)}), false);
        figures_.back().points << mapped(points);
    } else {
        // Outside a path the current position is put in front, so the line starts where the pen
        // stands.
        QPolygonF all({dc_.position});
        all << points;
        addOutline(mapped(all), false, false);
    }
    // The current position moves to the last logical point given.
    dc_.position = points.last();
}

void Player::polyBezier(const QPolygonF& points, bool fromCurrent) {
    if (points.isEmpty()) return;
    QPolygonF all;
    // With fromCurrent the current position is the first point of the curve, so the points come in
    // groups of three; without it their own first point starts the curve.
    if (fromCurrent) all << dc_.position;
    all << points;
    const QPolygonF curve = flattenBezier(all);
    if (fromCurrent) {
        // Only the "to" form moves the current position.
        dc_.position = points.last();
        if (inPath_) {
            if (figures_.empty() || !figureOpen_) addFigure(QPolygonF({toUnits().map(curve.first())}), false);
            // mid(1) leaves out the start point, which the figure already ends with.
            figures_.back().points << mapped(curve.mid(1));
            return;
        }
    }
    if (inPath_)
        addFigure(mapped(curve), false);
    else
        addOutline(mapped(curve), false, false);
}

// Maps three corners of the box and sorts the result into three cases: still upright, turned
// without skew, or skewed.
void Player::addBox(Kind kind, const QRectF& box) {
    const QRectF b = box.normalized();
    const QTransform& m = toUnits();
    const QPointF p0 = m.map(b.topLeft());
    const QPointF ex = m.map(b.topRight()) - p0, ey = m.map(b.bottomLeft()) - p0;
    const double lx = std::hypot(ex.x(), ex.y()), ly = std::hypot(ey.x(), ey.y());
    // Both mapped edges lie along the axes, within the tolerance, so the shape stays an upright
    // box in drawing units.
    if (std::abs(ex.y()) <= Tolerance * lx && std::abs(ey.x()) <= Tolerance * ly) {
        const QRectF f = QRectF(p0, p0 + ex + ey).normalized();
        DrawObject& o = into_.add(kind, toLong(f.left()), toLong(f.top()), toLong(f.right()), toLong(f.bottom()));
        o.style = fillStyle();
    } else if (std::abs(QPointF::dotProduct(ex, ey)) <= Tolerance * lx * ly) {
        // Turned but not skewed: the upright frame about the same centre, turned by the angle.
        const QPointF c = p0 + (ex + ey) / 2;
        // The upright frame has the mapped edges' lengths, lx by ly, and shares the mapped centre.
        DrawObject& o = into_.add(kind, toLong(c.x() - lx / 2), toLong(c.y() - ly / 2), toLong(c.x() + lx / 2),
                                  toLong(c.y() + ly / 2));
        // y is negated because drawing units run down: ex = (0, -10) gives 90°. Rounding to 1e-4°
        // keeps floating-point noise out of the angle.
        const double degrees = std::atan2(-ex.y(), ex.x()) * 180 / M_PI;
        o.angle = normalAngle(std::round(degrees * 1e4) / 1e4);
        o.style = fillStyle();
    } else {
        // A skewed box cannot be a turned frame, so it becomes a filled polygon of its outline
        // through the full mapping.
        addOutline(closedPolygon(outlineOf(kind, b), m), true, true);
    }
}

void Player::rectangle(const QRectF& box) {
    // Inside a path the shape becomes a closed figure of its outline in drawing units.
    if (inPath_)
        addFigure(closedPolygon(outlineOf(Rectangle, box.normalized()), toUnits()), true);
    else
        addBox(Rectangle, box);
}

void Player::roundRect(const QRectF& box) {
    if (inPath_)
        addFigure(closedPolygon(outlineOf(RoundRect, box.normalized()), toUnits()), true);
    else
        addBox(RoundRect, box);
}

void Player::ellipse(const QRectF& box) {
    if (inPath_)
        addFigure(closedPolygon(outlineOf(Ellipse, box.normalized()), toUnits()), true);
    else
        addBox(Ellipse, box);
}

void Player::fillBox(const QRectF& box, std::optional<Long> color) {
    // Draws with no pen and, when a colour is given, a solid brush of that colour; the old pen and
    // brush come back afterwards.
    const Pen pen = dc_.pen;
    const Brush brush = dc_.brush;
    dc_.pen.style = NoLine;
    if (color) dc_.brush = Brush{FillMode::Solid, *color, {}};
    addBox(Rectangle, box);
    dc_.pen = pen;
    dc_.brush = brush;
}

void Player::text(const QPointF& reference, const QString& text) {
    const Font& f = dc_.font;
    const QTransform& m = toUnits();
    Style s;
    // A blank name keeps Style's default font.
    if (!f.name.trimmed().isEmpty()) s.fontName = f.name;
    const SymbolSet symbols = symbolSetOf(s.fontName, f.symbolCharset);
    s.fontName = symbolFace(symbols, s.fontName);
    // Weights of 600 and above are bold: 700 is bold and 400 is not.
    s.textBold = f.weight >= 600;
    s.textItalic = f.italic;
    s.textUnderline = f.underline;
    s.textStrikeout = f.strikeout;
    s.textColor = dc_.textColor;
    // The length of the mapped y axis scales the height; a negative height keeps its sign.
    const double yScale = std::hypot(m.m21(), m.m22());
    if (f.height != 0 && yScale > 0) s.textHeight = f.height * yScale;
    // The escapement turns counter-clockwise as the logical space stands, y down: its direction
    // goes through the mapping, so a mapping with y up turns it the other way, as it shows.
    const auto [ec, es] = cosSinDegrees(f.escapement / 10.0);
    // along is the logical baseline direction (cos, -sin) carried through the mapping's linear
    // part.
    const QPointF along(m.m11() * ec - m.m21() * es, m.m12() * ec - m.m22() * es);
    s.textAngle = normalAngle(std::round(std::atan2(-along.y(), along.x()) * 180 / M_PI * 1e4) / 1e4);
    const int ta = dc_.textAlign;
    // Centre is tested by all of its bits first because it shares a bit with right.
    s.textAlign = (ta & gdi::TaCenter) == gdi::TaCenter ? 1 : (ta & gdi::TaRight) ? 2 : 0;
    // With the update-current-position flag the text starts at the current position, not at the
    // reference given.
    const QPointF ref = m.map((ta & gdi::TaUpdateCp) ? dc_.position : reference);
    // From the reference point to the middle of the line, along the text's own up direction.
    const TextFace face = textFace(s);
    const double halfCell = (face.ascent() + face.descent()) / 2 * face.scale;
    double down = 0; // how far the reference lies below the anchor
    // Baseline places the reference one baseline offset below the anchor, bottom half a cell
    // below, and anything else (top) half a cell above.
    switch (ta & gdi::TaBaseline) {
    case gdi::TaBaseline:
        down = face.baseline() * face.scale;
        break;
    case gdi::TaBottom:
        down = halfCell;
        break;
    default:
        down = -halfCell;
        break;
    }
    const QPointF anchor = ref - turn(s.textAngle).map(QPointF(0, down));
    // Text objects are stored as a single point, the anchor.
    DrawObject& o = into_.add(draw::Text, toLong(anchor.x()), toLong(anchor.y()), toLong(anchor.x()), toLong(anchor.y()));
    o.style = s;
    // Characters of a symbol font are converted through the set found above.
    o.text = symbolText(text, symbols);
}

QImage Player::part(const QImage& picture, qint32 x, qint32 y, qint32 w, qint32 h, bool fromFoot) {
    // In 64 bits: a damaged file's numbers may lie anywhere.
    const qint64 pw = std::abs(qint64(w)), ph = std::abs(qint64(h));
    // A zero-sized part, or one exactly equal to the picture, returns the picture itself.
    if (pw == 0 || ph == 0 || (x == 0 && y == 0 && pw == picture.width() && ph == picture.height())) return picture;
    // With fromFoot, y counts from the bottom row: height 100, y 10 and h 20 give a top of 70.
    const qint64 top = fromFoot ? picture.height() - y - ph : y;
    const qint64 l = std::max<qint64>(x, 0), t = std::max<qint64>(top, 0);
    // The part is clipped to the picture's bounds.
    const qint64 r = std::min<qint64>(x + pw, picture.width()), b = std::min<qint64>(top + ph, picture.height());
    // A part wholly outside the picture takes the whole.
    return r <= l || b <= t ? picture : picture.copy(int(l), int(t), int(r - l), int(b - t));
}

void Player::blit(const QRectF& dest, const QImage& picture, qint32 x, qint32 y, qint32 w, qint32 h, bool fromFoot) {
    bitmap(dest, part(picture, x, y, w, h, fromFoot));
}

void Player::plgBlit(const QPointF& topLeft, const QPointF& topRight, const QPointF& bottomLeft, const QImage& picture,
                     qint32 x, qint32 y, qint32 w, qint32 h) {
    if (picture.isNull()) return;
    const QTransform& m = toUnits();
    const QPointF p0 = m.map(topLeft);
    // The three mapped corners give an edge vector for each side, so placeBitmap can tell upright,
    // turned and skewed pictures apart.
    placeBitmap(p0, m.map(topRight) - p0, m.map(bottomLeft) - p0, part(picture, x, y, w, h, false));
}

void Player::blitFill(quint32 rop, const QRectF& dest) {
    // Only these three raster operations draw here; any other one draws nothing.
    if (rop == gdi::PatCopy)
        fillBox(dest);
    else if (rop == gdi::Blackness)
        fillBox(dest, Black);
    else if (rop == gdi::Whiteness)
        fillBox(dest, White);
}

void Player::bitmap(const QRectF& dest, const QImage& picture) {
    if (picture.isNull()) return;
    const QTransform& m = toUnits();
    // Corners as given: a negative width or height mirrors the picture.
    const QPointF p0 = m.map(dest.topLeft());
    placeBitmap(p0, m.map(QPointF(dest.x() + dest.width(), dest.y())) - p0,
                m.map(QPointF(dest.x(), dest.y() + dest.height())) - p0, picture);
}

void Player::placeBitmap(const QPointF& p0, const QPointF& ex, const QPointF& ey, const QImage& picture) {
    const double lx = std::hypot(ex.x(), ex.y()), ly = std::hypot(ey.x(), ey.y());
    // A picture mapped to zero width or height is dropped.
    if (lx == 0 || ly == 0) return;
    QRectF frame;
    double angle = 0;
    bool mirrorX = false, mirrorY = false;
    if (std::abs(ex.y()) <= Tolerance * lx && std::abs(ey.x()) <= Tolerance * ly) {
        frame = QRectF(p0, p0 + ex + ey).normalized();
        // An edge that runs left or up after mapping mirrors the picture on that axis.
        mirrorX = ex.x() < 0;
        mirrorY = ey.y() < 0;
    } else if (std::abs(QPointF::dotProduct(ex, ey)) <= Tolerance * lx * ly) {
        const QPointF c = p0 + (ex + ey) / 2;
        frame = QRectF(c.x() - lx / 2, c.y() - ly / 2, lx, ly);
        angle = normalAngle(std::round(std::atan2(-ex.y(), ex.x()) * 180 / M_PI * 1e4) / 1e4);
        // A negative cross product means the edges are in mirrored order; it is shown as a
        // vertical mirror combined with the turn.
        mirrorY = ex.x() * ey.y() - ex.y() * ey.x() < 0;
    } else {
        // A skewed picture stands upright in the box it covers.
        frame = QPolygonF({p0, p0 + ex, p0 + ex + ey, p0 + ey}).boundingRect();
    }
    // The frame's edges are rounded to whole drawing units.
    DrawObject& o = into_.add(Bitmap, toLong(frame.left()), toLong(frame.top()), toLong(frame.right()), toLong(frame.bottom()));
    o.angle = angle;
    o.picture = (mirrorX || mirrorY) ? picture.mirrored(mirrorX, mirrorY) : picture;
}

namespace {

// Points along an ellipse about c from angle a0 (radians, counter-clockwise as y down shows), a
// point every 64th of a turn or closer.
QPolygonF ellipsePoints(const QPointF& c, double rx, double ry, double a0, double sweep) {
    // 64 points per full turn, rounded up; subtracting 1e-9 keeps a sweep that comes out a hair
    // over 16 after rounding error at 16 steps instead of 17.
    const int steps = std::max(1, int(std::ceil(std::abs(sweep) / (2 * M_PI) * 64 - 1e-9)));
    QPolygonF out;
    out.reserve(steps + 1);
    for (int k = 0; k <= steps; ++k) {
        const double a = a0 + sweep * k / steps;
        // The sine is subtracted because drawing units run down, so positive angles go
        // counter-clockwise on screen.
        out << QPointF(c.x() + rx * std::cos(a), c.y() - ry * std::sin(a));
    }
    return out;
}

QPolygonF arcPoints(const QRectF& box, const QPointF& start, const QPointF& end, bool clockwise) {
    const QRectF b = box.normalized();
    const double rx = b.width() / 2, ry = b.height() / 2;
    if (!(rx > 0 && ry > 0)) return {};
    const QPointF c = b.center();
    // Offsets are divided by the radii, so only the direction of a start or end point counts; it
    // need not lie on the ellipse.
    auto angleOf = [&](const QPointF& p) { return std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx); };
    const double a0 = angleOf(start);
    double sweep = angleOf(end) - a0;
    // The same ray twice is the whole ellipse.
    if (clockwise && sweep >= 0) sweep -= 2 * M_PI;
    if (!clockwise && sweep <= 0) sweep += 2 * M_PI;
    return ellipsePoints(c, rx, ry, a0, sweep);
}

// Interpolates each channel as a + (b - a) * s + (c - a) * t, rounded and clamped to 0..255;
// rectangles pass c = a and t = 0.
Long mixed(const double* a, const double* b, const double* c, double s, double t) {
    int v[3];
    for (int i = 0; i < 3; ++i)
        v[i] = std::clamp(int(std::lround(a[i] + (b[i] - a[i]) * s + (c[i] - a[i]) * t)), 0, 255);
    return RGB(v[0], v[1], v[2]);
}

double difference(const Player::Shade& a, const Player::Shade& b) {
    double d = 0;
    // The largest difference on any one channel.
    for (int i = 0; i < 3; ++i)
        d = std::max(d, std::abs(a.rgb[i] - b.rgb[i]));
    return d;
}

} // namespace

void Player::arc(const QRectF& box, const QPointF& start, const QPointF& end, ArcShape shape) {
    QPolygonF points = arcPoints(box, start, end, dc_.arcClockwise);
    if (points.isEmpty()) return;
    // A pie adds the centre; a chord only closes the arc's ends.
    if (shape == ArcShape::Pie) points << box.normalized().center();
    const bool closed = shape != ArcShape::Open;
    if (inPath_)
        addFigure(mapped(points), closed);
    else
        addOutline(mapped(points), closed, closed);
}

void Player::arcTo(const QRectF& box, const QPointF& start, const QPointF& end) {
    const QPolygonF points = arcPoints(box, start, end, dc_.arcClockwise);
    // polylineTo starts from the current position, so a line runs from there to the arc's start
    // and the pen ends at the arc's end.
    if (!points.isEmpty()) polylineTo(points);
}

void Player::angleArc(const QPointF& centre, double radius, double startDegrees, double sweepDegrees) {
    if (!std::isfinite(startDegrees) || !std::isfinite(sweepDegrees)) return;
    // Sweeps beyond one turn are clamped to a full turn; the radius is used on both axes.
    const double sweep = std::clamp(sweepDegrees, -360.0, 360.0) * M_PI / 180;
    polylineTo(ellipsePoints(centre, radius, radius, std::fmod(startDegrees, 360.0) * M_PI / 180, sweep));
}

void Player::polyDraw(const QPolygonF& points, const QByteArray& types) {
    enum { CloseFigure = 1, LineTo = 2, BezierTo = 4, MoveTo = 6 };
    // Laid out as a path's figures; outside a path they are stroked at once.
    const bool stroke = !inPath_, keptOpen = figureOpen_;
    std::vector<Figure> kept; // an ended path's figures, still to be filled
    if (stroke) {
        kept.swap(figures_);
        inPath_ = true;
        figureOpen_ = false;
    }
    const qsizetype n = std::min(points.size(), types.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int type = quint8(types[i]);
        switch (type & ~CloseFigure) {
        case MoveTo:
            moveTo(points[i]);
            break;
        case LineTo:
            lineTo(points[i]);
            break;
        case BezierTo:
            // A curve needs this point and the two after it.
            if (i + 2 >= n) break; // a curve without its three points draws nothing
            polyBezier(points.mid(i, 3), true);
            // Skips to the curve's last point, so the close flag below is read from that point's
            // type.
            i += 2;
            break;
        default:
            break;
        }
        if (quint8(types[i]) & CloseFigure) closeFigure();
    }
    if (stroke) {
        inPath_ = false;
        for (const Figure& f : figures_)
            if (f.points.size() > 1) addOutline(f.points, f.closed, false);
        figures_.swap(kept);
        figureOpen_ = keptOpen;
    }
}

void Player::pixel(const QPointF& at, Long color) {
    // One logical unit square in the given colour, with no outline.
    fillBox(QRectF(at, QSizeF(1, 1)), color);
}

const Region* Player::region(quint32 index) const {
    return index < table_.size() ? std::get_if<Region>(&table_[index]) : nullptr;
}

void Player::fillRegion(const std::vector<QRectF>& rects, std::optional<quint32> brush) {
    // Only the pen, brush and font that select and this method change are restored afterwards.
    const DcState kept = dc_;
    if (brush) select(*brush);
    dc_.pen.style = NoLine;
    // A null brush fills nothing.
    if (dc_.brush.fill != FillMode::None)
        for (const QRectF& r : rects)
            addBox(Rectangle, r);
    dc_.pen = kept.pen;
    dc_.brush = kept.brush;
    dc_.font = kept.font;
}

void Player::frameRegion(const std::vector<QRectF>& rects, quint32 brush, double width) {
    // The outline of the rectangles taken together, in the brush's colour; joining them takes time
    // that grows faster than their count, so beyond a budget each is framed by itself.
    QPainterPath outline;
    // Winding fill makes overlapping rectangles count as one area once simplified.
    outline.setFillRule(Qt::WindingFill);
    for (const QRectF& r : rects)
        outline.addRect(r.normalized());
    // frameBudget_ counts rectangles joined so far across the whole file; once a region would
    // exceed it, the outline is left unsimplified and each rectangle is framed on its own.
    if (qint64(rects.size()) <= frameBudget_) {
        frameBudget_ -= qint64(rects.size());
        outline = outline.simplified();
    }
    const DcState kept = dc_;
    select(brush);
    // The frame is drawn with a pen of the brush's colour at the given width, cosmetic when the
    // width is 0 or less.
    dc_.pen = Pen{Solid, width, width <= 0, dc_.brush.color};
    if (dc_.brush.fill != FillMode::None)
        for (const QPolygonF& ring : outline.toSubpathPolygons())
            addOutline(mapped(ring), true, false);
    dc_.pen = kept.pen;
    dc_.brush = kept.brush;
    dc_.font = kept.font;
}

void Player::solidPolygon(const QPolygonF& logical, Long color) {
    // The current pen and brush are kept and restored, so the solid fill does not change later
    // drawing.
    const Pen pen = dc_.pen;
    const Brush brush = dc_.brush;
    dc_.pen.style = NoLine;
    dc_.brush = Brush{FillMode::Solid, color, {}};
    addOutline(mapped(logical), true, true);
    dc_.pen = pen;
    dc_.brush = brush;
}

int Player::gradientPieces(double difference, bool triangle) {
    // A step of colour every sixteen levels, at most sixteen; a file of many gradients gets fewer.
    const int n = std::clamp(int(std::ceil(difference / 16)), 1, 16);
    const qint64 extra = (triangle ? qint64(n) * n : n) - 1;
    // When the budget cannot cover the extra pieces, one piece is drawn and the budget is left as
    // it was.
    if (extra > gradientBudget_) return 1;
    gradientBudget_ -= extra;
    return n;
}

void Player::gradientRect(const Shade& a, const Shade& b, bool vertical) {
    const int n = gradientPieces(difference(a, b), false);
    // The two shade points are opposite corners of the box.
    const QRectF box(a.at, b.at);
    for (int k = 0; k < n; ++k) {
        const double f0 = double(k) / n, f1 = double(k + 1) / n;
        const QRectF band = vertical ? QRectF(QPointF(box.left(), box.top() + box.height() * f0),
                                              QPointF(box.right(), box.top() + box.height() * f1))
                                     : QRectF(QPointF(box.left() + box.width() * f0, box.top()),
                                              QPointF(box.left() + box.width() * f1, box.bottom()));
        solidPolygon(QPolygonF({band.topLeft(), band.topRight(), band.bottomRight(), band.bottomLeft()}),
                     mixed(a.rgb, b.rgb, a.rgb, (k + 0.5) / n, 0));
    }
}

void Player::gradientTriangle(const Shade& a, const Shade& b, const Shade& c) {
    const int n = gradientPieces(std::max({difference(a, b), difference(b, c), difference(a, c)}), true);
    // Small triangles on a grid of n steps along two sides, each of the colour at its middle.
    auto at = [&](double i, double j) { return a.at + (b.at - a.at) * (i / n) + (c.at - a.at) * (j / n); };
    auto piece = [&](double i0, double j0, double i1, double j1, double i2, double j2) {
        // s and t are the piece's centre in grid fractions, which gives its colour.
        const double s = (i0 + i1 + i2) / (3 * n), t = (j0 + j1 + j2) / (3 * n);
        solidPolygon(QPolygonF({at(i0, j0), at(i1, j1), at(i2, j2)}), mixed(a.rgb, b.rgb, c.rgb, s, t));
    };
    // Each cell of row j gets an upright triangle and, where there is room, an inverted one, which
    // makes n² pieces in all.
    for (int j = 0; j < n; ++j)
        for (int i = 0; i + j < n; ++i) {
            piece(i, j, i + 1, j, i, j + 1);
            if (i + j + 2 <= n) piece(i + 1, j, i + 1, j + 1, i, j + 1);
        }
}

void Player::beginPath() {
    inPath_ = true;
    // A new path discards any figures left from an earlier one.
    figures_.clear();
    figureOpen_ = false;
}

void Player::abortPath() {
    // The figures are dropped without drawing anything.
    inPath_ = false;
    figures_.clear();
}

void Player::closeFigure() {
    // Ends the figure so the next drawing call starts a new one, even when no figure exists.
    if (!figures_.empty()) figures_.back().closed = true;
    figureOpen_ = false;
}

void Player::fillPath(bool stroke, bool fill) {
    const Pen pen = dc_.pen;
    const Brush brush = dc_.brush;
    if (!stroke) dc_.pen.style = NoLine;
    // Without fill the brush is null for the figures drawn below.
    if (!fill) dc_.brush = Brush{FillMode::None, White, {}};
    // Filled, the figures close and make one area, in which inner figures cut holes.
    QList<QPolygonF> rings;
    for (const Figure& f : figures_) {
        // Figures of fewer than two points draw nothing.
        if (f.points.size() < 2) continue;
        // Filled figures all go to addRings, which closes them; otherwise each figure is an
        // outline drawn with the current pen.
        if (fill)
            rings.append(f.points);
        else
            addOutline(f.points, f.closed, f.closed);
    }
    addRings(rings);
    dc_.pen = pen;
    dc_.brush = brush;
    figures_.clear();
    // Filling or stroking consumes the path: the figures are cleared and later calls draw
    // directly.
    inPath_ = false;
}

void Player::finish(std::optional<QRectF> frame) {
    QRectF f;
    // A frame from the file is used only when it has a positive size; otherwise the bounds of all
    // objects added are used.
    if (frame && frame->width() > 0 && frame->height() > 0) {
        f = *frame;
    } else {
        for (int i = 0; i < into_.count(); ++i) {
            const QRectF b = objectBounds(into_.at(i));
            f = f.isNull() ? b : f.united(b);
        }
    }
    if (f.isNull()) return; // nothing to go by: the sheet stays as a new drawing has it
    // Everything is shifted so the frame's top-left corner lands at the origin.
    const Long dx = toLong(-f.left()), dy = toLong(-f.top());
    if (dx != 0 || dy != 0) {
        QVector<Long> ids;
        ids.reserve(into_.count());
        for (int i = 0; i < into_.count(); ++i)
            ids.append(into_.at(i).id);
        into_.offset(ids, dx, dy);
    }
    // The page takes the frame's rounded size, at least 1 each way, and the units rectangle
    // matches it.
    const Long w = std::max<Long>(1, toLong(f.width())), h = std::max<Long>(1, toLong(f.height()));
    into_.setPageWidth(w);
    into_.setPageHeight(h);
    into_.setUnitsLeft(0);
    into_.setUnitsTop(0);
    into_.setUnitsWidth(w);
    into_.setUnitsHeight(h);
}

} // namespace draw::meta
