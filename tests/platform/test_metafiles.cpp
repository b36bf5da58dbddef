// SPDX-License-Identifier: GPL-3.0-or-later
// Windows metafiles (WMF, EMF): our own pages written and read back, files of other programs written
// here byte by byte from the published record layouts, and damaged files.
#include "platform/drawing/drawcodecs.h"
#include "platform/drawing/drawmodel.h"
#include "platform/drawing/drawrender.h"
#include "platform/drawing/objecttags.h"
#include "support/errorof.h"
#include "support/programstate.h"

#include <QFile>
#include <QFontMetricsF>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

using draw::DrawModel;
using draw::DrawObject;
using draw::FillMode;
using draw::Long;

namespace {

// ---- bytes as the format descriptions lay them out, little-endian

struct Bytes {
    // The bytes written so far. Each appender returns *this so that calls chain, as in
    // Bytes().u32(40).u32(w).
    QByteArray b;
    // Keeps only the low eight bits of v, because the conversion to char truncates.
    Bytes& u8(int v) {
        b.append(char(v));
        return *this;
    }
    // Writes v as a little-endian 16-bit word after truncating it to quint16, so a negative int
    // wraps: u16(-1) writes the same two 0xFF bytes as u16(0xFFFF).
    Bytes& u16(int v) {
        char c[2];
        qToLittleEndian<quint16>(quint16(v), c);
        b.append(c, 2);
        return *this;
    }
    // Writes four little-endian bytes. Callers that hold signed values cast them first, so -1
    // becomes 0xFFFFFFFF.
    Bytes& u32(quint32 v) {
        char c[4];
        qToLittleEndian<quint32>(v, c);
        b.append(c, 4);
        return *this;
    }
    // Appends the bytes unchanged with no padding. Callers keep WMF records whole words and EMF
    // records whole 32-bit units.
    Bytes& raw(const QByteArray& r) {
        b.append(r);
        return *this;
    }
};

// A WMF record: size in 16-bit words, function, then 16-bit parameters.
QByteArray wmf(quint16 function, std::initializer_list<int> words, const QByteArray& tail = {}) {
    Bytes r;
    // The size in words is 3 (two for the 32-bit size, one for the function) plus one per
    // parameter plus the tail rounded up to whole words. For example, wmf(0x0626, {15, 4}, "note")
    // gives 3 + 2 + 2 = 7 words, which is 14 bytes.
    r.u32(quint32(3 + words.size() + (tail.size() + 1) / 2)).u16(function);
    for (int w : words)
        r.u16(w);
    r.raw(tail);
    // Pads an odd tail with a zero byte so the byte count matches the word count written at the
    // start. A 3-byte tail counts as (3 + 1) / 2 = 2 words and gets one padding byte.
    if (tail.size() % 2) r.u8(0);
    return r.b;
}

// An EMF record: type, size in bytes, then 32-bit parameters and any further bytes.
QByteArray emf(quint32 type, std::initializer_list<qint64> params, const QByteArray& tail = {}) {
    Bytes r;
    // The size in bytes is 8 for the type and size fields, plus 4 per parameter, plus the tail.
    // For example, emf(14, {0, 16, 20}) is 8 + 12 = 20 bytes.
    r.u32(type).u32(quint32(8 + 4 * params.size() + tail.size()));
    for (qint64 v : params)
        r.u32(quint32(v));
    r.raw(tail);
    return r.b;
}

// Writes each point as two 16-bit values, x then y. This is the point form the EMF "16" records
// below take as their tail.
QByteArray points16(std::initializer_list<QPoint> pts) {
    Bytes r;
    for (const QPoint& p : pts)
        r.u16(p.x()).u16(p.y());
    return r.b;
}

Long colour(int r, int g, int b) {
    return draw::RGB(r, g, b);
}

// Each test gets its own temporary directory, which QTemporaryDir removes when the fixture is
// destroyed. Files of one test therefore never meet another's.
struct MetafileFiles : ProgramStateTest {
    QTemporaryDir dir;
    QString file(const QString& name) const { return dir.filePath(name); }
    // A failed open is recorded as a test failure, but the path is still returned. The QFile
    // closes when it leaves scope, so the bytes are on disk before any reader opens the path.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        QFile f(file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return file(name);
    }
};

// ---- a page with every kind

QImage checker(int w, int h) {
    // Red rises by 20 a column, green falls by 20 a row, and blue alternates between 200 and 30
    // like a checkerboard. Neighbouring pixels therefore differ, and a mirrored, shifted or
    // transposed picture fails a pixel comparison. Past 255 or below 0, qRgb keeps only the low
    // eight bits.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(20 * x, 255 - 20 * y, (x + y) % 2 ? 200 : 30));
    return image;
}

// QRect's right() and bottom() are inclusive. QRect(QPoint(200, 700), QPoint(1400, 1500))
// therefore passes 200, 700, 1400, 1500: exactly the two given corners.
DrawObject& box(DrawModel& m, draw::Kind kind, QRect r) {
    return m.add(kind, r.left(), r.top(), r.right(), r.bottom());
}

// Letter, landscape: every kind, three texts (one turned), a pattern fill, a bitmap, a turned
// rectangle, a group, and a deleted object that no file shows.
void samplePage(DrawModel& m) {
    // The page and the coordinate extents are equal, so one drawing unit is one sheet unit. The
    // round trip checks all four values again.
    m.setPageWidth(6600);
    m.setPageHeight(5100);
    m.setUnitsWidth(6600);
    m.setUnitsHeight(5100);
    // A dashed, wide, coloured line exercises every pen field a line carries.
    DrawObject& line = m.add(draw::Line, 100, 100, 1100, 600);
    line.style.lineColor = colour(255, 0, 0);
    line.style.lineWidth = 8;
    line.style.lineStyle = draw::Dash;
    // The picture fill uses an 8 by 8 checker; the round trip compares its pixels and its
    // dotsPerMeterX.
    DrawObject& patterned = box(m, draw::Rectangle, QRect(QPoint(200, 700), QPoint(1400, 1500)));
    patterned.style.fill = FillMode::Picture;
    patterned.style.fillPicture = checker(8, 8);
    patterned.style.lineColor = colour(0, 0, 255);
    patterned.style.lineWidth = 4;
    DrawObject& round = box(m, draw::RoundRect, QRect(QPoint(1600, 700), QPoint(2800, 1500)));
    round.style.fillColor = colour(255, 255, 0);
    DrawObject& ellipse = box(m, draw::Ellipse, QRect(QPoint(3000, 700), QPoint(4200, 1500)));
    ellipse.style.fill = FillMode::None;
    ellipse.style.lineColor = colour(0, 160, 0);
    ellipse.style.lineWidth = 12;
    // The frame given to add is all zeros; the shape comes from the points set by setVertices.
    DrawObject& polyline = m.add(draw::Polyline, 0, 0, 0, 0);
    m.setVertices(polyline, {QPoint(100, 2000), QPoint(600, 2400), QPoint(1100, 2000), QPoint(1600, 2400)});
    polyline.style.lineColor = colour(10, 20, 30);
    polyline.style.lineStyle = draw::Dot;
    DrawObject& polygon = m.add(draw::Polygon, 0, 0, 0, 0);
    m.setVertices(polygon, {QPoint(2000, 2000), QPoint(2600, 2000), QPoint(2300, 2500)});
    polygon.style.fillColor = colour(200, 100, 50);
    // This polygon has no pen, so the round trip skips its line width.
    polygon.style.lineStyle = draw::NoLine;
    DrawObject& left = m.add(draw::Text, 300, 3000, 300, 3000);
    left.text = QStringLiteral("Left text");
    // A negative height here and a positive one on the right text: the round trip compares
    // textHeight to within 1, so each sign must survive the file.
    left.style.textHeight = -100;
    left.style.textBold = true;
    left.style.textColor = colour(0, 0, 128);
    DrawObject& turned = m.add(draw::Text, 2000, 3000, 2000, 3000);
    turned.text = QStringLiteral("Turned");
    // The foreign WMF test below reads a centred baseline alignment back as textAlign 1.
    turned.style.textAlign = 1;
    turned.style.textAngle = 30;
    turned.style.textHeight = -150;
    turned.style.textItalic = true;
    turned.style.fontName = QStringLiteral("Times New Roman");
    DrawObject& right = m.add(draw::Text, 4000, 3000, 4000, 3000);
    right.text = QStringLiteral("Right");
    right.style.textAlign = 2;
    right.style.textHeight = 120; // a cell height
    right.style.textUnderline = true;
    // The picture is set before the Bitmap is added; the round trip expects the added object's
    // picture to equal it.
    m.nextPicture = checker(12, 9);
    box(m, draw::Bitmap, QRect(QPoint(4500, 2000), QPoint(5700, 2900)));
    // WMF gives this turned rectangle back as a four-corner polygon, while EMF keeps its angle, as
    // the turnsShapes field of Format records.
    DrawObject& turnedBox = box(m, draw::Rectangle, QRect(QPoint(4500, 3500), QPoint(5700, 4300)));
    turnedBox.angle = 30;
    turnedBox.style.fillColor = colour(90, 90, 250);
    // Both shapes are selected and grouped; the files are expected to bring them back with group
    // 0.
    DrawObject& a = box(m, draw::Rectangle, QRect(QPoint(300, 4000), QPoint(900, 4600)));
    DrawObject& b = box(m, draw::Ellipse, QRect(QPoint(1000, 4000), QPoint(1600, 4600)));
    a.selected = b.selected = true;
    m.groupSelected();
    m.clearSelection();
    // This object is added last, so every other object keeps the same index in the model read
    // back, which the round trip relies on when pairing m.at(i) with back.at(i).
    DrawObject& gone = box(m, draw::Rectangle, QRect(QPoint(-1000, -1000), QPoint(-1000, -1000)));
    gone.setTag(draw::tags::Change, draw::tags::Yes);
}

