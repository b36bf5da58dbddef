// SPDX-License-Identifier: GPL-3.0-or-later
// Windows metafiles: written placeable, 600 units an inch, the sheet as bounding box; read with or
// without the placeable header (1440 units an inch without one).
#include "platform/drawing/drawcodecs.h"
#include "platform/drawing/drawmodel.h"
#include "platform/drawing/metafile.h"
#include "platform/textfile.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace draw {

namespace {

using namespace meta;

// readWmf compares a file's first four bytes with this key, read little-endian; only a match sends
// it down the placeable path, otherwise the standard header is expected at byte 0.
constexpr quint32 PlaceableKey = 0x9AC6CDD7;
// The placeable header in bytes as writeWmf writes it: key 4, handle 2, four corners 8, units 2,
// reserved 4 and checksum 2 make 22; readWmf starts the standard header after them.
constexpr int PlaceableSize = 22;
// The standard header in 16-bit words: type, header size and version (one each), file size (two),
// object count (one), largest record (two) and a last word, 18 bytes in all.
constexpr int HeaderWords = 9;
// Model coordinates are in 600ths of an inch: the writer scales them by inch / UnitsPerInch and
// the reader maps file units back through UnitsPerInch / inch.
constexpr double UnitsPerInch = 600;
constexpr int NoBitmapWords = 3; // a blit without a bitmap is (function >> 8) + 3 words long

// Record functions.
namespace rec {
// Each record's third word holds one of these, and play switches on it; the high byte also feeds
// the blit size test.
enum : quint16 {
    Eof = 0x0000,
    SaveDc = 0x001E,
    CreatePalette = 0x00F7,
    SetBkMode = 0x0102,
    SetMapMode = 0x0103,
    SetPolyFillMode = 0x0106,
    RestoreDc = 0x0127,
    PaintRegion = 0x012B,
    SelectObject = 0x012D,
    SetTextAlign = 0x012E,
    DibCreatePatternBrush = 0x0142,
    DeleteObject = 0x01F0,
    CreatePatternBrush = 0x01F9,
    SetTextColor = 0x0209,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    SetViewportOrg = 0x020D,
    SetViewportExt = 0x020E,
    OffsetWindowOrg = 0x020F,
    OffsetViewportOrg = 0x0211,
    LineTo = 0x0213,
    MoveTo = 0x0214,
    FillRegion = 0x0228,
    CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB,
    CreateBrushIndirect = 0x02FC,
    Polygon = 0x0324,
    Polyline = 0x0325,
    ScaleWindowExt = 0x0410,
    ScaleViewportExt = 0x0412,
    Ellipse = 0x0418,
    Rectangle = 0x041B,
    SetPixel = 0x041F,
    FrameRegion = 0x0429,
    TextOut = 0x0521,
    PolyPolygon = 0x0538,
    RoundRect = 0x061C,
    PatBlt = 0x061D,
    CreateRegion = 0x06FF,
    Arc = 0x0817,
    Pie = 0x081A,
    Chord = 0x0830,
    BitBlt = 0x0922,
    DibBitBlt = 0x0940,
    ExtTextOut = 0x0A32,
    StretchBlt = 0x0B23,
    DibStretchBlt = 0x0B41,
    SetDibToDev = 0x0D33,
    StretchDib = 0x0F43,
};
} // namespace rec

// ---- writing

class WmfSink final : public TableSink {
public:
    // scale is the file units per model unit, 1 when the sheet fits at 600 an inch, and is kept in
    // k_ for c.
    explicit WmfSink(double scale) : TableSink(0), k_(scale) {}

    // Only the records go here; writeWmf later writes both headers in front of them.
    Out out;
    // Largest record in words, for the header; it starts at 3 because a bare record (two-word size
    // and function) is that long.
    quint32 maxRecord = 3;

