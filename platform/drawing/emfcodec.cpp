// SPDX-License-Identifier: GPL-3.0-or-later
// Enhanced metafiles: written for a reference device of 600 pixels an inch, so that one device pixel
// is one drawing unit, turned shapes by a world transform; read at whatever device they name.
#include "platform/drawing/drawcodecs.h"
#include "platform/drawing/drawmodel.h"
#include "platform/drawing/metafile.h"
#include "platform/qmerror.h"
#include "platform/textfile.h"

#include <QPainter>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace draw {

namespace {

using namespace meta;

constexpr quint32 Signature = 0x464D4520; // " EMF"
constexpr int HeaderSize = 108;          // with both extensions, the second giving micrometres
// The shortest header readEmf accepts; a shorter file, or a header size field below this, is
// reported as a damaged file.
constexpr int BaseHeaderSize = 88;
// Drawing units per inch. writeEmf lays out the reference device so that one of its pixels is one
// unit, and readEmf converts the device it finds back to these units.
constexpr double UnitsPerInch = 600;
constexpr double MmPerInch = 25.4;

// Record types.
namespace rec {
// Record type numbers as they appear in each record's first 32-bit word; play dispatches on them.
// polyRecord depends on the five 16-bit poly types listing their kinds in the same order as the
// five 32-bit ones.
enum : quint32 {
    Header = 1,
    PolyBezier = 2,
    Polygon = 3,
    Polyline = 4,
    PolyBezierTo = 5,
    PolylineTo = 6,
    PolyPolyline = 7,
    PolyPolygon = 8,
    SetWindowExtEx = 9,
    SetWindowOrgEx = 10,
    SetViewportExtEx = 11,
    SetViewportOrgEx = 12,
    Eof = 14,
    SetPixelV = 15,
    SetMapMode = 17,
    SetBkMode = 18,
    SetPolyFillMode = 19,
    SetTextAlign = 22,
    SetTextColor = 24,
    MoveToEx = 27,
    ScaleViewportExtEx = 31,
    ScaleWindowExtEx = 32,
    SaveDc = 33,
    RestoreDc = 34,
    SetWorldTransform = 35,
    ModifyWorldTransform = 36,
    SelectObject = 37,
    CreatePen = 38,
    CreateBrushIndirect = 39,
    DeleteObject = 40,
    AngleArc = 41,
    Ellipse = 42,
    Rectangle = 43,
    RoundRect = 44,
    Arc = 45,
    Chord = 46,
    Pie = 47,
    LineTo = 54,
    ArcTo = 55,
    PolyDraw = 56,
    SetArcDirection = 57,
    BeginPath = 59,
    EndPath = 60,
    CloseFigure = 61,
    FillPath = 62,
    StrokeAndFillPath = 63,
    StrokePath = 64,
    AbortPath = 68,
    GdiComment = 70,
    FillRgn = 71,
    FrameRgn = 72,
    PaintRgn = 74,
    BitBlt = 76,
    StretchBlt = 77,
    MaskBlt = 78,
    PlgBlt = 79,
    SetDiBitsToDevice = 80,
    StretchDiBits = 81,
    ExtCreateFontIndirectW = 82,
    ExtTextOutA = 83,
    ExtTextOutW = 84,
    PolyBezier16 = 85,
    Polygon16 = 86,
    Polyline16 = 87,
    PolyBezierTo16 = 88,
    PolylineTo16 = 89,
    PolyPolyline16 = 90,
    PolyPolygon16 = 91,
    PolyDraw16 = 92,
    CreateMonoBrush = 93,
    CreateDibPatternBrushPt = 94,
    ExtCreatePen = 95,
    PolyTextOutA = 96,
    PolyTextOutW = 97,
    SmallTextOut = 108,
    AlphaBlend = 114,
    TransparentBlt = 116,
    GradientFill = 118,
};
} // namespace rec

// Modes of a ModifyWorldTransform record, read after its six matrix numbers. clearTurn writes
// MwtIdentity, and play leaves the transform as it is for any value outside these four.
enum WorldMode { MwtIdentity = 1, MwtLeftMultiply = 2, MwtRightMultiply = 3, MwtSet = 4 };
// Text option bit: when it is set, a text record carries no clipping rectangle, so readers skip
// the 16 rectangle bytes only when it is clear.
constexpr quint32 EtoNoRect = 0x100;
// font writes the shorter logical font, then pads with zeros up to the panose-sized layout, which
// adds 228 bytes.
constexpr int LogFontSize = 92, LogFontPanoseSize = 320;

// ---- writing

class EmfSink final : public TableSink {
public:
    // Index 0 of the object table stands for the metafile itself.
    explicit EmfSink(const QTransform& toDevice) : TableSink(1), toDevice_(toDevice) {}

    // Record bytes after the header. writeEmf puts the header in front only after all records are
    // written, because the header needs their total size and count.
    Out out;
    // Counts the records closed by end(); the header adds one for itself.
    quint32 records = 0;

    // Rounds to nearest, then clamps to ±2e9 so the cast to qint32 cannot overflow; e.g. 2.5
    // becomes 3, and 3e9 becomes 2000000000.
    static qint32 c(double v) { return qint32(std::clamp(std::round(v), -2e9, 2e9)); }
    // Opens a record: keeps its offset in start_ and writes the type and a zero size for end() to
    // patch. Records cannot nest, because start_ holds only one offset.
    void begin(quint32 type) {
        start_ = out.size();
        out.u32(type);
        out.u32(0);
    }
    // Pads to a four-byte boundary, then patches the size word at start_+4 with the padded length,
    // which includes the type and size words; e.g. a record of 22 bytes becomes 24.
    void end() {
        while (out.size() % 4)
            out.u8(0);
        out.setU32(start_ + 4, quint32(out.size() - start_));
        ++records;
    }
    // A whole record of signed 32-bit parameters; an empty list gives a record of 8 bytes.
    void record(quint32 type, std::initializer_list<qint32> params) {
        begin(type);
        for (qint32 v : params)
            out.i32(v);
        end();
    }
    // A drawing record's bounds, inclusive device pixels.
    void bounds(const QRectF& units) {
        // QTransform composes left to right, so each point goes through the world transform turn_
        // first and then toDevice_ into reference-device pixels.
        const QRectF d = (turn_ * toDevice_).mapRect(units);
        // The near edges are floored and the far edges ceiled, so the rounded box still covers the
        // shape; e.g. 1.2..3.7 becomes 1..4.
        out.i32(c(std::floor(d.left())));
        out.i32(c(std::floor(d.top())));
        out.i32(c(std::ceil(d.right())));
        out.i32(c(std::ceil(d.bottom())));
    }
    // Six floats in the order m11, m12, m21, m22, dx, dy, the same order in which EmfReader::xform
    // reads them back.
    void xform(const QTransform& t) {
        for (double v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()})
            out.f32(float(v));
    }