// The message names which comparison failed, because one object makes several of these calls.
void expectNear(const QPointF& got, const QPointF& want, double tol, const char* what) {
    EXPECT_NEAR(got.x(), want.x(), tol) << what;
    EXPECT_NEAR(got.y(), want.y(), tol) << what;
}

// Frames may differ by one unit on each corner to allow for rounding through the file's integer
// coordinates.
void expectFrame(const DrawObject& got, const DrawObject& want) {
    const QRectF g = got.frameRect(), w = want.frameRect();
    expectNear(g.topLeft(), w.topLeft(), 1, "frame corner");
    expectNear(g.bottomRight(), w.bottomRight(), 1, "frame corner");
}

// Alpha is masked off, so only the colour channels are compared. ASSERT stops at the first
// differing pixel, so a wrong picture gives one message rather than one per pixel.
void expectSamePixels(const QImage& got, const QImage& want) {
    ASSERT_EQ(got.size(), want.size());
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x)
            ASSERT_EQ(got.pixel(x, y) & 0xFFFFFF, want.pixel(x, y) & 0xFFFFFF) << x << "," << y;
}

// Binds one format's writer and reader, so each TEST_P below runs once against WMF and once
// against EMF.
struct Format {
    const char* name;
    void (*write)(const DrawModel&, const QString&);
    void (*read)(const QString&, DrawModel&);
    bool turnsShapes; // EMF turns frames by a world transform; WMF writes them as polygons
};

// Lets gtest print a parameter by its name in failure messages instead of as raw bytes.
void PrintTo(const Format& f, std::ostream* os) {
    *os << f.name;
}

const Format Wmf{"wmf", draw::writeWmf, draw::readWmf, false};
const Format Emf{"emf", draw::writeEmf, draw::readEmf, true};

struct RoundTrip : MetafileFiles, ::testing::WithParamInterface<Format> {
    // Writes to page.wmf or page.emf in the fixture's directory and reads that same file back into
    // back. The model read into is separate from the one written.
    void roundTrip(const DrawModel& m, DrawModel& back) {
        const QString path = file(QStringLiteral("page.") + GetParam().name);
        GetParam().write(m, path);
        GetParam().read(path, back);
    }
};

TEST_P(RoundTrip, APageComesBackWithItsKindsFramesStylesAndTexts) {
    DrawModel m;
    samplePage(m);
    DrawModel back;
    roundTrip(m, back);
    EXPECT_EQ(back.pageWidth(), 6600);
    EXPECT_EQ(back.pageHeight(), 5100);
    EXPECT_EQ(back.unitsWidth(), 6600);
    EXPECT_EQ(back.unitsHeight(), 5100);
    // The sample page adds one object with the Change tag set to Yes, and that object is the one
    // left out.
    ASSERT_EQ(back.count(), m.count() - 1) << "the deleted object stays out";
    for (int i = 0; i < back.count(); ++i) {
        const DrawObject& want = m.at(i);
        const DrawObject& got = back.at(i);
        SCOPED_TRACE(QStringLiteral("object %1 (%2)").arg(i).arg(draw::kindName(want.kind)).toStdString());
        // Objects read back are numbered from 1 in file order.
        EXPECT_EQ(got.id, i + 1);
        EXPECT_EQ(got.group, 0) << "metafiles hold no groups";
        // For WMF, a turned shape comes back as a Polygon. Its four placed vertices must lie
        // within one unit of the frame's corners turned by objectTransform, in the same order.
        if (want.angle != 0 && !GetParam().turnsShapes) {
            // The turned rectangle as the polygon of its turned corners.
            ASSERT_EQ(got.kind, draw::Polygon);
            // QPolygonF built from a QRectF holds five points, closing back on the first. Only the
            // first four are compared.
            const QPolygonF corners = draw::objectTransform(want).map(QPolygonF(want.frameRect()));
            const QVector<QPointF> placed = got.placedVertices();
            ASSERT_EQ(placed.size(), 4);
            for (int k = 0; k < 4; ++k)
                expectNear(placed[k], corners[k], 1, "turned corner");
            EXPECT_EQ(got.style.fillColor, want.style.fillColor);
            continue;
        }
        // Every other object must keep its kind and, to within 0.01 degree, its angle.
        ASSERT_EQ(got.kind, want.kind);
        EXPECT_NEAR(got.angle, want.angle, 0.01);
        switch (want.kind) {
        case draw::Line:
            // Line ends are compared exactly: at these page units the written coordinates are
            // whole numbers.
            EXPECT_EQ(QPoint(got.x1, got.y1), QPoint(want.x1, want.y1));
            EXPECT_EQ(QPoint(got.x2, got.y2), QPoint(want.x2, want.y2));
            break;
        case draw::Polyline:
        case draw::Polygon: {
            const QVector<QPointF> g = got.placedVertices(), w = want.placedVertices();
            ASSERT_EQ(g.size(), w.size());
            for (qsizetype k = 0; k < w.size(); ++k)
                expectNear(g[k], w[k], 1, "vertex");
            break;
        }
        // A text anchor may move by one unit; every font and colour field must match.
        case draw::Text:
            expectNear(QPointF(got.x1, got.y1), QPointF(want.x1, want.y1), 1, "anchor");
            EXPECT_EQ(got.text, want.text);
            EXPECT_EQ(got.style.textAlign, want.style.textAlign);
            EXPECT_NEAR(got.style.textAngle, want.style.textAngle, 0.1);
            EXPECT_NEAR(got.style.textHeight, want.style.textHeight, 1);
            EXPECT_EQ(got.style.fontName, want.style.fontName);
            EXPECT_EQ(got.style.textBold, want.style.textBold);
            EXPECT_EQ(got.style.textItalic, want.style.textItalic);
            EXPECT_EQ(got.style.textUnderline, want.style.textUnderline);
            EXPECT_EQ(got.style.textColor, want.style.textColor);
            break;
        case draw::Bitmap:
            expectFrame(got, want);
            expectSamePixels(got.picture, want.picture);
            break;
        // Remaining kinds are framed shapes. The fill colour is compared only for a solid fill,
        // and the pixels and resolution only for a picture fill.
        default:
            expectFrame(got, want);
            EXPECT_EQ(got.style.fill, want.style.fill);
            if (want.style.fill == FillMode::Solid) EXPECT_EQ(got.style.fillColor, want.style.fillColor);
            if (want.style.fill == FillMode::Picture) {
                expectSamePixels(got.style.fillPicture, want.style.fillPicture);
                EXPECT_EQ(got.style.fillPicture.dotsPerMeterX(), want.style.fillPicture.dotsPerMeterX());
            }
            break;
        }
        // Texts and bitmaps carry no pen. A shape with NoLine has no width worth keeping, so the
        // width is compared only when a line is drawn.
        if (want.kind != draw::Text && want.kind != draw::Bitmap) {
            EXPECT_EQ(got.style.lineColor, want.style.lineColor);
            EXPECT_EQ(got.style.lineStyle, want.style.lineStyle);
            if (want.style.lineStyle != draw::NoLine) EXPECT_EQ(got.style.lineWidth, want.style.lineWidth);
        }
    }
}