    // Scales, rounds, then clamps to the 16-bit range so no coordinate wraps; at scale 1, 100.4
    // gives 100 and 40000 gives 32767.
    qint32 c(double units) const {
        return qint32(std::clamp(std::round(units * k_), -32768.0, 32767.0));
    }
    // The size word is a placeholder until end patches it, so begin and end must always come in
    // pairs around one record.
    void begin(quint16 function) {
        start_ = out.size();
        out.u32(0);
        out.u16(function);
    }
    // Sizes are in words, so an odd record gets a pad byte first: 7 bytes become 8, stored as 4
    // words.
    void end() {
        if ((out.size() - start_) % 2) out.u8(0);
        const quint32 words = quint32((out.size() - start_) / 2);
        out.setU32(start_, words);
        maxRecord = std::max(maxRecord, words);
    }
    // Each parameter goes out as a 16-bit word in the order given, so callers list them as the
    // reader expects them, y before x and far corner before near.
    void record16(quint16 function, std::initializer_list<qint32> params) {
        begin(function);
        for (qint32 v : params)
            out.i16(v);
        end();
    }

    // A create record fills the lowest free slot of the reader's table, the slot replace picks.
    void pen(const Style& s) override {
        // A zero or negative width stays 0; any positive width that would round to 0 becomes 1, so
        // 0.3 units at scale 1 is written as 1.
        const qint32 width = s.lineWidth <= 0 ? 0 : std::max(1, c(s.lineWidth));
        replace(Role::Pen, [&](int) {
            begin(rec::CreatePenIndirect);
            writeLogPen(out, s, width, Format::Wmf);
            end();
        });
    }
    void brush(const Style& s) override {
        replace(Role::Brush, [&](int) {
            // Picture fills go out as a DIB pattern brush with the picture packed after two words;
            // every other fill is a plain brush record.
            if (s.fill == FillMode::Picture) {
                begin(rec::DibCreatePatternBrush);
                out.u16(gdi::BsDibPattern);
                out.u16(0); // colours as RGB
                out.raw(dibOf(s.fillPicture));
            } else {
                begin(rec::CreateBrushIndirect);
                writeLogBrush(out, s, Format::Wmf);
            }
            end();
        });
    }
    void font(const Style& s) override {
        replace(Role::Font, [&](int) {
            begin(rec::CreateFontIndirect);
            // The font's height is scaled into file units like any coordinate.
            writeLogFont(out, s, c(s.textHeight), Format::Wmf);
            end();
        });
    }
    void textColor(Long color) override {
        begin(rec::SetTextColor);
        // Only the low 24 bits are kept, so the top byte of the colour is always written as zero.
        out.u32(quint32(color) & 0xFFFFFF);
        end();
    }
    void textAlign(int flags) override { record16(rec::SetTextAlign, {flags}); }
    bool turns() const override { return false; }