    // replace is given a writer for the creation record under the handle h it chooses; a negative
    // line width is written as zero.
    void pen(const Style& s) override {
        replace(Role::Pen, [&](int h) {
            begin(rec::CreatePen);
            out.i32(h);
            writeLogPen(out, s, std::max(0, s.lineWidth), Format::Emf);
            end();
        });
    }
    void brush(const Style& s) override {
        replace(Role::Brush, [&](int h) {
            // Fills other than pictures use a plain logical brush record; a picture fill needs a
            // pattern brush that carries the whole bitmap.
            if (s.fill != FillMode::Picture) {
                begin(rec::CreateBrushIndirect);
                out.i32(h);
                writeLogBrush(out, s, Format::Emf);
                end();
                return;
            }
            const QByteArray dib = dibOf(s.fillPicture);
            // The 32 fixed bytes before the bitmap are eight words: type, size, handle, usage, and
            // the offset and size of both the info and the bits. The offsets count from the record
            // start.
            constexpr int Fixed = 32;
            begin(rec::CreateDibPatternBrushPt);
            // Handle, usage 0, the info at Fixed with DibHeaderSize bytes, then the bits straight
            // after it with the rest of dib.
            for (qint32 v : {h, 0, Fixed, DibHeaderSize, Fixed + DibHeaderSize, qint32(dib.size() - DibHeaderSize)})
                out.i32(v);
            out.raw(dib);
            end();
        });
    }
    void font(const Style& s) override {
        // The height goes through c, so it is rounded and clamped like any coordinate.
        replace(Role::Font, [&](int h) {
            begin(rec::ExtCreateFontIndirectW);
            out.i32(h);
            writeLogFont(out, s, c(s.textHeight), Format::Emf);
            out.zeros(LogFontPanoseSize - LogFontSize);
            end();
        });
    }
    // Only the low 24 bits of the colour are written.
    void textColor(Long color) override { record(rec::SetTextColor, {qint32(color & 0xFFFFFF)}); }
    void textAlign(int flags) override { record(rec::SetTextAlign, {flags}); }
    bool turns() const override { return true; }
    // The transform is written and also kept in turn_, so later bounds() boxes are mapped through
    // it the same way a reader will map the shapes.
    void setTurn(const QTransform& t) override {
        begin(rec::SetWorldTransform);
        xform(t);
        end();
        turn_ = t;
    }
    void clearTurn() override {
        // The identity mode ignores the matrix, but the record layout still puts six floats before
        // the mode word, so an identity matrix fills them.
        begin(rec::ModifyWorldTransform);
        xform(QTransform());
        out.u32(MwtIdentity);
        end();
        turn_ = QTransform();
    }

    void line(const QPointF& a, const QPointF& b) override {
        // A move to a, then a line to b, both in drawing units; the window mapping written by
        // writeEmf turns them into device pixels.
        record(rec::MoveToEx, {c(a.x()), c(a.y())});
        record(rec::LineTo, {c(b.x()), c(b.y())});
    }
    void rectangle(const QRectF& r) override { box(rec::Rectangle, r); }
    void ellipse(const QRectF& r) override { box(rec::Ellipse, r); }
    void roundRect(const QRectF& r, const QSizeF& corner) override {
        // Like box, this record carries no separate bounds: the rounded edges, then the rounded
        // corner width and height.
        record(rec::RoundRect, {c(r.left()), c(r.top()), c(r.right()), c(r.bottom()), c(corner.width()), c(corner.height())});
    }
    void polyline(const QPolygonF& points) override { poly(rec::Polyline, points); }
    void polygon(const QPolygonF& points) override { poly(rec::Polygon, points); }
    // The bounds box is the union of all ring boxes. The point total is added up first, because it
    // comes before the per-ring counts.
    void polyPolygon(const QList<QPolygonF>& rings) override {
        // A null QRectF is passed over by united, so the first ring's box becomes the starting
        // area.
        QRectF area;
        quint32 total = 0;
        for (const QPolygonF& ring : rings) {
            area = area.united(ring.boundingRect());
            total += quint32(ring.size());
        }
        begin(rec::PolyPolygon);
        bounds(area);
        out.u32(quint32(rings.size()));
        out.u32(total);
        // All ring counts come before all points, so the rings are walked twice.
        for (const QPolygonF& ring : rings)
            out.u32(quint32(ring.size()));
        for (const QPolygonF& ring : rings)
            for (const QPointF& p : ring) {
                out.i32(c(p.x()));
                out.i32(c(p.y()));
            }
        end();
    }
    void fillRule(FillRule rule) override {
        // Winding becomes the GDI winding mode; any other rule becomes alternate.
        record(rec::SetPolyFillMode, {rule == FillRule::Winding ? gdi::PolyFillWinding : gdi::PolyFillAlternate});
    }
    void text(const QPointF& reference, const QString& text, const Style& s, const QRectF& area) override {
        const qint32 chars = qint32(text.size());
        // The byte count of everything before the string: 8 header, 16 bounds, 4 mode, 8 scales, 8
        // reference, 4 length, 4 string offset, 4 options, 16 rectangle and 4 spacing offset.
        constexpr int StringAt = 76;
        // The string takes 2 bytes a character, rounded up to four; e.g. 3 characters take 6
        // bytes, rounded to 8, so dxAt is 84.
        const int dxAt = StringAt + (2 * chars + 3) / 4 * 4;
        begin(rec::ExtTextOutW);
        bounds(area);
        out.u32(1); // compatible graphics mode
        out.f32(0);
        out.f32(0);
        out.i32(c(reference.x()));
        out.i32(c(reference.y()));
        out.u32(quint32(chars));
        out.u32(StringAt);
        out.u32(0);
        for (qint32 v : {0, 0, -1, -1}) // no clipping rectangle
            out.i32(v);
        out.u32(quint32(dxAt));
        for (QChar ch : text)
            out.u16(ch.unicode());
        // Pads the string out to dxAt. The distance is measured from the record start, the same
        // place the offsets count from.
        while (out.size() - start_ < dxAt)
            out.u8(0);
        // Where each character starts, from the renderer's measure, so other programs space the
        // text as we do.
        double at = 0;
        // The advances are added up as a running total, and each total is rounded and written as a
        // difference, so rounding errors do not build up; e.g. three advances of 10.4 give totals
        // 10, 21, 31 and deltas 10, 11, 10.
        qint32 placed = 0;
        for (double a : advances(s, text)) {
            at += a;
            const qint32 next = c(at);
            out.i32(next - placed);
            placed = next;
        }
        end();
    }
    void bitmap(const QRectF& r, const QImage& picture) override {
        const QByteArray dib = dibOf(picture);
        // The 80 fixed bytes before the bitmap: 8 header, 16 bounds and fourteen 32-bit fields.
        constexpr int Fixed = 80;
        const qint32 left = c(r.left()), top = c(r.top());
        begin(rec::StretchDiBits);
        bounds(r);
        // Destination corner; source origin 0,0 and the full picture size; info and bits offsets
        // and sizes; usage 0; the copy operation. The destination size is the difference of the
        // rounded corners, so the far edge lands where c(r.right()) puts it.
        for (qint32 v : {left, top, 0, 0, picture.width(), picture.height(), Fixed, DibHeaderSize,
                         Fixed + DibHeaderSize, qint32(dib.size() - DibHeaderSize), 0, qint32(gdi::SrcCopy),
                         c(r.right()) - left, c(r.bottom()) - top})
            out.i32(v);
        out.raw(dib);
        end();
    }

private:
    // Rectangle and ellipse records hold only the four rounded edges, with no separate bounds.
    void box(quint32 type, const QRectF& r) { record(type, {c(r.left()), c(r.top()), c(r.right()), c(r.bottom())}); }
    // Polyline and polygon records: bounds, the point count, then 32-bit x, y pairs.
    void poly(quint32 type, const QPolygonF& points) {
        begin(type);
        bounds(points.boundingRect());
        out.u32(quint32(points.size()));
        for (const QPointF& p : points) {
            out.i32(c(p.x()));
            out.i32(c(p.y()));
        }
        end();
    }
    // TableSink hooks that write the select and delete records for a table handle.
    void selectObject(int h) override { record(rec::SelectObject, {h}); }
    void deleteObject(int h) override { record(rec::DeleteObject, {h}); }