// The coordinates span twice the sheet, starting at (-200, 100), so a point maps to ((x + 200) /
// 2, (y - 100) / 2). The rectangle (-200, 100) to (1800, 2100) becomes (0, 0) to (1000, 1000). The
// text at (7000, 5000) becomes (3600, 2450), and its height -200 becomes -100.
TEST_P(RoundTrip, TheSheetAndAnExtentOtherThanTheSheet) {
    // A4 landscape, with coordinates at twice the sheet's units: objects come back on the sheet.
    DrawModel m;
    m.setPageWidth(7016);
    m.setPageHeight(4961);
    m.setUnitsLeft(-200);
    m.setUnitsTop(100);
    m.setUnitsWidth(14032);
    m.setUnitsHeight(9922);
    box(m, draw::Rectangle, QRect(QPoint(-200, 100), QPoint(1800, 2100)));
    DrawObject& t = m.add(draw::Text, 7000, 5000, 7000, 5000);
    t.text = QStringLiteral("x");
    t.style.textHeight = -200;
    DrawModel back;
    roundTrip(m, back);
    EXPECT_EQ(back.pageWidth(), 7016);
    EXPECT_EQ(back.pageHeight(), 4961);
    ASSERT_EQ(back.count(), 2);
    EXPECT_EQ(back.at(0).frameRect(), QRectF(0, 0, 1000, 1000));
    EXPECT_NEAR(back.at(1).x1, 3600, 1);
    EXPECT_NEAR(back.at(1).y1, 2450, 1);
    EXPECT_NEAR(back.at(1).style.textHeight, -100, 1);
}

// The only text has height 0, so nothing comes back. The sheet size is still written and read.
TEST_P(RoundTrip, AnEmptyPageAndTextsTheRendererWouldNotShow) {
    DrawModel m;
    m.setPageWidth(600);
    m.setPageHeight(300);
    DrawObject& none = m.add(draw::Text, 10, 10, 10, 10);
    none.text = QStringLiteral("no height");
    none.style.textHeight = 0;
    DrawModel back;
    roundTrip(m, back);
    EXPECT_EQ(back.count(), 0);
    EXPECT_EQ(back.pageWidth(), 600);
    EXPECT_EQ(back.pageHeight(), 300);
}