    void line(const QPointF& a, const QPointF& b) override {
        // A line is two records, a move to its start and a line to its end, each point y first.
        record16(rec::MoveTo, {c(a.y()), c(a.x())});
        record16(rec::LineTo, {c(b.y()), c(b.x())});
    }
    void rectangle(const QRectF& r) override {
        // Corners go bottom, right, top, left, the order box reads them back in.
        record16(rec::Rectangle, {c(r.bottom()), c(r.right()), c(r.top()), c(r.left())});
    }
    void roundRect(const QRectF& r, const QSizeF& corner) override {
        record16(rec::RoundRect, {c(corner.height()), c(corner.width()), c(r.bottom()), c(r.right()), c(r.top()),
                                  c(r.left())});
    }
    void ellipse(const QRectF& r) override {
        record16(rec::Ellipse, {c(r.bottom()), c(r.right()), c(r.top()), c(r.left())});
    }
    void polyline(const QPolygonF& points) override {
        // Counts are 16-bit: a longer line goes in pieces that share their end points.
        constexpr qsizetype Most = 32767;
        // Pieces step by Most - 1 so each starts on the last point of the one before: 70000 points
        // give pieces from 0, 32766 and 65532, the last of 4468 points. The test on first == 0
        // makes an empty or one-point line still write one record.
        for (qsizetype first = 0; first == 0 || first + 1 < points.size(); first += Most - 1) {
            points16(rec::Polyline, points.mid(first, Most));
            if (points.size() <= Most) break;
        }
    }
    // A polygon can't be split without changing its outline, so points past 32767 are dropped.
    void polygon(const QPolygonF& points) override { points16(rec::Polygon, points.mid(0, 32767)); }
    void polyPolygon(const QList<QPolygonF>& rings) override {
        // Counts are 16-bit: rings beyond them are left out, each ring cut as a polygon is.
        const qsizetype n = std::min<qsizetype>(rings.size(), 32767);
        begin(rec::PolyPolygon);
        // The ring count comes first, then every ring's point count, then all the points, x before
        // y, ring after ring.
        out.u16(quint32(n));
        for (qsizetype k = 0; k < n; ++k)
            out.u16(quint32(std::min<qsizetype>(rings[k].size(), 32767)));
        for (qsizetype k = 0; k < n; ++k)
            for (const QPointF& p : rings[k].mid(0, 32767)) {
                out.i16(c(p.x()));
                out.i16(c(p.y()));
            }
        end();
    }
    void fillRule(FillRule rule) override {
        record16(rec::SetPolyFillMode, {rule == FillRule::Winding ? gdi::PolyFillWinding : gdi::PolyFillAlternate});
    }
    void text(const QPointF& reference, const QString& text, const Style&, const QRectF&) override {
        // Text is cut to 32767 characters and stored as Latin-1, so characters outside that set
        // don't keep their form; the style and box are not written.
        const QByteArray bytes = text.left(32767).toLatin1();
        begin(rec::TextOut);
        out.i16(qint32(bytes.size()));
        out.raw(bytes);
        if (bytes.size() % 2) out.u8(0);
        out.i16(c(reference.y()));
        out.i16(c(reference.x()));
        end();
    }
    void bitmap(const QRectF& r, const QImage& picture) override {
        QImage image = picture;
        // An image over 32767 pixels on a side is scaled down, keeping its aspect ratio, so its
        // size fits the 16-bit fields.
        if (image.width() > 32767 || image.height() > 32767) image = image.scaled(32767, 32767, Qt::KeepAspectRatio);
        const qint32 left = c(r.left()), top = c(r.top());
        begin(rec::StretchDib);
        out.u32(gdi::SrcCopy);
        out.u16(0); // colours as RGB
        out.i16(image.height());
        out.i16(image.width());
        out.i16(0);
        out.i16(0);
        // The size comes from the rounded corners, not the rounded size, so edges meet shapes
        // rounded the same way: top 0.4 and bottom 10.6 give 11, where rounding the height of 10.2
        // would give 10.
        out.i16(c(r.bottom()) - top);
        out.i16(c(r.right()) - left);
        // Source origin 0, 0 and the image's own size above mean the whole picture is stretched
        // into the destination.
        out.i16(top);
        out.i16(left);
        out.raw(dibOf(image));
        end();
    }

private:
    // A count word and then each point as x, y; callers cut the list to 32767 first so the count
    // fits.
    void points16(quint16 function, const QPolygonF& points) {
        begin(function);
        out.i16(qint32(points.size()));
        for (const QPointF& p : points) {
            out.i16(c(p.x()));
            out.i16(c(p.y()));
        }
        end();
    }
    // The table bookkeeping in TableSink calls these two; each writes its record with the slot
    // number.
    void selectObject(int slot) override { record16(rec::SelectObject, {slot}); }
    void deleteObject(int slot) override { record16(rec::DeleteObject, {slot}); }

    double k_;
    qsizetype start_ = 0;
};

// ---- reading

struct WmfReader {
    // Used in every damagedFile message and when pictures are decoded.
    const QString& path;
    Player& player;
    // Size of the first SetWindowExt, made positive; readWmf frames a file without a placeable
    // header with it.
    std::optional<QSizeF> firstWindow; // a plain file's picture frame

    DcState& dc() { return player.dc(); }

    // Points and sizes stand y first.
    QPointF yx(In& r) {
        // Stored y first, so the two reads are swapped into a point.
        const qint32 y = r.i16(), x = r.i16();
        return QPointF(x, y);
    }
    QSizeF extent(In& r) {
        const QPointF e = yx(r);
        return QSizeF(e.x(), e.y());
    }
    QRectF box(In& r) {
        // Stored far corner first; the rectangle is built from the corners as given, flipped ones
        // included.
        const qint32 bottom = r.i16(), right = r.i16(), top = r.i16(), left = r.i16();
        return QRectF(QPointF(left, top), QPointF(right, bottom));
    }
    void scale(In& r, bool viewport) {
        // Stored y denominator, y numerator, x denominator, x numerator, and handed to the player
        // in x-then-y order.
        const qint32 yDenom = r.i16(), yNum = r.i16(), xDenom = r.i16(), xNum = r.i16();
        if (viewport)
            player.scaleViewportExt(xNum, xDenom, yNum, yDenom);
        else
            player.scaleWindowExt(xNum, xDenom, yNum, yDenom);
    }
    static bool bottomUp(const QByteArray& dib) {
        // Only a header of at least 40 bytes with a positive height at byte 8 counts as bottom up;
        // a 12-byte header or a negative height gives false.
        return dib.size() >= 12 && qFromLittleEndian<quint32>(dib.constData()) >= 40 &&
               qFromLittleEndian<qint32>(dib.constData() + 8) > 0;
    }