    // toDevice_ maps drawing units to reference-device pixels, and turn_ is the last world
    // transform written; bounds() uses both.
    QTransform toDevice_, turn_;
    // Offset of the record now open. begin sets it, and end and the padding in text read it.
    qsizetype start_ = 0;
};

// ---- pictures of the blits that leave parts of the sheet showing

// The pixels of one colour made transparent.
QImage withoutColour(const QImage& picture, quint32 colorRef) {
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    // A COLORREF keeps red in its low byte and blue in its third, so the bytes are swapped into
    // QRgb order. The alpha byte is masked off so only colour is compared.
    const QRgb key = qRgb(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF) & 0xFFFFFF;
    for (int y = 0; y < out.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key) line[x] = 0;
    }
    return out;
}

// Where the mask (placed so that the source's x0, y0 meets its xm, ym) is dark, the sheet shows.
QImage masked(const QImage& picture, const QImage& mask, qint32 x0, qint32 y0, qint32 xm, qint32 ym) {
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    const QImage m = mask.convertToFormat(QImage::Format_RGB32);
    // The shift from picture to mask coordinates, in 64 bits so the difference of two 32-bit
    // values cannot overflow; e.g. source origin 10,0 and mask origin 0,0 give dx -10, so picture
    // pixel 10 reads mask pixel 0.
    const qint64 dx = qint64(xm) - x0, dy = qint64(ym) - y0;
    for (int y = 0; y < out.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const qint64 my = y + dy;
        // Rows that fall outside the mask keep the picture as it is.
        if (my < 0 || my >= m.height()) continue;
        const QRgb* ml = reinterpret_cast<const QRgb*>(m.constScanLine(int(my)));
        for (int x = 0; x < out.width(); ++x) {
            const qint64 mx = x + dx;
            // A mask pixel with grey below 128 clears the picture pixel to fully transparent;
            // pixels beyond the mask's edge stay as they are.
            if (mx >= 0 && mx < m.width() && qGray(ml[mx]) < 128) line[x] = 0;
        }
    }
    return out;
}