// Cutting two bytes leaves the last record shorter than its stated size; errorOf must report 321
// for both formats.
TEST_P(RoundTrip, AFileShortOfItsLastTwoBytesRaises321) {
    DrawModel m, back;
    samplePage(m);
    const QString path = file(QStringLiteral("page.") + GetParam().name);
    GetParam().write(m, path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString cut = writeFile(QStringLiteral("cut.") + GetParam().name, f.readAll().chopped(2));
    EXPECT_EQ(errorOf([&] { GetParam().read(cut, back); }), 321);
}

// EMF keeps the angle, the frame and the pixels. WMF gives back an upright picture over the box
// the turned frame covers, whose corner outside the turned picture is white.
TEST_P(RoundTrip, ATurnedBitmapTurnsByTheWorldTransformOrAsTurnedPixels) {
    DrawModel m;
    m.setPageWidth(3000);
    m.setPageHeight(1800);
    m.setUnitsWidth(3000);
    m.setUnitsHeight(1800);
    m.nextPicture = checker(40, 20);
    DrawObject& o = box(m, draw::Bitmap, QRect(QPoint(600, 600), QPoint(1800, 1200)));
    o.angle = 30;
    DrawModel back;
    roundTrip(m, back);
    ASSERT_EQ(back.count(), 1);
    const DrawObject& got = back.at(0);
    ASSERT_EQ(got.kind, draw::Bitmap);
    if (GetParam().turnsShapes) {
        EXPECT_NEAR(got.angle, 30, 0.01);
        expectFrame(got, o);
        expectSamePixels(got.picture, o.picture);
    } else {
        // Upright pixels over the box the turned picture covers, white in its corners.
        EXPECT_EQ(got.angle, 0);
        // mapRect gives the upright bounding box of the turned frame, which is the box the WMF
        // picture is expected to fill.
        const QRectF covered = draw::objectTransform(o).mapRect(o.frameRect());
        expectNear(got.frameRect().topLeft(), covered.topLeft(), 1, "covered box");
        expectNear(got.frameRect().bottomRight(), covered.bottomRight(), 1, "covered box");
        EXPECT_EQ(got.picture.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    }
}

// A width of 36000 is beyond the 32767 a signed 16-bit coordinate holds. A tolerance of 2 units
// allows for rounding when the coordinates are brought into range and back.
TEST_P(RoundTrip, ASheetBeyondSixteenBitsAt600AnInchStillComesBack) {
    DrawModel m;
    m.setPageWidth(36000); // 60 inches
    m.setPageHeight(1200);
    m.setUnitsWidth(36000);
    m.setUnitsHeight(1200);
    box(m, draw::Rectangle, QRect(QPoint(30000, 100), QPoint(35000, 1100)));
    DrawModel back;
    roundTrip(m, back);
    EXPECT_NEAR(back.pageWidth(), 36000, 2);
    EXPECT_NEAR(back.pageHeight(), 1200, 2);
    ASSERT_EQ(back.count(), 1);
    EXPECT_NEAR(back.at(0).x1, 30000, 2);
    EXPECT_NEAR(back.at(0).x2, 35000, 2);
}

// The name generator gives the test names the suffixes wmf and emf instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Metafiles, RoundTrip, ::testing::Values(Wmf, Emf),
                         [](const ::testing::TestParamInfo<Format>& info) { return std::string(info.param.name); });

// ---- what our files say of themselves

TEST_F(MetafileFiles, OurWmfIsPlaceableAt600UnitsAnInchWithTheSheetAsItsBox) {
    // The test reads fields at fixed offsets of the written file: right and bottom at 10 and 12,
    // units an inch at 14, a checksum at 20, and the size of the standard header's content at 28.
    DrawModel m;
    m.setPageWidth(6600);
    m.setPageHeight(5100);
    draw::writeWmf(m, file("sheet.wmf"));
    QFile f(file("sheet.wmf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    const uchar* d = reinterpret_cast<const uchar*>(b.constData());
    EXPECT_EQ(qFromLittleEndian<quint32>(d), 0x9AC6CDD7u);
    EXPECT_EQ(qFromLittleEndian<qint16>(d + 10), 6600); // right
    EXPECT_EQ(qFromLittleEndian<qint16>(d + 12), 5100); // bottom
    EXPECT_EQ(qFromLittleEndian<quint16>(d + 14), 600);  // units an inch
    // The checksum is the XOR of the ten 16-bit words in bytes 0 to 19, the same sum placeable()
    // below writes.
    quint16 sum = 0;
    for (int i = 0; i < 20; i += 2)
        sum ^= qFromLittleEndian<quint16>(d + i);
    EXPECT_EQ(qFromLittleEndian<quint16>(d + 20), sum);
    // The first 22 bytes are the placeable header. The size stored at 28 counts words of
    // everything after it, so twice that size is the remaining byte count.
    EXPECT_EQ(qFromLittleEndian<quint32>(d + 28) * 2, quint32(b.size() - 22)) << "size in words";
}

// 6600 by 5100 pixels at 600 an inch is 11 by 8.5 inches. The frame is inclusive, so 279.4 mm is
// 27940 hundredths and is stored as 27939. The millimetre size 279 is the 279.4 truncated, and the
// micrometre fields keep the full 279400.
TEST_F(MetafileFiles, OurEmfHasASixHundredDpiDeviceAndItsFrameInHundredthsOfAMillimetre) {
    DrawModel m;
    m.setPageWidth(6600); // 11 by 8.5 inches: 279.4 by 215.9 mm
    m.setPageHeight(5100);
    draw::writeEmf(m, file("sheet.emf"));
    QFile f(file("sheet.emf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    const uchar* d = reinterpret_cast<const uchar*>(b.constData());
    auto i32 = [&](int at) { return qFromLittleEndian<qint32>(d + at); };
    EXPECT_EQ(i32(16), 6599); // bounds, inclusive device pixels
    EXPECT_EQ(i32(20), 5099);
    EXPECT_EQ(i32(32), 27939); // frame, inclusive hundredths of a millimetre
    EXPECT_EQ(i32(36), 21589);
    EXPECT_EQ(qFromLittleEndian<quint32>(d + 40), 0x464D4520u);
    // The header's total-size field must equal the whole file's length.
    EXPECT_EQ(qFromLittleEndian<quint32>(d + 48), quint32(b.size()));
    EXPECT_EQ(i32(72), 6600); // device pixels
    EXPECT_EQ(i32(80), 279);  // millimetres
    EXPECT_EQ(i32(100), 279400); // micrometres
    EXPECT_EQ(i32(104), 215900);
}

// ---- files of other programs

QByteArray placeable(int left, int top, int right, int bottom, int inch) {
    // Writes the fields in the order test 386 reads them: bounds, units an inch, four zero bytes,
    // then the XOR of the ten words already written.
    Bytes p;
    p.u32(0x9AC6CDD7).u16(0).u16(left).u16(top).u16(right).u16(bottom).u16(inch).u32(0);
    quint16 sum = 0;
    for (int i = 0; i < 20; i += 2)
        sum ^= qFromLittleEndian<quint16>(p.b.constData() + i);
    p.u16(sum);
    return p.b;
}

QByteArray wmfFile(const QByteArray& records) {
    Bytes h;
    // The header is 18 bytes, which is 9 words. Its size field is 9 plus the records' words; the
    // records are whole words because wmf() pads them.
    h.u16(1).u16(9).u16(0x0300).u32(quint32(9 + records.size() / 2)).u16(4).u32(64).u16(0);
    return h.b + records;
}

// The distance from the middle of a line to its baseline, as the renderer lays text out.
double baselineOffset(const QString& face, bool bold, double em) {
    QFont font(face);
    font.setPixelSize(256);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF fm(font);
    return (fm.ascent() - fm.descent()) / 2 * em / 256;
}

// The window is 2880 by 1440 logical units at 1440 an inch, which is 2 by 1 inches: 1200 by 600
// drawing units. One logical unit is 5/12 of a drawing unit, so the 48-wide pen becomes 20 wide
// and the 1440 by 720 rectangle becomes 600 by 300.
TEST_F(MetafileFiles, AWmfWithPlaceableHeaderPensBrushesPolyPolygonsSavedStatesAndText) {
    // Two inches by one at 1440 units an inch: the sheet is 1200 by 600 drawing units.
    Bytes face;
    face.raw("Times New Roman").u8(0);
    QByteArray r;
    r += wmf(0x0103, {8});                           // anisotropic mapping
    r += wmf(0x020B, {0, 0});                        // window origin y, x
    r += wmf(0x020C, {1440, 2880});                  // window extent y, x
    r += wmf(0x02FA, {0, 48, 0, 0x00FF, 0x0000});    // pen: solid, 48 wide, red -> slot 0
    r += wmf(0x02FC, {0, 0x0000, 0x00FF, 0});        // brush: solid blue -> slot 1
    // Selects the pen in slot 0, then the brush in slot 1, before the rectangle is drawn.
    r += wmf(0x012D, {0});
    r += wmf(0x012D, {1});
    r += wmf(0x0626, {15, 4}, "note");               // a comment escape
    r += wmf(0x041B, {720, 1440, 0, 0});             // rectangle bottom, right, top, left
    r += wmf(0x001E, {});                            // save
    r += wmf(0x02FA, {5, 0, 0, 0, 0});               // no pen -> slot 2
    r += wmf(0x012D, {2});
    // The parameters are two rings, with counts 3 and 4, then x, y pairs. At 5/12, (1440, 0),
    // (2880, 0), (2880, 720) become the triangle; the four-point ring becomes m.at(2), (0, 300) to
    // (200, 500). Each ring is its own object.
    r += wmf(0x0538, {2, 3, 4, 1440, 0, 2880, 0, 2880, 720, 0, 720, 480, 720, 480, 1200, 0, 1200});
    r += wmf(0x0127, {0xFFFF});                      // restore the last save: the red pen
    // Frees slot 2, so the font created next takes slot 2, as its comment says.
    r += wmf(0x01F0, {2});
    r += wmf(0x0418, {1440, 2880, 720, 1440});       // ellipse
    r += wmf(0x0209, {0xA000, 0x0000});              // text colour RGB(0, 160, 0)
    r += wmf(0x012E, {24 | 6});                      // baseline, centred
    // 0xFF10 is -240 as a signed word, which is -100 at 5/12. Escapement 900 is in tenths of a
    // degree, giving the angle 90, and weight 700 reads as bold.
    r += wmf(0x02FB, {0xFF10, 0, 900, 900, 700, 0, 0, 0, 0}, face.b); // -240 high, turned 90, bold -> slot 2
    r += wmf(0x012D, {2});
    Bytes textOut; // length, the characters, then the point y, x
    // "Hi" has an even length, so no padding byte comes between it and the point. The point (720,
    // 1080) becomes (300, 450).
    textOut.u16(2).raw("Hi").u16(1080).u16(720);
    r += wmf(0x0521, {}, textOut.b);
    // The unknown record is skipped, so exactly five objects come from the file.
    r += wmf(0x0999, {1, 2, 3});                     // a record nobody knows
    // Function 0 ends the records. Without it, reading fails, as ForeignDamage shows.
    r += wmf(0x0000, {});
    const QString path = writeFile("foreign.wmf", placeable(0, 0, 2880, 1440, 1440) + wmfFile(r));

    DrawModel m;
    draw::readWmf(path, m);
    EXPECT_EQ(m.pageWidth(), 1200);
    EXPECT_EQ(m.pageHeight(), 600);
    ASSERT_EQ(m.count(), 5);
    const DrawObject& rect = m.at(0);
    EXPECT_EQ(rect.kind, draw::Rectangle);
    EXPECT_EQ(rect.frameRect(), QRectF(0, 0, 600, 300));
    EXPECT_EQ(rect.style.lineColor, colour(255, 0, 0));
    EXPECT_EQ(rect.style.lineWidth, 20);
    EXPECT_EQ(rect.style.fillColor, colour(0, 0, 255));
    const DrawObject& triangle = m.at(1);
    EXPECT_EQ(triangle.kind, draw::Polygon);
    EXPECT_EQ(triangle.style.lineStyle, draw::NoLine);
    EXPECT_EQ(triangle.vertices, (QVector<QPoint>{{600, 0}, {1200, 0}, {1200, 300}}));
    EXPECT_EQ(m.at(2).vertices, (QVector<QPoint>{{0, 300}, {200, 300}, {200, 500}, {0, 500}}));
    const DrawObject& ellipse = m.at(3);
    EXPECT_EQ(ellipse.kind, draw::Ellipse);
    EXPECT_EQ(ellipse.frameRect(), QRectF(600, 300, 600, 300));
    EXPECT_EQ(ellipse.style.lineColor, colour(255, 0, 0)) << "the saved pen is back";
    EXPECT_EQ(ellipse.style.lineStyle, draw::Solid);
    const DrawObject& text = m.at(4);
    EXPECT_EQ(text.kind, draw::Text);
    EXPECT_EQ(text.text, QStringLiteral("Hi"));
    EXPECT_EQ(text.style.fontName, QStringLiteral("Times New Roman"));
    EXPECT_DOUBLE_EQ(text.style.textHeight, -100);
    EXPECT_DOUBLE_EQ(text.style.textAngle, 90);
    EXPECT_TRUE(text.style.textBold);
    EXPECT_EQ(text.style.textAlign, 1);
    EXPECT_EQ(text.style.textColor, colour(0, 160, 0));
    // The baseline runs up through (300, 450); the middle of the line lies to its left.
    EXPECT_NEAR(text.x1, 300 - baselineOffset("Times New Roman", true, 100), 1);
    EXPECT_EQ(text.y1, 450);
}

// With no placeable header, 1440 units an inch is assumed, so the 2880 by 1440 window is again
// 1200 by 600.
TEST_F(MetafileFiles, AWmfWithoutPlaceableHeaderIs1440UnitsAnInchFramedByItsWindow) {
    QByteArray r;
    r += wmf(0x0103, {8});
    r += wmf(0x020B, {100, 100});     // window origin
    r += wmf(0x020C, {1440, 2880});   // two inches by one
    r += wmf(0x0214, {100, 100});     // move to y, x
    // The origin is at (100, 100), so (2980, 1540) maps to (1200, 600), and the line runs over the
    // whole sheet.
    r += wmf(0x0213, {1540, 2980});   // line to
    r += wmf(0x001E, {});
    r += wmf(0x020B, {0, 0});
    r += wmf(0x0214, {0, 0});
    r += wmf(0x0127, {1});            // back to the first save: origin and pen position
    // The restore brings back origin (100, 100) and the pen position (2980, 1540) from the first
    // save. The line therefore starts at (1200, 600) and (2980, 100) maps to (1200, 0).
    r += wmf(0x0213, {100, 2980});
    r += wmf(0x0000, {});
    DrawModel m;
    draw::readWmf(writeFile("plain.wmf", wmfFile(r)), m);
    EXPECT_EQ(m.pageWidth(), 1200);
    EXPECT_EQ(m.pageHeight(), 600);
    ASSERT_EQ(m.count(), 2);
    EXPECT_EQ(m.at(0).kind, draw::Line);
    EXPECT_EQ(QRect(QPoint(m.at(0).x1, m.at(0).y1), QPoint(m.at(0).x2, m.at(0).y2)), QRect(QPoint(0, 0), QPoint(1200, 600)));
    EXPECT_EQ(QRect(QPoint(m.at(1).x1, m.at(1).y1), QPoint(m.at(1).x2, m.at(1).y2)), QRect(QPoint(1200, 600), QPoint(1200, 0)));
    EXPECT_EQ(m.at(0).style.lineWidth, 0) << "the default pen is a hairline";
    EXPECT_EQ(m.at(0).style.lineColor, draw::Black);
}

// The 88-byte header without extensions, followed by a description when one is given (UTF-16).
QByteArray emfHeader(int boundsRight, int boundsBottom, int frameRight, int frameBottom, int deviceW, int deviceH,
                     int mmW, int mmH, quint32 bytes, quint32 records, const QString& description = {}) {
    // The description is written as UTF-16 code units. Both the header record's size and the
    // file's total size grow by its length, and its offset is 88, directly after the fixed header.
    // With no description, the count and offset are 0.
    Bytes text;
    for (QChar c : description)
        text.u16(c.unicode());
    Bytes h;
    // The bounds and frame each start at (0, 0); only their right and bottom edges vary.
    h.u32(1).u32(quint32(88 + text.b.size())).u32(0).u32(0).u32(boundsRight).u32(boundsBottom);
    h.u32(0).u32(0).u32(frameRight).u32(frameBottom);
    h.u32(0x464D4520).u32(0x10000).u32(quint32(bytes + text.b.size())).u32(records).u16(4).u16(0);
    h.u32(quint32(description.size())).u32(description.isEmpty() ? 0 : 88).u32(0);
    h.u32(deviceW).u32(deviceH).u32(mmW).u32(mmH);
    return h.b + text.b;
}

// The frame is 2539 by 1269 inclusive hundredths of a millimetre, which is 25.4 by 12.7 mm. The
// device is 960 pixels over 254 mm, which is 96 an inch. A pixel is 600 / 96 = 6.25 drawing units,
// and a logical unit is 96 / 200 = 0.48 pixel, so 0.48 × 6.25 = 3 units.
TEST_F(MetafileFiles, AnEmfWith16BitRecordsACommentSavedStatesStockObjectsAndMapping) {
    // A 96 dpi reference device; the frame is one inch by a half: 600 by 300 drawing units. The
    // window of 200 by 100 maps onto 96 by 48 pixels: one logical unit is three drawing units.
    QByteArray r;
    r += emf(70, {8}, "whatever");                                     // a comment
    r += emf(17, {8});                                                 // anisotropic
    r += emf(9, {200, 100});                                           // window extent
    r += emf(11, {96, 48});                                            // viewport extent
    // At 3 units a logical unit, (100, 50) becomes (300, 150), the polyline's last vertex.
    r += emf(87, {0, 0, 0, 0, 3}, points16({{0, 0}, {100, 0}, {100, 50}}));   // polyline16
    r += emf(39, {1, 0, 0x00A000, 0});                                 // solid green brush, handle 1
    r += emf(37, {1});
    r += emf(33, {});                                                  // save
    // The stock null brush gives the next polygon FillMode::None.
    r += emf(37, {0x80000005});                                        // the stock null brush
    r += emf(86, {0, 0, 0, 0, 3}, points16({{0, 0}, {50, 0}, {0, 50}}));      // polygon16, unfilled
    r += emf(34, {-1});                                                // restore: green again
    r += emf(86, {0, 0, 0, 0, 3}, points16({{100, 50}, {200, 50}, {200, 100}}));
    // The Bezier starts at (0, 100) and passes controls (0, 50) and (50, 50) to end at (50, 0).
    // Halfway, it is at x = 0.375 × 50 + 0.125 × 50 = 25 and y = 0.125 × 100 + 0.375 × 50 + 0.375
    // × 50 = 50, which is (75, 150) in drawing units.
    r += emf(85, {0, 0, 0, 0, 4}, points16({{0, 100}, {0, 50}, {50, 50}, {50, 0}})); // one Bezier piece
    // The unknown record is skipped and adds no object.
    r += emf(0x4321, {1, 2});                                          // unknown
    r += emf(14, {0, 16, 20});
    // A description inside the header record, where a longer header would hold its extensions.
    const QByteArray header = emfHeader(95, 47, 2539, 1269, 960, 480, 254, 127, quint32(88 + r.size()), 15,
                                        QStringLiteral("Some program\0A drawing\0\0"));
    DrawModel m;
    draw::readEmf(writeFile("foreign.emf", header + r), m);
    EXPECT_EQ(m.pageWidth(), 600);
    EXPECT_EQ(m.pageHeight(), 300);
    ASSERT_EQ(m.count(), 4);
    EXPECT_EQ(m.at(0).kind, draw::Polyline);
    EXPECT_EQ(m.at(0).vertices, (QVector<QPoint>{{0, 0}, {300, 0}, {300, 150}}));
    EXPECT_EQ(m.at(1).kind, draw::Polygon);
    EXPECT_EQ(m.at(1).style.fill, FillMode::None);
    EXPECT_EQ(m.at(1).vertices, (QVector<QPoint>{{0, 0}, {150, 0}, {0, 150}}));
    EXPECT_EQ(m.at(2).style.fill, FillMode::Solid);
    EXPECT_EQ(m.at(2).style.fillColor, colour(0, 160, 0));
    EXPECT_EQ(m.at(2).vertices, (QVector<QPoint>{{300, 150}, {600, 150}, {600, 300}}));
    const DrawObject& curve = m.at(3);
    EXPECT_EQ(curve.kind, draw::Polyline);
    ASSERT_GT(curve.vertices.size(), 4) << "the curve is laid out as a line along it";
    EXPECT_EQ(curve.vertices.first(), QPoint(0, 300));
    EXPECT_EQ(curve.vertices.last(), QPoint(150, 0));
    // A point of the curve halfway: (0.5^3 * 0 + 3 * 0.125 * (0 + 50) + 0.125 * 50, ...) logical.
    EXPECT_EQ(curve.vertices[8], QPoint(qRound(25 * 3.0), qRound(50 * 3.0)));
}

TEST_F(MetafileFiles, AnEmfTurnsShapesByItsWorldTransformAndPlacesTextAtItsReference) {
    // Copies the float's bits into an integer so emf() can write an IEEE single as a 32-bit
    // parameter.
    auto f32 = [](float v) {
        quint32 bits;
        std::memcpy(&bits, &v, 4);
        return qint64(bits);
    };
    const float c = 0, s = 1;
    QByteArray r;
    // A quarter turn counter-clockwise about (300, 150): x' = y - 150 + 300, y' = -x + 300 + 150.
    r += emf(35, {f32(c), f32(-s), f32(s), f32(c), f32(150), f32(450)});
    r += emf(43, {200, 100, 400, 200});                                // rectangle
    r += emf(36, {f32(1), 0, 0, f32(1), 0, 0, 1});                     // identity again
    r += emf(22, {24});                                                // baseline, left
    Bytes text;
    text.u32(0).u32(0).u32(0).u32(0).u32(1).u32(0).u32(0);            // bounds, mode, scales
    // The string offset of 60 counts from the record's start: 8 bytes of type and size plus the 52
    // bytes of fields before the characters.
    text.u32(100).u32(200).u32(2).u32(60).u32(0x100).u32(0);          // reference, 2 chars, no rect
    text.u16('O').u16('K');
    r += emf(84, {}, text.b);
    r += emf(14, {0, 16, 20});
    // One pixel a drawing unit: 600 pixels an inch, frame 1 by 0.5 inch.
    const QByteArray header = emfHeader(599, 299, 2539, 1269, 6000, 3000, 254, 127, quint32(88 + r.size()), 6);
    DrawModel m;
    draw::readEmf(writeFile("turned.emf", header + r), m);
    ASSERT_EQ(m.count(), 2);
    const DrawObject& rect = m.at(0);
    EXPECT_EQ(rect.kind, draw::Rectangle);
    EXPECT_DOUBLE_EQ(rect.angle, 90);
    EXPECT_EQ(rect.frameRect(), QRectF(200, 100, 200, 100));
    const DrawObject& t = m.at(1);
    EXPECT_EQ(t.text, QStringLiteral("OK"));
    EXPECT_EQ(t.x1, 100);
    // With left and baseline alignment, x stays 100. The middle of the line lies above the
    // baseline by the offset for Arial at the style's default height.
    EXPECT_NEAR(t.y1, 200 - baselineOffset("Arial", false, -draw::Style{}.textHeight), 1);
}

// The page is again 600 a pixel an inch, one pixel to a unit. The brush colour 0x0000FF reads as
// red because a Windows colour value keeps red in its low byte.
TEST_F(MetafileFiles, AnEmfPathFillsAndStrokesItsFiguresAndAHatchBrushBecomesAPattern) {
    QByteArray r;
    r += emf(39, {1, 0, 0x0000FF, 0}); // solid red brush
    r += emf(37, {1});
    r += emf(59, {});                  // begin path
    r += emf(27, {0, 0});
    r += emf(54, {100, 0});
    r += emf(54, {100, 100});
    // Closing the first figure makes it a polygon of its three points. The second figure is left
    // open but is also filled, so it too comes back as a polygon.
    r += emf(61, {});                  // close figure
    r += emf(27, {200, 0});
    r += emf(89, {0, 0, 0, 0, 2}, points16({{300, 0}, {300, 100}})); // polyline-to, 16-bit
    r += emf(60, {});                  // end path
    r += emf(63, {});                  // stroke and fill
    r += emf(59, {});
    r += emf(27, {0, 200});
    r += emf(54, {100, 200});
    r += emf(60, {});
    // The third path is only stroked, so it comes back as a polyline.
    r += emf(64, {});                  // stroke
    r += emf(39, {2, 2, 0x00FF00, 4}); // green cross hatch
    r += emf(37, {2});
    r += emf(43, {400, 200, 500, 300});
    r += emf(14, {0, 16, 20});
    const QByteArray header = emfHeader(599, 299, 2539, 1269, 6000, 3000, 254, 127, quint32(88 + r.size()), 21);
    DrawModel m;
    draw::readEmf(writeFile("path.emf", header + r), m);
    ASSERT_EQ(m.count(), 4);
    EXPECT_EQ(m.at(0).kind, draw::Polygon);
    EXPECT_EQ(m.at(0).vertices, (QVector<QPoint>{{0, 0}, {100, 0}, {100, 100}}));
    EXPECT_EQ(m.at(0).style.fillColor, colour(255, 0, 0));
    EXPECT_EQ(m.at(1).kind, draw::Polygon) << "a filled figure closes";
    EXPECT_EQ(m.at(1).vertices, (QVector<QPoint>{{200, 0}, {300, 0}, {300, 100}}));
    EXPECT_EQ(m.at(2).kind, draw::Polyline);
    EXPECT_EQ(m.at(2).vertices, (QVector<QPoint>{{0, 200}, {100, 200}}));
    const DrawObject& hatched = m.at(3);
    EXPECT_EQ(hatched.style.fill, FillMode::Picture);
    // Only three pixels of the 8 by 8 tile are checked: two that take the hatch colour and one
    // that stays white.
    const QImage tile = hatched.style.fillPicture;
    ASSERT_EQ(tile.size(), QSize(8, 8));
    EXPECT_EQ(tile.pixel(0, 3) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(tile.pixel(3, 7) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(tile.pixel(3, 3) & 0xFFFFFF, 0xFFFFFFu);
}

// ---- the records of other programs, in the files tests/data/drawings/mkmeta.py writes

// What the drawing holds of one object: kind, frame or points (a line's count, first, ninth and last
// vertex), pen colour and width, fill, text, a picture's angle and pixels (ARGB).
QString summary(const DrawObject& o) {
    // Text lines return early, so they never get the pen or fill fields. A text's angle and font
    // appear only when they differ from the defaults.
    auto pt = [](const QPoint& p) { return QStringLiteral("%1,%2").arg(p.x()).arg(p.y()); };
    const QRect f(QPoint(o.x1, o.y1), QPoint(o.x2, o.y2));
    QStringList s{draw::kindName(o.kind)};
    if (o.kind == draw::Polyline || o.kind == draw::Polygon) {
        const QVector<QPoint>& v = o.vertices;
        // Polylines and polygons show their count, first point, ninth point (or "-" below nine
        // points) and last point, which is enough to tell an arc's sampling apart.
        s << QString::number(v.size()) << pt(v.first()) << (v.size() > 8 ? pt(v[8]) : "-") << pt(v.last());
    } else if (o.kind == draw::Text) {
        QString t = QStringLiteral("text %1 %2 color=%3").arg(pt(f.topLeft()), o.text).arg(o.style.textColor);
        if (o.style.textAngle != 0) t += QStringLiteral(" angle=%1").arg(o.style.textAngle);
        if (o.style.fontName != draw::Style{}.fontName) t += " font=" + o.style.fontName;
        return t;
    } else {
        s << pt(f.topLeft()) + "," + pt(f.bottomRight());
    }
    if (o.kind == draw::Bitmap) {
        s << QStringLiteral("angle=%1").arg(o.angle);
        for (int y = 0; y < o.picture.height(); ++y)
            for (int x = 0; x < o.picture.width(); ++x)
                s << QString::number(o.picture.pixelColor(x, y).rgba(), 16);
        return s.join(' ');
    }
    // The width appears only when it is not zero, and the fill only for kinds that can be filled.
    s << (o.style.lineStyle == draw::NoLine ? "line=none" : QStringLiteral("line=%1").arg(o.style.lineColor));
    if (o.style.lineWidth) s << QStringLiteral("w=%1").arg(o.style.lineWidth);
    if (o.kind != draw::Line && o.kind != draw::Polyline)
        s << (o.style.fill == FillMode::None ? "fill=none" : QStringLiteral("fill=%1").arg(o.style.fillColor));
    // Each ring start and a winding fill rule are listed, so a shape with holes is told apart from
    // separate shapes.
    for (int start : o.ringStarts)
        s << QStringLiteral("ring@%1").arg(start);
    if (o.fillRule == draw::FillRule::Winding) s << "winding";
    return s.join(' ');
}

TEST(ForeignRecords, EachRecordKindAsTheDrawingHoldsIt) {
    // Ten drawing units a logical unit. Arcs have a point every 64th of a turn: the ninth point of an
    // arc from east (100 from its centre) is 45 degrees on, (+71, -71) counter-clockwise, (+71, +71)
    // clockwise; of the arc-to after its line 39.375 degrees on, (+77, -63). Gradient bands take the colour at their middle: blue 64 in four bands is
    // 8, 24, 40, 56 (times 65536), green 32 in two is 8 and 24 (times 256); a triangle of red 32 at one
    // corner in four takes red 32 times 1/6, 1/3, 2/3 and 1/6 at its pieces' middles. A text is
    // anchored half Arial's cell (1.117 em of 83.3) below its reference at the top.
    const struct { const char* file; QStringList objects; } files[] = {
        {"arcs.wmf", {"polyline 17 300,200 271,129 200,100 line=255", "polygon 33 500,100 429,129 500,300 line=255 fill=16711680",
                      "polygon 18 900,200 871,129 800,200 line=255 fill=16711680", "rect 50,500,60,510 line=none fill=65280"}},
        {"arcs.emf", {"polyline 49 300,200 271,271 200,100 line=0", "polyline 18 400,500 577,137 500,100 line=0",
                      "line 500,100,500,400 line=0", "polyline 18 700,500 877,137 800,100 line=0", "line 800,100,800,400 line=0",
                      "polygon 18 1200,200 1171,129 1100,200 line=0 fill=16777215", "rect 50,500,60,510 line=none fill=65280"}},
        {"polydraw.emf", {"polygon 3 100,100 - 300,300 line=0 fill=none", "polyline 17 400,100 500,250 600,100 line=0",
                          "polygon 4 700,100 - 700,300 line=none fill=65535"}},
        {"texts.emf", {"text 100,147 Ab color=0", "text 100,247 Cd color=0", "text 600,147 Ef color=0",
                       "text 600,347 Gh color=0", "text 900,347 Ij color=0"}},
        {"blits.wmf", {"bitmap 100,100,120,120 angle=0 ffffffff ff000000 ff000000 ffffffff",
                       "bitmap 300,100,500,200 angle=0 ffff0000 ff00ff00",
                       "bitmap 600,100,620,120 angle=0 ffff0000 ff00ff00 ff0000ff ffffffff"}},
        {"blits.emf", {"bitmap 100,100,300,200 angle=0 ffff0000 80ff0000",
                       "bitmap 400,100,600,300 angle=0 ffff0000 ff00ff00 ff0000ff 0",
                       "bitmap 700,100,720,120 angle=0 ffff0000 0 ff0000ff ffffffff",
                       "bitmap 100,300,300,400 angle=0 ffff0000 ff00ff00 ff0000ff ffffffff",
                       "bitmap 550,350,750,450 angle=90 ffff0000 ff00ff00 ff0000ff ffffffff",
                       "bitmap 900,300,1100,500 angle=0 ffff0000 ff00ff00 ff0000ff ffffffff"}},
        {"gradient.emf", {"polygon 4 100,100 - 100,200 line=none fill=524288", "polygon 4 150,100 - 150,200 line=none fill=1572864",
                          "polygon 4 200,100 - 200,200 line=none fill=2621440", "polygon 4 250,100 - 250,200 line=none fill=3670016",
                          "polygon 4 400,100 - 400,200 line=none fill=2048", "polygon 4 400,200 - 400,300 line=none fill=6144",
                          "polygon 3 700,100 - 800,300 line=none fill=255", "polygon 3 900,300 - 950,400 line=none fill=5",
                          "polygon 3 1000,300 - 950,400 line=none fill=11", "polygon 3 1000,300 - 1050,400 line=none fill=21",
                          "polygon 3 950,400 - 1000,500 line=none fill=5"}},
        {"regions.emf", {"rect 100,100,300,200 line=none fill=65280", "rect 100,200,200,300 line=none fill=65280",
                         "polygon 6 100,100 - 100,300 line=0 w=10 fill=none", "rect 700,100,900,300 line=none fill=255"}},
        {"regions.wmf", {"rect 100,100,300,200 line=none fill=65280", "rect 100,200,200,300 line=none fill=65280",
                         "polygon 6 100,100 - 100,300 line=255 w=10 fill=none", "rect 700,100,900,300 line=none fill=255"}},
        // y up: device y is 600 - 10 y. The frame ring is one shape with its hole; the labels' em is 40,
        // the y label's baseline 13.86 (Arial's ascent less descent, halved) right of its middle.
        {"chart.emf", {"polygon 8 0,600 - 150,50 line=none fill=12632256 ring@4", "rect 300,250,500,520 line=0 fill=16711680",
                       "rect 700,150,900,520 line=0 fill=16711680", "line 150,50,150,520 line=0", "line 150,520,1150,520 line=0",
                       "text 76,300 mg/L color=0 angle=90", "text 650,556 Sample color=0"}},
        {"holes.wmf", {"polygon 8 100,100 - 200,400 line=0 fill=255 ring@4", "polygon 3 600,100 - 700,200 line=0 fill=255",
                       "polygon 8 800,100 - 900,400 line=0 fill=255 ring@4 winding"}},
        {"path.emf", {"polygon 8 100,100 - 200,400 line=0 fill=32768 ring@4"}},
        // Texts from the top: half the cell below, em 60 (Times New Roman's cell 1.107 em).
        {"symbols.emf", {"text 100,133 \u00b5 \u03b1\u03b2\u03c0 color=0 font=Times New Roman",
                         "text 100,335 \u263a\u2714 color=0 font=DejaVu Sans", "text 100,533 \u03a3 color=0 font=Times New Roman"}},
    };
    // The files lie under QMAR_TEST_DATA with the mkmeta- prefix, and the reader is chosen by the
    // name's ending.
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        const QString path = QStringLiteral(QMAR_TEST_DATA "/drawings/mkmeta-") + f.file;
        DrawModel m;
        (path.endsWith("wmf") ? draw::readWmf : draw::readEmf)(path, m);
        QStringList got;
        for (int i = 0; i < m.count(); ++i)
            got << summary(m.at(i));
        // The whole drawing is compared as one string of lines, so a failure shows every object
        // read against every object expected.
        EXPECT_EQ(got.join('\n').toStdString(), f.objects.join('\n').toStdString());
    }
}

TEST_F(MetafileFiles, ForeignDamage) {
    // A WMF that never ends, a record whose size runs past the file, an EMF of the wrong signature.
    DrawModel m;
    // A WMF with only a mapping record and no end record must fail with 321.
    EXPECT_EQ(errorOf([&] { draw::readWmf(writeFile("open.wmf", wmfFile(wmf(0x0103, {8}))), m); }), 321);
    QByteArray longRecord = wmf(0x0418, {1, 2, 3, 4});
    // The size word is raised to 100, which is 200 bytes, far past the end of the file.
    longRecord[0] = char(100);
    EXPECT_EQ(errorOf([&] { draw::readWmf(writeFile("long.wmf", wmfFile(longRecord + wmf(0, {}))), m); }), 321);
    // The record claims 1000 points but carries none.
    QByteArray shortPoints = wmf(0x0325, {1000, 0, 0});
    EXPECT_EQ(errorOf([&] { draw::readWmf(writeFile("points.wmf", wmfFile(shortPoints + wmf(0, {}))), m); }), 321);
    QByteArray eof = emf(14, {0, 16, 20});
    QByteArray header = emfHeader(9, 9, 99, 99, 96, 96, 25, 25, quint32(88 + eof.size()), 2);
    // The signature at offset 40 is overwritten, so the file is refused before any record is read.
    header.replace(40, 4, "XXXX");
    EXPECT_EQ(errorOf([&] { draw::readEmf(writeFile("sig.emf", header + eof), m); }), 321);
    // A frame from the most negative left edge: read without overflow onto a sheet in range.
    QByteArray wide = emfHeader(9, 9, 99, 99, 96, 96, 25, 25, quint32(88 + eof.size()), 2) + eof;
    // Offset 24 is the frame's left edge; 0x80000000 is the most negative 32-bit value. The frame
    // is then about 2147483748 hundredths of a millimetre wide, about 845466 inches, or about 507
    // million units at 600 an inch.
    wide.replace(24, 4, QByteArray("\0\0\0\x80", 4));
    DrawModel sheet;
    EXPECT_EQ(errorOf([&] { draw::readEmf(writeFile("wide.emf", wide), sheet); }), 0);
    EXPECT_GT(sheet.pageWidth(), 500000000);
    QByteArray zero = emf(14, {0, 16, 20});
    // The low byte of the end record's size is set to 0, making the size 0, so reading cannot step
    // past the record.
    zero[4] = 0;
    EXPECT_EQ(errorOf([&] {
                  draw::readEmf(writeFile("zero.emf", emfHeader(9, 9, 99, 99, 96, 96, 25, 25, 108, 2) + zero), m);
              }),
              321);
    // Every failing read above used m, and none of them left an object in it.
    EXPECT_EQ(m.count(), 0);

    // Counts and sizes of the drawing records beyond their record, and pictures claiming a size no
    // bytes hold: refused as damaged (or too large); a region past its record is empty.
    auto dibHeader = [](int w, int h, int bits) {
        // A 40-byte bitmap header with the given width, height and bit count, followed by four
        // zero bytes. No pixel data for the claimed size follows.
        return Bytes().u32(40).u32(w).u32(h).u16(1).u16(bits).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0).b + "\0\0\0\0";
    };
    auto blit = [&](quint32 type, quint32 word, const QByteArray& dib) { // stretch-like, bitmap at 108
        // The record is 8 + 25 × 4 = 108 bytes before the bitmap, so its 40-byte header sits at
        // 108 and the four bytes after it at 148, as the parameters state.
        return emf(type, {0, 0, 9, 9, 0, 0, 10, 10, word, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 108, 40, 148, 4, 1, 1}, dib);
    };
    Bytes rings; // a polypolygon of 600 rings: one shape, not sorted out ring against ring
    rings.u16(600);
    for (int i = 0; i < 1800; ++i) // the counts, then the points
        rings.u16(i < 600 ? 1 : i % 7);
    // Each case is a single record. Those expected to give 0 are read without error, and all
    // others must fail with 321.
    const struct { const char* name; QByteArray records; int error; } hostile[] = {
        {"polydraw.emf", emf(56, {0, 0, 0, 0, 0x10000000, 1, 2}), 321},
        {"types.emf", emf(92, {0, 0, 0, 0, 2, 0x00010001, 0x00020002}), 321},
        {"vertices.emf", emf(118, {0, 0, 0, 0, 0x0FFFFFFF, 1, 0}), 321},
        {"shapes.emf", emf(118, {0, 0, 0, 0, 0, 0x7FFFFFFF, 2}), 321},
        {"rects.emf", emf(71, {0, 0, 0, 0, 48, 0x80000004, 32, 1, 0x7FFFFFFF, 0, 0, 0, 9, 9, 0, 0, 9, 9}), 321},
        {"rgnsize.emf", emf(74, {0, 0, 0, 0, 0x7FFFFFFF, 32, 1, 0, 0}), 321},
        {"strings.emf", emf(97, {0, 0, 0, 0, 1, 0, 0, 0x10000000}), 321},
        {"small.emf", emf(108, {0, 0, 0x10000000, 0x100, 1, 0, 0}), 321},
        {"alpha.emf", blit(114, 0x01FF0000, dibHeader(100000, 100000, 32)), 321},
        {"huge.emf", blit(116, 0xFFFFFF, dibHeader(60000, 60000, 24)), 321},
        {"mask.emf", emf(78, {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 128, 40, 168, 4, 0, 0, 0, 500, 40, 540, 8},
                         dibHeader(1, 1, 24)), 321},
        {"sweep.emf", emf(41, {10, 10, 0x7FFFFFFF, 0x7FC00000, 0x7149F2CA}) + emf(41, {10, 10, 5, 0, 0x7149F2CA}), 0},
        {"bitmap16.wmf", wmf(0x0922, {0x20, 0xCC, 0, 0, 2, 2, 0, 0, 0, 32767, 32767, 4096, 0x0101}), 321},
        {"setdib.wmf", wmf(0x0D33, {0, 1, 0, 0, 0, 9, 9, 0, 0}, dibHeader(60000, 60000, 24)), 321},
        {"region.wmf", wmf(0x06FF, {0, 6, 0, 0, 30, 0xFFFF, 2, 0, 0, 9, 9, 2, 0, 9}) + wmf(0x0228, {0, 0}), 0},
        {"rings.wmf", wmf(0x0538, {}, rings.b), 0},
    };
    for (const auto& h : hostile) {
        SCOPED_TRACE(h.name);
        const bool isWmf = QByteArray(h.name).endsWith("wmf");
        // The end record is appended so that only the record under test can fail. The EMF header
        // uses the same small sheet for every case.
        const QByteArray records = h.records + (isWmf ? wmf(0, {}) : emf(14, {0, 16, 20}));
        const QString path = writeFile(h.name, isWmf ? wmfFile(records)
                                                     : emfHeader(99, 99, 99, 99, 96, 96, 25, 25, quint32(88 + records.size()), 3) + records);
        DrawModel hm;
        EXPECT_EQ(errorOf([&] { (isWmf ? draw::readWmf : draw::readEmf)(path, hm); }), h.error);
        // Whatever was read before a refusal or from an accepted case stays within two objects.
        EXPECT_LE(hm.count(), 2);
    }
}

} // namespace