    // A device-dependent bitmap (type, size, bytes a row, planes, bits a pixel, rows top down) as
    // the DIB of the same pixels; one of 1 bit a pixel is black on white. None for depths we have no
    // colours for.
    QImage bitmap16(In& r) {
        // The type word is read and dropped.
        r.u16();
        const qint32 w = r.i16(), h = r.i16(), rowBytes = r.i16();
        const quint32 planes = r.u8(), bits = r.u8();
        // Depths other than 1, 24 and 32, or more than one plane, give an empty image, which the
        // caller passes on as it is.
        if (planes != 1 || (bits != 1 && bits != 24 && bits != 32)) return {};
        // Each row must hold its pixels: 10 pixels at 24 bits need 240 bits, so rowBytes must be
        // at least 30.
        if (w <= 0 || h <= 0 || rowBytes <= 0 || qint64(rowBytes) * 8 < qint64(w) * bits)
            damagedFile(path, QStringLiteral("a bitmap of no size"));
        const QByteArray rows = r.raw(qsizetype(rowBytes) * h);
        // DIB rows are padded to four bytes: 10 pixels at 24 bits give (240 + 31) / 32 * 4 = 32.
        const qsizetype stride = (qsizetype(w) * bits + 31) / 32 * 4;
        Out dib;
        dib.u32(DibHeaderSize);
        dib.i32(w);
        // A positive height marks the DIB rows as bottom up, which is why the rows are reversed
        // below.
        dib.i32(h);
        dib.u16(1);
        dib.u16(bits);
        dib.u32(0);
        dib.u32(quint32(stride * h));
        dib.zeros(16);
        if (bits == 1) {
            // Two colour entries follow the header, black then white, so bit 0 is black and bit 1
            // white.
            dib.u32(0);
            dib.u32(0xFFFFFF);
        }
        QByteArray pixels;
        pixels.reserve(stride * h);
        // Each source row is cut to the stride or padded with zeros to it, whichever the row
        // needs.
        for (qint32 y = h - 1; y >= 0; --y) // bottom up
            pixels.append(rows.mid(qsizetype(y) * rowBytes, std::min<qsizetype>(rowBytes, stride))
                              .leftJustified(stride, '\0'));
        return imageOfDib(dib.bytes, pixels, path);
    }
    // A region object: its scans of rectangles; one whose counts do not fit its record is empty.
    Region region(In& r) {
        Region out;
        // Under 22 bytes there isn't room for the fixed part skipped and read below, so the region
        // is empty.
        if (r.left() < 22) return out;
        r.skip(10); // chain, type, count, size
        const quint32 scans = r.u16();
        // Five more words before the scans are skipped; the rectangles alone give the region.
        r.skip(2 + 8);
        // A scan needs at least its count, top and bottom, 6 bytes; reading stops early when fewer
        // are left.
        for (quint32 k = 0; k < scans && r.left() >= 6; ++k) {
            const quint32 count = r.u16();
            const qint32 top = r.i16(), bottom = r.i16();
            // The count covers lefts and rights, so it must be even, and those words plus the
            // closing count must fit: a count of 4 needs 4 * 2 + 2 = 10 bytes.
            if (count % 2 || qsizetype(count) * 2 + 2 > r.left()) return {};
            for (quint32 i = 0; i < count; i += 2) {
                const qint32 left = r.i16(), right = r.i16();
                out.rects.push_back(QRectF(QPointF(left, top), QPointF(right, bottom)));
            }
            // The scan's closing count word is read and dropped.
            r.u16();
        }
        return out;
    }
    std::vector<QRectF> regionAt(quint32 slot) {
        // A slot the player has no region for gives no rectangles rather than an error.
        const Region* g = player.region(slot);
        return g ? g->rects : std::vector<QRectF>{};
    }