// A 32-bit picture whose fourth bytes are its (premultiplied) alpha, faded by a constant alpha.
QImage withAlpha(const QByteArray& info, const QByteArray& bits, bool perPixel, int constant, const QString& path) {
    QImage out;
    In h(info, 0, info.size(), path);
    // Reads the start of the bitmap info header: size, width, height, a skipped plane count, bit
    // count and compression.
    const quint32 headerSize = h.u32();
    const qint32 w = h.i32(), height = h.i32();
    h.u16();
    const quint32 bitCount = h.u16(), compression = h.u32();
    // Only uncompressed 32-bit pictures with a header of at least 40 bytes and per-pixel alpha are
    // copied byte for byte. Anything else goes through imageOfDib, and its alpha is whatever that
    // conversion gives.
    if (perPixel && headerSize >= 40 && bitCount == 32 && compression == 0) {
        // A negative height marks rows stored top-down, so the row count is the absolute value.
        const qint64 rows = std::abs(qint64(height));
        // Each row must have w*4 bytes in the bits before anything is copied, worked out in 64
        // bits; e.g. 10 by 20 pixels needs 800 bytes.
        if (w <= 0 || rows == 0 || qint64(w) * 4 * rows > bits.size()) damagedFile(path, QStringLiteral("a bitmap cut short"));
        checkImageSize(QSize(w, int(rows)), path);
        out = QImage(w, int(rows), QImage::Format_ARGB32_Premultiplied);
        if (out.isNull()) raiseError(qmerr::ImageTooLarge, path);
        for (int y = 0; y < out.height(); ++y) {
            // With a positive height the rows are stored bottom-up, so image row y reads stored
            // row rows-1-y; e.g. with 3 rows, y 0 reads row 2.
            const qint64 from = height > 0 ? rows - 1 - y : y;
            QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
            std::memcpy(line, bits.constData() + from * w * 4, size_t(w) * 4);
            // A colour above its alpha is no premultiplied colour: held to it.
            for (int x = 0; x < w; ++x) {
                const int a = qAlpha(line[x]);
                line[x] = qRgba(std::min(qRed(line[x]), a), std::min(qGreen(line[x]), a), std::min(qBlue(line[x]), a), a);
            }
        }
    } else {
        out = imageOfDib(info, bits, path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    // A constant alpha below 255 is applied by painting onto a transparent image at that opacity;
    // e.g. 128 draws at about half strength.
    if (constant < 255) {
        QImage faded(out.size(), QImage::Format_ARGB32_Premultiplied);
        faded.fill(Qt::transparent);
        QPainter p(&faded);
        p.setOpacity(constant / 255.0);
        p.drawImage(0, 0, out);
        p.end();
        out = faded;
    }
    // Returned unpremultiplied, in the same format withoutColour and masked return.
    return out.convertToFormat(QImage::Format_ARGB32);
}

// ---- reading

struct EmfReader {
    // Passed to every error report and picture decoder, so failures name the file.
    const QString& path;
    // Each record becomes calls on this player; dc() reaches its current device-context state.
    Player& player;

    DcState& dc() { return player.dc(); }

    QPointF point32(In& r) {
        // Read into named locals first because C++ leaves the order of argument evaluation
        // unspecified; the same holds for rect32 and size32.
        const qint32 x = r.i32(), y = r.i32();
        return QPointF(x, y);
    }
    QRectF rect32(In& r) {
        const qint32 left = r.i32(), top = r.i32(), right = r.i32(), bottom = r.i32();
        return QRectF(QPointF(left, top), QPointF(right, bottom));
    }
    QSizeF size32(In& r) {
        const qint32 cx = r.i32(), cy = r.i32();
        return QSizeF(cx, cy);
    }
    QTransform xform(In& r) {
        double v[6];
        for (double& x : v) {
            x = r.f32();
            // NaN and infinity become 0, so they never enter the world transform.
            if (!std::isfinite(x)) x = 0;
        }
        return QTransform(v[0], v[1], v[2], v[3], v[4], v[5]);
    }
    void scale(In& r, bool viewport) {
        const qint32 xNum = r.i32(), xDenom = r.i32(), yNum = r.i32(), yDenom = r.i32();
        if (viewport)
            player.scaleViewportExt(xNum, xDenom, yNum, yDenom);
        else
            player.scaleWindowExt(xNum, xDenom, yNum, yDenom);
    }
    QImage dib(In& r, quint32 offBmi, quint32 cbBmi, quint32 offBits, quint32 cbBits, std::optional<quint32> blend = {}) {
        // Info and bits are fetched by the record's own offsets and sizes; the writer counts these
        // offsets from the record start.
        r.seek(offBmi);
        const QByteArray info = r.raw(cbBmi);
        r.seek(offBits);
        // A blend's per-pixel alpha (AC_SRC_ALPHA) and constant alpha.
        if (blend) return withAlpha(info, r.raw(cbBits), (*blend >> 24) & 1, int((*blend >> 16) & 0xFF), path);
        return imageOfDib(info, r.raw(cbBits), path);
    }
    // Region data: a header, then its rectangles.
    std::vector<QRectF> regionRects(In& r, quint32 size) {
        r.need(size);
        const quint32 headerSize = r.u32();
        r.u32();
        const quint32 count = r.u32();
        // A header under 32 bytes is refused. Three words have already been read, so skipping
        // headerSize-12 moves past the rest of the header.
        if (headerSize < 32) damagedFile(path, QStringLiteral("a region without its header"));
        r.skip(headerSize - 12);
        // The 16 bytes each rectangle takes are checked before reserving, so a huge count fails
        // before any allocation.
        r.need(qsizetype(count) * 16);
        std::vector<QRectF> rects;
        rects.reserve(count);
        for (quint32 i = 0; i < count; ++i)
            rects.push_back(rect32(r));
        return rects;
    }
    // Lines and curves of points and their types, the types after the points.
    void polyDraw(In& r, bool small) {
        // Skips the bounds, then reads n points (16-bit when small) followed by n type bytes.
        r.skip(16);
        const quint32 n = r.u32();
        const QPolygonF points = r.points(n, !small);
        player.polyDraw(points, r.raw(n));
    }
    void arcRecord(quint32 type, In& r) {
        const QRectF box = rect32(r);
        const QPointF start = point32(r), end = point32(r);
        // Each arc record is a box plus start and end points. ArcTo goes on from the current
        // position; the others take their shape from the type.
        if (type == rec::ArcTo)
            player.arcTo(box, start, end);
        else
            player.arc(box, start, end,
                       type == rec::Arc ? Player::ArcShape::Open : type == rec::Chord ? Player::ArcShape::Chord : Player::ArcShape::Pie);
    }
    void gradient(In& r) {
        r.skip(16);
        // Mode 2 shapes are triangles of three vertex indices. Modes 0 and 1 are rectangles of two
        // indices, with mode 1 passed to gradientRect as true. Higher modes are read but draw
        // nothing.
        const quint32 vertices = r.u32(), shapes = r.u32(), mode = r.u32();
        r.need(qsizetype(vertices) * 16);
        std::vector<Player::Shade> shades(vertices);
        for (Player::Shade& v : shades) {
            v.at = point32(r);
            for (double& c : v.rgb)
                c = (r.u16() >> 8);
            r.u16(); // alpha: bands are solid
        }
        const int corners = mode == 2 ? 3 : 2;
        r.need(qsizetype(shapes) * 4 * corners);
        for (quint32 k = 0; k < shapes; ++k) {
            quint32 at[3] = {};
            for (int i = 0; i < corners; ++i)
                at[i] = r.u32();
            // For rectangles at[2] stays 0, so this check also covers them; with no vertices,
            // every shape is skipped.
            if (std::max({at[0], at[1], at[2]}) >= vertices) continue; // a corner that is not there
            if (mode == 2)
                player.gradientTriangle(shades[at[0]], shades[at[1]], shades[at[2]]);
            else if (mode < 2)
                player.gradientRect(shades[at[0]], shades[at[1]], mode == 1);
        }
    }
    // MASKBLT and PLGBLT: a picture, perhaps with a mask whose dark parts leave the sheet showing.
    void maskedBlt(In& r, bool parallelogram) {
        r.skip(16);
        QPointF corners[3];
        qint32 x = 0, y = 0, cx = 0, cy = 0, xSrc = 0, ySrc = 0;
        // PlgBlt starts with three destination corners and then the source origin. MaskBlt starts
        // with the destination corner, and its source origin comes after the size and raster
        // operation.
        if (parallelogram) {
            for (QPointF& p : corners)
                p = point32(r);
            xSrc = r.i32();
            ySrc = r.i32();
        } else {
            x = r.i32();
            y = r.i32();
        }
        cx = r.i32();
        cy = r.i32();
        if (!parallelogram) {
            r.u32(); // the raster operations: the mask picks where the picture shows
            xSrc = r.i32();
            ySrc = r.i32();
        }
        // Skips the source's transform of six floats, its background colour and its colour usage.
        r.skip(24 + 4 + 4);
        const quint32 offBmi = r.u32(), cbBmi = r.u32(), offBits = r.u32(), cbBits = r.u32();
        const qint32 xMask = r.i32(), yMask = r.i32();
        r.u32();
        const quint32 offBmiMask = r.u32(), cbBmiMask = r.u32(), offBitsMask = r.u32(), cbBitsMask = r.u32();
        // Without source bitmap info there is nothing to draw.
        if (cbBmi == 0) return;
        QImage picture = dib(r, offBmi, cbBmi, offBits, cbBits);
        // A mask is applied only when the record carries mask info; the two origins line it up
        // with the source.
        if (cbBmiMask != 0)
            picture = masked(picture, dib(r, offBmiMask, cbBmiMask, offBitsMask, cbBitsMask), xSrc, ySrc, xMask, yMask);
        if (parallelogram)
            player.plgBlit(corners[0], corners[1], corners[2], picture, xSrc, ySrc, cx, cy);
        else
            player.blit(QRectF(x, y, cx, cy), picture, xSrc, ySrc, cx, cy, false);
    }
    void polyRecord(quint32 type, In& r) {
        r.skip(16);
        // Types from PolyBezier16 on are the 16-bit forms, which read 16-bit points.
        const bool small = type >= rec::PolyBezier16;
        const QPolygonF pts = r.points(r.u32(), !small);
        // A 16-bit type maps onto its 32-bit twin through the shared order; e.g. Polyline16 (87)
        // becomes 87 - 85 + 2 = 4, Polyline.
        switch (small ? type - rec::PolyBezier16 + rec::PolyBezier : type) {
        case rec::PolyBezier:
            player.polyBezier(pts, false);
            break;
        case rec::Polygon:
            player.polygon(pts);
            break;
        case rec::Polyline:
            player.polyline(pts);
            break;
        case rec::PolyBezierTo:
            player.polyBezier(pts, true);
            break;
        // Only PolylineTo and PolylineTo16 reach this case.
        default:
            player.polylineTo(pts);
            break;
        }
    }
    void polyPolyRecord(bool polygons, bool small, In& r) {
        r.skip(16);
        const quint32 parts = r.u32(), total = r.u32();
        // All the counts are checked to be present before the vector of that size is made.
        r.need(qsizetype(parts) * 4);
        std::vector<quint32> sizes(parts);
        quint64 sum = 0;
        for (quint32& n : sizes) {
            n = r.u32();
            sum += n;
        }
        // The counts may add up to less than the stated total but not more; the 64-bit sum cannot
        // wrap.
        if (sum > total) damagedFile(path, QStringLiteral("more points than the record holds"));
        QList<QPolygonF> rings;
        for (quint32 n : sizes) {
            const QPolygonF pts = r.points(n, !small);
            if (polygons) {
                // Empty rings are dropped from polygons. Polylines are drawn one at a time as they
                // are read.
                if (!pts.isEmpty()) rings.append(pts);
            }
            else
                player.polyline(pts);
        }
        if (polygons) player.polyPolygon(rings);
    }
    void textRecord(In& r, bool wide) {
        r.skip(16 + 12); // bounds, graphics mode and scales
        emrText(r, wide);
    }
    // One text's reference, length, string offset, options and rectangle; the string read, the
    // record is left after the text's spacing offset.
    void emrText(In& r, bool wide) {
        const QPointF at = point32(r);
        const quint32 chars = r.u32(), offString = r.u32(), options = r.u32();
        // The rectangle sits before the spacing offset only when EtoNoRect is clear; the spacing
        // offset itself is read and not used.
        if (!(options & EtoNoRect)) r.skip(16);
        r.u32();
        // A copy of the reader moves to the string, so r stays just after the spacing offset,
        // ready for the next entry of a PolyTextOut.
        In string = r;
        string.seek(offString);
        player.text(at, textOf(string, chars, wide));
    }
    QString textOf(In& r, quint32 chars, bool wide) {
        QString text;
        // Wide text is UTF-16 code units of 2 bytes each; narrow text is taken as Latin-1, one
        // byte a character.
        if (wide) {
            r.need(qsizetype(chars) * 2);
            text.reserve(qsizetype(chars));
            for (quint32 i = 0; i < chars; ++i)
                text.append(QChar(char16_t(r.u16())));
        } else {
            text = QString::fromLatin1(r.raw(chars));
        }
        return text;
    }

    // Plays one record; true at the end record.
    bool play(quint32 type, In& r) {
        switch (type) {
        case rec::Eof:
            return true;
        case rec::PolyBezier:
        case rec::Polygon:
        case rec::Polyline:
        case rec::PolyBezierTo:
        case rec::PolylineTo:
        case rec::PolyBezier16:
        case rec::Polygon16:
        case rec::Polyline16:
        case rec::PolyBezierTo16:
        case rec::PolylineTo16:
            polyRecord(type, r);
            break;
        case rec::PolyPolyline:
        case rec::PolyPolygon:
            polyPolyRecord(type == rec::PolyPolygon, false, r);
            break;
        case rec::PolyPolyline16:
        case rec::PolyPolygon16:
            polyPolyRecord(type == rec::PolyPolygon16, true, r);
            break;
        case rec::SetWindowExtEx:
            player.setWindowExt(size32(r));
            break;
        case rec::SetWindowOrgEx:
            player.setWindowOrg(point32(r));
            break;
        case rec::SetViewportExtEx:
            player.setViewportExt(size32(r));
            break;
        case rec::SetViewportOrgEx:
            player.setViewportOrg(point32(r));
            break;
        case rec::ScaleViewportExtEx:
            scale(r, true);
            break;
        case rec::ScaleWindowExtEx:
            scale(r, false);
            break;
        case rec::SetMapMode:
            player.setMapMode(int(r.u32()));
            break;
        case rec::SetTextAlign:
            dc().textAlign = int(r.u32());
            break;
        case rec::SetPolyFillMode:
            player.setPolyFillMode(r.u32());
            break;
        case rec::SetTextColor:
            dc().textColor = colorRef(r.u32());
            break;
        case rec::MoveToEx:
            player.moveTo(point32(r));
            break;
        case rec::LineTo:
            player.lineTo(point32(r));
            break;
        case rec::SaveDc:
            player.saveDc();
            break;
        case rec::RestoreDc:
            player.restoreDc(r.i32());
            break;
        case rec::SetWorldTransform:
            dc().world = xform(r);
            // changed() follows every world-transform change, including the one in the next case.
            player.changed();
            break;
        case rec::ModifyWorldTransform: {
            const QTransform t = xform(r);
            switch (r.u32()) {
            case MwtIdentity:
                dc().world = QTransform();
                break;
            case MwtLeftMultiply:
                // QTransform composes left to right, so t * world applies t first and then the
                // current transform; the right multiply applies t last.
                dc().world = t * dc().world;
                break;
            case MwtRightMultiply:
                dc().world = dc().world * t;
                break;
            case MwtSet:
                dc().world = t;
                break;
            // An unknown mode leaves the transform as it is, but changed() is still called.
            default:
                break;
            }
            player.changed();
            break;
        }
        case rec::SelectObject:
            player.select(r.u32());
            break;
        case rec::DeleteObject:
            player.remove(r.u32());
            break;
        case rec::CreatePen: {
            const quint32 handle = r.u32();
            player.create(handle, readLogPen(r, Format::Emf));
            break;
        }
        case rec::ExtCreatePen: {
            const quint32 handle = r.u32();
            r.skip(16); // a pattern of the pen's brush: we stroke in its colour
            const quint32 style = r.u32(), width = r.u32(), brushStyle = r.u32();
            const Long color = colorRef(r.u32());
            // When the masked type bits equal the geometric value the pen keeps its width; any
            // other pen gets width 0.
            const bool geometric = (style & 0x000F0000) == 0x00010000;
            Pen p = penFrom(style, geometric ? double(width) : 0.0, color);
            // A pen whose brush style is null draws no line.
            if (brushStyle == gdi::BsNull) p.style = NoLine;
            player.create(handle, p);
            break;
        }
        case rec::CreateBrushIndirect: {
            const quint32 handle = r.u32();
            player.create(handle, readLogBrush(r, Format::Emf));
            break;
        }
        case rec::CreateDibPatternBrushPt:
        case rec::CreateMonoBrush: {
            const quint32 handle = r.u32();
            // The usage word after the handle is skipped. Pattern and monochrome brushes both
            // become a picture fill over white.
            r.u32();
            const quint32 offBmi = r.u32(), cbBmi = r.u32(), offBits = r.u32(), cbBits = r.u32();
            player.create(handle, Brush{FillMode::Picture, White, dib(r, offBmi, cbBmi, offBits, cbBits)});
            break;
        }
        case rec::ExtCreateFontIndirectW: {
            const quint32 handle = r.u32();
            player.create(handle, readLogFont(r, Format::Emf));
            break;
        }
        case rec::Ellipse:
            player.ellipse(rect32(r));
            break;
        case rec::Rectangle:
            player.rectangle(rect32(r));
            break;
        case rec::RoundRect:
            player.roundRect(rect32(r));
            break;
        case rec::ExtTextOutA:
        case rec::ExtTextOutW:
            textRecord(r, type == rec::ExtTextOutW);
            break;
        case rec::StretchDiBits: {
            r.skip(16);
            const qint32 x = r.i32(), y = r.i32(), xSrc = r.i32(), ySrc = r.i32(), cxSrc = r.i32(), cySrc = r.i32();
            const quint32 offBmi = r.u32(), cbBmi = r.u32(), offBits = r.u32(), cbBits = r.u32();
            r.u32();
            const quint32 rop = r.u32();
            const qint32 cx = r.i32(), cy = r.i32();
            // With no bitmap info the raster operation alone fills the destination.
            if (cbBmi == 0) {
                player.blitFill(rop, QRectF(x, y, cx, cy));
                break;
            }
            const QImage image = dib(r, offBmi, cbBmi, offBits, cbBits);
            // Re-reads the height at offset 8 of the info: a positive height in a full-size header
            // marks a bottom-up bitmap, and this flag is passed to blit.
            r.seek(offBmi + 8);
            const bool bottomUp = cbBmi >= 40 && r.i32() > 0;
            player.blit(QRectF(x, y, cx, cy), image, xSrc, ySrc, cxSrc, cySrc, bottomUp);
            break;
        }
        case rec::BitBlt:
        case rec::StretchBlt:
        case rec::AlphaBlend:
        case rec::TransparentBlt: {
            r.skip(16);
            const qint32 x = r.i32(), y = r.i32(), cx = r.i32(), cy = r.i32();
            const quint32 rop = r.u32(); // the blend or the transparent colour for the last two
            const qint32 xSrc = r.i32(), ySrc = r.i32();
            r.skip(24 + 4 + 4); // the source's transform, background colour and colour usage
            const quint32 offBmi = r.u32(), cbBmi = r.u32(), offBits = r.u32(), cbBits = r.u32();
            // BitBlt has no source size field and uses the destination size; the other three read
            // theirs.
            qint32 cxSrc = cx, cySrc = cy;
            if (type != rec::BitBlt) {
                cxSrc = r.i32();
                cySrc = r.i32();
            }
            if (cbBmi == 0) {
                // Only BitBlt and StretchBlt fill without a bitmap; AlphaBlend and TransparentBlt
                // draw nothing without one.
                if (type == rec::BitBlt || type == rec::StretchBlt) player.blitFill(rop, QRectF(x, y, cx, cy));
                break;
            }
            QImage picture = dib(r, offBmi, cbBmi, offBits, cbBits, type == rec::AlphaBlend ? std::optional(rop) : std::nullopt);
            // The transparent colour is the word read as rop; pixels of that colour are cleared
            // before the blit.
            if (type == rec::TransparentBlt) picture = withoutColour(picture, rop);
            player.blit(QRectF(x, y, cx, cy), picture, xSrc, ySrc, cxSrc, cySrc, false);
            break;
        }
        case rec::MaskBlt:
        case rec::PlgBlt:
            maskedBlt(r, type == rec::PlgBlt);
            break;
        case rec::SetArcDirection:
            // Direction 2 sets clockwise; any other value clears it.
            dc().arcClockwise = r.u32() == 2;
            break;
        case rec::Arc:
        case rec::Chord:
        case rec::Pie:
        case rec::ArcTo:
            arcRecord(type, r);
            break;
        case rec::AngleArc: {
            const QPointF centre = point32(r);
            const quint32 radius = r.u32();
            const float start = r.f32(), sweep = r.f32();
            player.angleArc(centre, radius, start, sweep);
            break;
        }
        case rec::PolyDraw:
        case rec::PolyDraw16:
            polyDraw(r, type == rec::PolyDraw16);
            break;
        case rec::SetPixelV: {
            const QPointF at = point32(r);
            player.pixel(at, colorRef(r.u32()));
            break;
        }
        case rec::PolyTextOutA:
        case rec::PolyTextOutW: {
            // Skips the bounds, the graphics mode and the two scales that all the entries share.
            r.skip(16 + 12);
            const quint32 count = r.u32();
            r.need(qsizetype(count) * 24); // the shortest text entry
            for (quint32 i = 0; i < count; ++i)
                emrText(r, type == rec::PolyTextOutW);
            break;
        }
        case rec::SmallTextOut: {
            const QPointF at = point32(r);
            const quint32 chars = r.u32(), options = r.u32();
            r.skip(12); // graphics mode and scales
            // The rectangle, when there is one, comes before the text.
            if (!(options & EtoNoRect)) r.skip(16);
            constexpr quint32 EtoSmallChars = 0x200;
            // Without the small-chars flag the text is UTF-16; with it, one byte a character.
            player.text(at, textOf(r, chars, !(options & EtoSmallChars)));
            break;
        }
        case rec::GradientFill:
            gradient(r);
            break;
        case rec::FillRgn:
        case rec::PaintRgn: {
            r.skip(16);
            const quint32 size = r.u32();
            std::optional<quint32> brush;
            // Only FillRgn carries a brush handle; PaintRgn passes none.
            if (type == rec::FillRgn) brush = r.u32();
            player.fillRegion(regionRects(r, size), brush);
            break;
        }
        case rec::FrameRgn: {
            r.skip(16);
            const quint32 size = r.u32(), brush = r.u32();
            const qint32 width = r.i32();
            // Only the first of the two frame sizes is passed on.
            r.i32();
            player.frameRegion(regionRects(r, size), brush, width);
            break;
        }
        case rec::SetDiBitsToDevice: {
            r.skip(16);
            const qint32 x = r.i32(), y = r.i32(), xSrc = r.i32(), ySrc = r.i32(), cx = r.i32(), cy = r.i32();
            const quint32 offBmi = r.u32(), cbBmi = r.u32(), offBits = r.u32(), cbBits = r.u32();
            // Source and destination share the size cx, cy; a record without bitmap info draws
            // nothing.
            if (cbBmi != 0)
                player.blit(QRectF(x, y, cx, cy), dib(r, offBmi, cbBmi, offBits, cbBits), xSrc, ySrc, cx, cy,
                            false);
            break;
        }
        case rec::BeginPath:
            player.beginPath();
            break;
        case rec::EndPath:
            player.endPath();
            break;
        case rec::CloseFigure:
            player.closeFigure();
            break;
        case rec::AbortPath:
            player.abortPath();
            break;
        case rec::FillPath:
            // fillPath's arguments are stroke then fill, so these three cases pick fill only,
            // stroke only, or both.
            player.fillPath(false, true);
            break;
        case rec::StrokePath:
            player.fillPath(true, false);
            break;
        case rec::StrokeAndFillPath:
            player.fillPath(true, true);
            break;
        default:
            break; // comments, clipping, palettes, modes that change nothing we keep
        }
        return false;
    }
};

} // namespace

// The records go into the sink first and the header is built after them, because the header
// carries the byte total, the record count and the handle count.
void writeEmf(const DrawModel& model, const QString& path) {
    const SheetFrame sheet = sheetFrame(model);
    const Long pageW = sheet.width, pageH = sheet.height;
    const QRectF& window = sheet.window;
    // Moves the window's corner to the origin, then scales window units to page pixels; e.g. a
    // window at 100,100 of 6000 by 3000 on a 6000 by 3000 page maps 100,100 to 0,0 at one pixel a
    // unit.
    const QTransform toDevice = QTransform::fromTranslate(-window.left(), -window.top()) *
                                QTransform::fromScale(pageW / window.width(), pageH / window.height());
    EmfSink sink(toDevice);
    // Anisotropic mapping with the same window and viewport as toDevice, so a reader maps
    // coordinates as bounds() does.
    sink.record(rec::SetMapMode, {gdi::MmAnisotropic});
    sink.record(rec::SetWindowOrgEx, {EmfSink::c(window.left()), EmfSink::c(window.top())});
    sink.record(rec::SetWindowExtEx, {EmfSink::c(window.width()), EmfSink::c(window.height())});
    sink.record(rec::SetViewportOrgEx, {0, 0});
    sink.record(rec::SetViewportExtEx, {pageW, pageH});
    sink.record(rec::SetBkMode, {gdi::BkTransparent});
    sink.record(rec::SetPolyFillMode, {gdi::PolyFillAlternate});
    writeObjects(model, sink);
    // No palette entries, palette offset 16, and a last size of 20, which is this record's own
    // length.
    sink.record(rec::Eof, {0, 16, 20});

    // The reference device is the sheet at 600 pixels an inch; the frame is the sheet in hundredths
    // of a millimetre, both inclusive of their far edge.
    auto hundredths = [](Long units) { return qint32(std::lround(units * MmPerInch * 100 / UnitsPerInch)); };
    // At least 1, so a tiny sheet never gives a zero size in millimetres.
    auto millimetres = [](Long units) { return std::max(1, int(std::lround(units * MmPerInch / UnitsPerInch))); };
    // e.g. 600 units, one inch, give 25400 micrometres.
    auto micrometres = [](Long units) { return qint32(std::lround(units * MmPerInch * 1000 / UnitsPerInch)); };
    Out file;
    file.u32(rec::Header);
    file.u32(HeaderSize);
    // Bounds in device pixels, then the frame in hundredths of a millimetre, both ending one short
    // of the size; e.g. a page 6000 units wide gives a bounds right of 5999 and a frame right of
    // 25399.
    for (qint32 v : {0, 0, pageW - 1, pageH - 1, 0, 0, hundredths(pageW) - 1, hundredths(pageH) - 1})
        file.i32(v);
    file.u32(Signature);
    file.u32(0x10000);
    // Total bytes: the header plus every record.
    file.u32(quint32(HeaderSize + sink.out.size()));
    // The header is a record too, so it is counted.
    file.u32(sink.records + 1);
    // The object table size, including index 0, which stands for the metafile.
    file.u16(quint32(sink.tableSize()));
    file.u16(0);
    file.zeros(12); // no description, no palette
    // Device size in pixels and millimetres, then three zero words for pixel format size, offset
    // and the OpenGL flag, then the size in micrometres; together these fill the header to 108
    // bytes.
    for (qint32 v : {pageW, pageH, millimetres(pageW), millimetres(pageH), 0, 0, 0, micrometres(pageW), micrometres(pageH)})
        file.i32(v);
    file.raw(sink.out.bytes);
    qtext::WriteBytes(path, file.bytes);
}

void readEmf(const QString& path, DrawModel& into) {
    const QByteArray data = qtext::ReadBytes(path);
    In head(data, 0, data.size(), path);
    // The size check comes first, so head can read every field of the base header.
    if (data.size() < BaseHeaderSize || head.u32() != rec::Header)
        damagedFile(path, QStringLiteral("no enhanced metafile"));
    const quint32 headerSize = head.u32();
    const qint32 bl = head.i32(), bt = head.i32(), br = head.i32(), bb = head.i32();
    const QRectF bounds(QPointF(bl, bt), QPointF(br, bb));
    const qint32 fl = head.i32(), ft = head.i32(), fr = head.i32(), fb = head.i32();
    if (head.u32() != Signature) damagedFile(path, QStringLiteral("no enhanced metafile"));
    // Skips the version word.
    head.u32();
    const quint32 bytes = head.u32();
    // Skips the record count and the handle count with its reserved half.
    head.skip(4 + 4);
    const quint32 descriptionChars = head.u32(), descriptionAt = head.u32();
    head.u32();
    const qint32 deviceW = head.i32(), deviceH = head.i32(), mmW = head.i32(), mmH = head.i32();
    // The header size must be at least the base size, a multiple of four, and inside the file.
    if (headerSize < BaseHeaderSize || headerSize % 4 || headerSize > quint64(data.size()))
        damagedFile(path, QStringLiteral("a header of the wrong size"));
    // The extensions are there when the header reaches past them before its description begins.
    quint64 fixedEnd = headerSize;
    // A description that starts inside the header shortens its fixed part; e.g. a 108-byte header
    // with a description at 100 leaves fixedEnd at 100, so the micrometre extension is not read.
    if (descriptionChars > 0) fixedEnd = std::min<quint64>(fixedEnd, descriptionAt);
    double microW = 0, microH = 0;
    // HeaderSize - 8 is 100, the end of the first extension with its pixel format and OpenGL
    // words.
    if (fixedEnd >= HeaderSize - 8) {
        const quint32 pixelFormatSize = head.u32(), pixelFormatAt = head.u32();
        head.u32();
        // A pixel format inside the header shortens the fixed part in the same way.
        if (pixelFormatSize > 0) fixedEnd = std::min<quint64>(fixedEnd, pixelFormatAt);
        if (fixedEnd >= HeaderSize) {
            microW = head.i32();
            microH = head.i32();
        }
    }
    // The stated byte total may not run past the file; each record is checked again in the loop.
    if (bytes > quint64(data.size())) damagedFile(path, QStringLiteral("cut short"));

    // Device pixels a millimetre, from the reference device; a screen's when it names none.
    auto perMm = [](qint32 pixels, double micro, qint32 mm) {
        // The micrometre size wins when present; e.g. 4960 pixels across 210000 micrometres is
        // about 23.6 pixels a millimetre.
        const double size = micro > 0 ? micro / 1000 : mm;
        // The fallback is 96 dots an inch, about 3.78 pixels a millimetre.
        return pixels > 0 && size > 0 ? pixels / size : 96 / MmPerInch;
    };
    const double pxX = perMm(deviceW, microW, mmW), pxY = perMm(deviceH, microH, mmH);
    // Drawing units per device pixel; e.g. 600 / 25.4 / 23.62 is about 1, so a 600-pixel-an-inch
    // device maps one pixel to one unit.
    const double upX = UnitsPerInch / MmPerInch / pxX, upY = UnitsPerInch / MmPerInch / pxY;
    Player::Device device;
    device.pixelsPerInch = pxX * MmPerInch;
    std::optional<QRectF> frame;
    // A frame with positive width and height moves its top-left corner to the origin. Its edges,
    // in hundredths of a millimetre, become pixels through pxX/100 and pxY/100 before the scale to
    // units.
    if (fr > fl && fb > ft) {
        device.toUnits = QTransform::fromTranslate(-double(fl) * pxX / 100, -double(ft) * pxY / 100) * QTransform::fromScale(upX, upY);
        // The frame counts its far edge, hence the +1; e.g. 0..25399 hundredths is 25400, which is
        // 6000 units.
        frame = QRectF(0, 0, (double(fr) - fl + 1) * UnitsPerInch / (MmPerInch * 100),
                       (double(fb) - ft + 1) * UnitsPerInch / (MmPerInch * 100));
    } else if (bounds.right() > bounds.left() && bounds.bottom() > bounds.top()) {
        device.toUnits = QTransform::fromTranslate(-bounds.left(), -bounds.top()) * QTransform::fromScale(upX, upY);
        frame = QRectF(0, 0, (bounds.width() + 1) * upX, (bounds.height() + 1) * upY);
    } else {
        // With neither frame nor bounds, only the scale is applied and no frame is passed on.
        device.toUnits = QTransform::fromScale(upX, upY);
    }

    Player player(into, path, device);
    EmfReader reader{path, player};
    // Records begin right after the header, whatever its size.
    qsizetype pos = headerSize;
    for (bool ended = false; !ended;) {
        // Each record needs at least its 8-byte type and size; running out before the end record
        // is an error.
        if (data.size() - pos < 8) damagedFile(path, QStringLiteral("no end record"));
        const quint32 type = qFromLittleEndian<quint32>(data.constData() + pos);
        const quint32 size = qFromLittleEndian<quint32>(data.constData() + pos + 4);
        // The size must cover the type and size words, be a multiple of four and stay inside the
        // file.
        if (size < 8 || size % 4 || size > quint64(data.size() - pos)) damagedFile(path, QStringLiteral("a record cut short"));
        // Each record gets its own reader, bounded by pos and pos+size.
        In r(data, pos, pos + size, path);
        r.skip(8);
        ended = reader.play(type, r);
        // Moves on by the stated size, not by what play read, so unread fields and unknown records
        // are stepped over.
        pos += size;
    }
    // Hands over the frame when one was found, or none otherwise.
    player.finish(frame);
}

} // namespace draw