    // Plays one record; true at the end record.
    bool play(quint16 function, In& r, qsizetype words) {
        switch (function) {
        case rec::Eof:
            return true;
        case rec::SaveDc:
            player.saveDc();
            break;
        case rec::RestoreDc:
            player.restoreDc(r.i16());
            break;
        case rec::SetMapMode:
            player.setMapMode(int(r.u16()));
            break;
        case rec::SetWindowOrg:
            player.setWindowOrg(yx(r));
            break;
        case rec::SetWindowExt: {
            const QSizeF e = extent(r);
            player.setWindowExt(e);
            // Only the first window size is kept, however many SetWindowExt records follow.
            if (!firstWindow) firstWindow = QSizeF(std::abs(e.width()), std::abs(e.height()));
            break;
        }
        case rec::SetViewportOrg:
            player.setViewportOrg(yx(r));
            break;
        case rec::SetViewportExt:
            player.setViewportExt(extent(r));
            break;
        case rec::OffsetWindowOrg:
            player.offsetWindowOrg(yx(r));
            break;
        case rec::OffsetViewportOrg:
            player.offsetViewportOrg(yx(r));
            break;
        case rec::ScaleWindowExt:
            scale(r, false);
            break;
        case rec::ScaleViewportExt:
            scale(r, true);
            break;
        case rec::SetTextColor:
            dc().textColor = colorRef(r.u32());
            break;
        case rec::SetTextAlign:
            dc().textAlign = int(r.u16());
            break;
        case rec::MoveTo:
            player.moveTo(yx(r));
            break;
        case rec::LineTo:
            player.lineTo(yx(r));
            break;
        case rec::Polyline:
            player.polyline(r.points(r.i16(), false));
            break;
        case rec::Polygon:
            player.polygon(r.points(r.i16(), false));
            break;
        case rec::PolyPolygon: {
            const quint32 count = r.u16();
            // The count words are asked for before the vector is sized by count.
            r.need(qsizetype(count) * 2);
            std::vector<qint32> sizes(count);
            for (qint32& n : sizes)
                n = qint32(r.u16());
            QList<QPolygonF> polygons;
            for (qint32 n : sizes)
                if (n > 0) polygons.append(r.points(n, false));
            player.polyPolygon(polygons);
            break;
        }
        case rec::SetPolyFillMode:
            player.setPolyFillMode(r.u16());
            break;
        case rec::Rectangle:
            player.rectangle(box(r));
            break;
        case rec::Ellipse:
            player.ellipse(box(r));
            break;
        case rec::RoundRect:
            r.skip(4); // the corner's size: ours keep their own
            player.roundRect(box(r));
            break;
        case rec::TextOut: {
            const qint32 length = r.i16();
            if (length < 0) damagedFile(path, QStringLiteral("a text of negative length"));
            const QByteArray bytes = r.raw(length);
            // An odd-length string is padded to a word before the position.
            if (length % 2) r.skip(1);
            const QPointF at = yx(r);
            player.text(at, latin1Text(bytes));
            break;
        }
        case rec::ExtTextOut: {
            // Unlike TextOut the position comes first, then length and options; anything after the
            // text is ignored.
            const QPointF at = yx(r);
            const qint32 length = r.i16();
            const quint32 options = r.u16();
            if (length < 0) damagedFile(path, QStringLiteral("a text of negative length"));
            // Any clipping or opaque rectangle is skipped, not applied.
            if (options & 0x0006) r.skip(8); // clipping or opaque rectangle
            player.text(at, latin1Text(r.raw(length)));
            break;
        }
        case rec::CreatePenIndirect:
            player.createInFreeSlot(readLogPen(r, Format::Wmf));
            break;
        case rec::CreateBrushIndirect:
            player.createInFreeSlot(readLogBrush(r, Format::Wmf));
            break;
        case rec::DibCreatePatternBrush: {
            // The first two words are read and dropped; all the rest is the packed DIB, set on
            // white.
            r.u16();
            r.u16();
            player.createInFreeSlot(Brush{FillMode::Picture, White, imageOfPackedDib(r.raw(r.left()), path)});
            break;
        }
        case rec::CreateFontIndirect:
            player.createInFreeSlot(readLogFont(r, Format::Wmf));
            break;
        case rec::CreateRegion:
            player.createInFreeSlot(region(r));
            break;
        case rec::FillRegion: {
            const quint32 slot = r.u16(), brush = r.u16();
            player.fillRegion(regionAt(slot), brush);
            break;
        }
        case rec::FrameRegion: {
            const quint32 slot = r.u16(), brush = r.u16();
            // Of the two sizes after the brush, the first is dropped and only the second is passed
            // on as the width.
            r.i16();
            const qint32 width = r.i16();
            player.frameRegion(regionAt(slot), brush, width);
            break;
        }
        case rec::PaintRegion:
            // No brush slot is given here: the player gets nullopt.
            player.fillRegion(regionAt(r.u16()), std::nullopt);
            break;
        case rec::Arc:
        case rec::Pie:
        case rec::Chord: {
            // Stored end point, start point, then the box, all y first; ArcShape follows the
            // function.
            const QPointF end = yx(r), start = yx(r);
            const QRectF b = box(r);
            player.arc(b, start, end,
                       function == rec::Arc ? Player::ArcShape::Open : function == rec::Pie ? Player::ArcShape::Pie : Player::ArcShape::Chord);
            break;
        }
        case rec::SetPixel: {
            const Long color = colorRef(r.u32());
            player.pixel(yx(r), color);
            break;
        }
        case rec::BitBlt:
        case rec::StretchBlt: {
            const quint32 rop = r.u32();
            // A record exactly (function >> 8) + 3 words long has no bitmap: BitBlt 0x0922 gives 9
            // + 3 = 12 words, StretchBlt 0x0B23 gives 14. Any other length carries one.
            const bool withBitmap = words != (function >> 8) + NoBitmapWords;
            qint32 srcH = 0, srcW = 0;
            if (function == rec::StretchBlt) {
                srcH = r.i16();
                srcW = r.i16();
            }
            const qint32 ySrc = r.i16(), xSrc = r.i16();
            // Without a bitmap one extra word stands before the destination; it is read and
            // dropped.
            if (!withBitmap) r.i16();
            const qint32 h = r.i16(), w = r.i16();
            const QPointF at = yx(r);
            const QRectF dest(at.x(), at.y(), w, h);
            // BitBlt stores no source size, so the destination's is used.
            if (function == rec::BitBlt) {
                srcH = h;
                srcW = w;
            }
            if (withBitmap)
                player.blit(dest, bitmap16(r), xSrc, ySrc, srcW, srcH, false);
            else
                player.blitFill(rop, dest);
            break;
        }
        case rec::SetDibToDev: {
            r.skip(6); // colour usage, scans and first scan: the whole picture is given
            const qint32 ySrc = r.i16(), xSrc = r.i16(), h = r.i16(), w = r.i16();
            const QPointF at = yx(r);
            const QByteArray dib = r.raw(r.left());
            // Whether rows run bottom up is taken from the DIB's own header.
            player.blit(QRectF(at.x(), at.y(), w, h), imageOfPackedDib(dib, path), xSrc, ySrc, w, h, bottomUp(dib));
            break;
        }
        case rec::CreatePatternBrush:
        case rec::CreatePalette:
            // Objects we do not draw with still take their slot in the table.
            player.createInFreeSlot(std::monostate{});
            break;
        case rec::SelectObject:
            // Slot numbers go to the player as read; the player's table resolves them.
            player.select(r.u16());
            break;
        case rec::DeleteObject:
            player.remove(r.u16());
            break;
        case rec::StretchDib: {
            // The raster operation and colour usage are dropped: the picture is always drawn as a
            // plain copy.
            r.u32();
            r.u16();
            const qint32 srcH = r.i16(), srcW = r.i16(), ySrc = r.i16(), xSrc = r.i16();
            const qint32 destH = r.i16(), destW = r.i16();
            const QPointF at = yx(r);
            const QByteArray dib = r.raw(r.left());
            player.blit(QRectF(at.x(), at.y(), destW, destH), imageOfPackedDib(dib, path), xSrc, ySrc, srcW,
                        srcH, bottomUp(dib));
            break;
        }
        case rec::DibStretchBlt: {
            const quint32 rop = r.u32();
            const bool withBitmap = words != (function >> 8) + NoBitmapWords;
            const qint32 srcH = r.i16(), srcW = r.i16(), ySrc = r.i16(), xSrc = r.i16();
            // As for BitBlt, a record without a bitmap has an extra word before the destination.
            if (!withBitmap) r.i16();
            const qint32 destH = r.i16(), destW = r.i16();
            const QPointF at = yx(r);
            const QRectF dest(at.x(), at.y(), destW, destH);
            if (withBitmap)
                player.blit(dest, imageOfPackedDib(r.raw(r.left()), path), xSrc, ySrc, srcW, srcH, false);
            else
                player.blitFill(rop, dest);
            break;
        }
        case rec::DibBitBlt: {
            const quint32 rop = r.u32();
            const bool withBitmap = words != (function >> 8) + NoBitmapWords;
            const qint32 ySrc = r.i16(), xSrc = r.i16();
            if (!withBitmap) r.i16();
            const qint32 h = r.i16(), w = r.i16();
            const QPointF at = yx(r);
            const QRectF dest(at.x(), at.y(), w, h);
            if (withBitmap)
                player.blit(dest, imageOfPackedDib(r.raw(r.left()), path), xSrc, ySrc, w, h, false);
            else
                player.blitFill(rop, dest);
            break;
        }
        case rec::PatBlt: {
            const quint32 rop = r.u32();
            const qint32 h = r.i16(), w = r.i16();
            const QPointF at = yx(r);
            // A pattern blit has no bitmap at all; only the operation and the destination
            // rectangle are read.
            player.blitFill(rop, QRectF(at.x(), at.y(), w, h));
            break;
        }
        default:
            break; // escapes (comments among them), clipping, palettes: nothing the drawing keeps
        }
        return false;
    }
};

} // namespace

void writeWmf(const DrawModel& model, const QString& path) {
    const SheetFrame sheet = sheetFrame(model);
    const double pageW = sheet.width, pageH = sheet.height;
    const QRectF& window = sheet.window;
    // Coordinates are 16-bit: a sheet too large for them at 600 units an inch gets fewer.
    const double largest = std::max({pageW, pageH, std::abs(window.left()) + std::abs(window.width()),
                                     std::abs(window.top()) + std::abs(window.height())});
    // For a largest extent of 64000 units, inch = int(600 * 32000 / 64000) = 300, so the scale is
    // 0.5 and the header states 300 units an inch; it is never below 1.
    const int inch = largest > 32000 ? std::max(1, int(UnitsPerInch * 32000 / largest)) : int(UnitsPerInch);
    WmfSink sink(inch / UnitsPerInch);
    // Map mode, window (y first), transparent background and alternate fill go before any object,
    // so the reader's device is set up first; Eof must come last.
    sink.record16(rec::SetMapMode, {gdi::MmAnisotropic});
    sink.record16(rec::SetWindowOrg, {sink.c(window.top()), sink.c(window.left())});
    sink.record16(rec::SetWindowExt, {sink.c(window.height()), sink.c(window.width())});
    sink.record16(rec::SetBkMode, {gdi::BkTransparent});
    sink.record16(rec::SetPolyFillMode, {gdi::PolyFillAlternate});
    writeObjects(model, sink);
    sink.record16(rec::Eof, {});

    Out file;
    // Placeable header: key, handle 0, left and top 0, right and bottom as the page size in file
    // units, units an inch, then four reserved bytes.
    file.u32(PlaceableKey);
    file.u16(0);
    file.i16(0);
    file.i16(0);
    file.i16(sink.c(pageW));
    file.i16(sink.c(pageH));
    file.u16(quint32(inch));
    file.u32(0);
    quint32 checksum = 0;
    // The checksum is the XOR of the ten words written so far, 20 bytes from the key to the
    // reserved field.
    for (int i = 0; i < 20; i += 2)
        checksum ^= qFromLittleEndian<quint16>(file.bytes.constData() + i);
    file.u16(checksum);
    file.u16(1); // in memory
    file.u16(HeaderWords);
    // Version 0x0300, one of the two readWmf accepts.
    file.u16(0x0300);
    // Size in words of the standard header plus records, leaving out the placeable header; every
    // record is padded to a word, so the division is exact.
    file.u32(quint32((HeaderWords * 2 + sink.out.size()) / 2));
    // The object count is the size of the sink's slot table.
    file.u16(quint32(sink.tableSize()));
    file.u32(sink.maxRecord);
    file.u16(0);
    file.raw(sink.out.bytes);
    qtext::WriteBytes(path, file.bytes);
}

void readWmf(const QString& path, DrawModel& into) {
    const QByteArray data = qtext::ReadBytes(path);
    Player::Device device;
    // Both paths start in anisotropic mapping; records may change it.
    device.start.mapMode = gdi::MmAnisotropic;
    std::optional<QRectF> box;
    qsizetype pos = 0;
    if (data.size() >= 4 && qFromLittleEndian<quint32>(data.constData()) == PlaceableKey) {
        In in(data, 0, data.size(), path);
        // The key and handle words are skipped.
        in.skip(6);
        const qint32 left = in.i16(), top = in.i16(), right = in.i16(), bottom = in.i16();
        const quint32 inch = in.u16();
        if (inch == 0) damagedFile(path, QStringLiteral("a placeable header without units"));
        // Normalized so that corners stored flipped still give a box of positive size.
        const QRectF b = QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
        device.pixelsPerInch = inch;
        // The box's top-left moves to the origin, then file units scale to 600 an inch: at 1440
        // units an inch, 1440 becomes 600.
        device.toUnits = QTransform::fromTranslate(-b.left(), -b.top()) *
                         QTransform::fromScale(UnitsPerInch / inch, UnitsPerInch / inch);
        // An empty box leaves the device's window and viewport as they were, and no frame comes
        // from it.
        if (!b.isEmpty()) {
            box = b;
            device.viewport = b;
            device.start.windowOrg = device.start.viewportOrg = b.topLeft();
            device.start.windowExt = b.size();
        }
        pos = PlaceableSize;
    } else {
        // Without a placeable header, 1440 units an inch are assumed and the viewport follows the
        // window.
        device.pixelsPerInch = 1440;
        device.toUnits = QTransform::fromScale(UnitsPerInch / 1440, UnitsPerInch / 1440);
        device.viewportFollowsWindow = true;
    }
    In head(data, pos, data.size(), path);
    const quint32 type = head.u16(), headerWords = head.u16(), version = head.u16();
    // Type 1 or 2, a 9-word header and version 0x0100 or 0x0300 are all required; the header's
    // other fields are not used, as records are walked by their own sizes.
    if ((type != 1 && type != 2) || headerWords != HeaderWords || (version != 0x0100 && version != 0x0300))
        damagedFile(path, QStringLiteral("no Windows metafile"));
    pos += HeaderWords * 2;

    Player player(into, path, device);
    WmfReader reader{path, player, std::nullopt};
    for (bool ended = false; !ended;) {
        // Each record needs 6 bytes for its size and function; running out of data before Eof is
        // damage.
        if (data.size() - pos < 6) damagedFile(path, QStringLiteral("no end record"));
        const qsizetype words = qFromLittleEndian<quint32>(data.constData() + pos);
        const quint16 function = qFromLittleEndian<quint16>(data.constData() + pos + 4);
        // A size under 3 words can't hold a size and function, and one past the data's end is cut
        // short: with 100 bytes left, 51 words fails.
        if (words < 3 || words > (data.size() - pos) / 2) damagedFile(path, QStringLiteral("a record cut short"));
        // The reader sees only this record's parameters, so a record can't read into the next.
        In r(data, pos + 6, pos + words * 2, path);
        ended = reader.play(function, r, words);
        pos += words * 2;
    }
    std::optional<QRectF> frame;
    // The placeable box through toUnits, so starting at 0, 0; else the first window size from the
    // origin; else no frame.
    if (box)
        frame = device.toUnits.mapRect(*box);
    else if (reader.firstWindow)
        frame = device.toUnits.mapRect(QRectF(QPointF(0, 0), *reader.firstWindow));
    player.finish(frame);
}

} // namespace draw
