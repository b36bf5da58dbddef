// SPDX-License-Identifier: GPL-3.0-or-later
// DXF drawing files: our own pages come back with their kinds, frames, styles, texts, tags and
// groups; foreign files written here by hand from the public description of the format are read
// from their geometry; damaged files are refused.
#include "platform/contour/basemap.h"
#include "platform/drawing/drawcodecs.h"
#include "platform/drawing/drawmodel.h"
#include "platform/drawing/dxfrecords.h"
#include "platform/drawing/objecttags.h"
#include "platform/qmerror.h"
#include "support/errorof.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>

using namespace draw;

namespace {

QImage pattern() {
    QImage p(8, 8, QImage::Format_Mono);
    p.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    p.fill(0);
    for (int i = 0; i < 8; ++i)
        p.setPixel(i, 7 - i, 1);
    return p;
}

// Builds a 32 by 16 gradient. Red grows with x (0 to 248) and green with y (0 to 240) over a fixed
// blue, so each pixel is different and a bitmap read back mirrored, turned or shifted no longer
// matches.
QImage picture() {
    QImage image(32, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            image.setPixel(x, y, qRgb(x * 8, y * 16, 100));
    return image;
}

// Both sides are converted to RGB32, so a one-bit pattern can equal a read-back image held in
// another format. A null first image never counts as equal, so a picture that did not come back
// fails the check.
bool samePixels(const QImage& a, const QImage& b) {
    return !a.isNull() && a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

// A letter page turned sideways with every kind, a turned rectangle and text, a pattern fill, a
// group, tags and texts that the format must escape.
void samplePage(DrawModel& m) {
    // Page and units have the same size. The file test expects 600 of these units to the inch,
    // which makes this page 10.5 by 8 inches in the file.
    m.setPageWidth(6300);
    m.setPageHeight(4800);
    m.setUnitsWidth(6300);
    m.setUnitsHeight(4800);
    // x1 is greater than x2, so the round trip checks that the ends keep their order and are not
    // swapped into a normal frame.
    DrawObject& line = m.add(Line, 1300, 900, 100, 200); // drawn right to left
    line.style.lineColor = RGB(255, 0, 0);
    line.style.lineStyle = Dash;
    line.style.lineWidth = 8;
    line.setTag(tags::GroupName, QStringLiteral("frame"));
    // The line and the rectangle share group 1, and the round trip compares each object's group as
    // well as its tags.
    line.group = 1;
    DrawObject& rect = m.add(Rectangle, 600, 600, 1800, 1400);
    // The turned rectangle must come back with its angle exactly equal, not only with four corners
    // near their places.
    rect.angle = 30;
    rect.style.fillColor = RGB(0, 0, 200);
    rect.style.lineColor = RGB(0, 128, 0);
    rect.group = 1;
    DrawObject& round = m.add(RoundRect, 2000, 500, 3200, 1300);
    round.style.fill = FillMode::None;
    DrawObject& ellipse = m.add(Ellipse, 3400, 500, 4200, 1700);
    ellipse.angle = 15;
    ellipse.style.fill = FillMode::Picture;
    ellipse.style.fillPicture = pattern();
    ellipse.style.fillColor = RGB(255, 255, 0);
    // Two tags on a picture fill must come back unchanged beside the pattern itself.
    ellipse.setTag(tags::Fill, QStringLiteral("diag.bmp"));
    ellipse.setTag(tags::Color, QStringLiteral("65535"));
    // The polyline and the polygon are added with an empty frame. Their shape comes only from
    // setVertices, and the round trip compares their placedVertices.
    DrawObject& poly = m.add(Polyline, 0, 0, 0, 0);
    m.setVertices(poly, {QPoint(100, 3000), QPoint(700, 3600), QPoint(1300, 3100)});
    poly.style.lineWidth = 0;
    DrawObject& gon = m.add(Polygon, 0, 0, 0, 0);
    m.setVertices(gon, {QPoint(2000, 3000), QPoint(2600, 3900), QPoint(1700, 3700)});
    gon.style.lineStyle = NoLine;
    gon.style.fillColor = RGB(250, 200, 0);
    DrawObject& text = m.add(Text, 3000, 2500, 3000, 2500);
    // The text mixes leading and trailing spaces, a euro sign outside Latin-1, a backslash, a
    // doubled percent sign and the Latin-1 letter ü. The file test expects these as \U+20AC,
    // \U+005C, "%%%%" and the single byte 0xFC.
    text.text = QStringLiteral(" MW-1 \u20AC 3\\4 50%% \u00FC");
    text.style.textAngle = 45;
    text.style.textAlign = 1;
    // The height is negative; the round trip only requires it to come back exactly as set.
    text.style.textHeight = -100;
    text.style.textBold = true;
    text.style.textColor = RGB(0, 0, 255);
    // The value holds '&' and '=', the same characters that separate fields in the extended data
    // strings seen in the records table, such as "v=1&k=6". They must survive the trip.
    text.setTag(tags::ObjName, QStringLiteral("label & more=x"));
    DrawObject& longText = m.add(Text, 5000, 4000, 5000, 4000);
    // A single text of 303 characters, which must come back whole.
    longText.text = QString(300, u'x') + QStringLiteral("end");
    longText.style.textAlign = 2;
    // Set before the Bitmap is added. Object 8, the bitmap, is expected to come back with exactly
    // this picture.
    m.nextPicture = picture();
    m.add(Bitmap, 1000, 2500, 1600, 2800).angle = 90;
}

class DxfFile : public ::testing::Test {
protected:
    // Each test gets its own temporary directory, so a drawing and the bitmap written beside it
    // never meet another test's files.
    QTemporaryDir dir;
    QString file(const QString& name) const { return dir.filePath(name); }

    // A failed ASSERT_TRUE in this void helper returns from the helper only; the calling test goes
    // on.
    void write(const QString& name, const QByteArray& bytes) const {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A missing or unreadable file gives an empty array, which the later contains() and equality
    // checks then fail on.
    QByteArray bytes(const QString& name) const {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// A DXF file from its group pairs, each "code value" on a line of its own, laid out as the public
// description of the format lays them out.
QByteArray dxf(const char* pairs) {
    QByteArray out;
    // Each input line "code value" is split at its first space. The code is right-justified to
    // three columns, and the value, with any further spaces, goes on the next line. So "0 EOF"
    // becomes "  0\nEOF\n" and "3 first " keeps its trailing space. A line with no space after its
    // first character, such as the empty piece after the last newline, is dropped. Lines end in
    // \n, while files written by writeDxf use \r\n.
    for (const QByteArray& pair : QByteArray(pairs).split('\n'))
        if (const qsizetype space = pair.indexOf(' '); space > 0)
            out += pair.left(space).rightJustified(3, ' ') + '\n' + pair.mid(space + 1) + '\n';
    return out;
}

// Gives each point as "x,y" in QString::number's shortest form, joined by spaces. For example, the
// arc's quarter turn prints as 1.5708.
QString points(const QVector<QPointF>& v) {
    QStringList l;
    for (const QPointF& p : v)
        l << QString::number(p.x()) + ',' + QString::number(p.y());
    return l.join(' ');
}

// An entity record as text: its kind and what it gives beyond the defaults.
QString describe(const dxf::Entity& e) {
    // A default entity is the baseline. Each field is printed only where it differs from it, so an
    // expected string names just what the file set.
    const dxf::Entity none;
    const dxf::Attributes &a = e.attrib, &an = none.attrib;
    // Names are looked up by the position of e.type, so this list follows the order of the entity
    // types.
    const char* kinds[] = {"line", "poly",  "circle", "arc",   "ellipse", "text",
                           "mtext", "solid",  "hatch", "image", "point"};
    QStringList f{kinds[e.type]};
    auto add = [&](bool given, const QString& text) {
        if (given) f << text;
    };
    auto n = [](double v) { return QString::number(v); };
    // Layer and line type are printed together when either one differs from the default.
    add(a.layer != an.layer || a.linetype != an.linetype,
        QString::fromStdString("layer=" + a.layer + ',' + a.linetype));
    add(a.color != an.color || a.color24 != an.color24 || a.weight != an.weight,
        QStringLiteral("color=%1,%2,%3").arg(a.color).arg(a.color24).arg(a.weight));
    add(a.paperSpace, "paper");
    add(e.invisible, "invisible");
    add(e.closed, "closed");
    add(e.hasData, "data=" + e.data.toByteArray());
    add(!e.pts.isEmpty(), "pts=" + points(e.pts));
    // The table's polylines have two vertices.
    add(e.bulges.count(0.0) != e.bulges.size(), "bulges=" + points({{e.bulges.value(0), e.bulges.value(1)}}));
    // Circles and arcs are told by a radius that differs from the default. Angles print in
    // radians: the arc's 51 value of 90 degrees shows as 1.5708.
    add(e.r != none.r, "c=" + points({e.c}) + " r=" + n(e.r) + " a=" + n(e.a1) + ".." + n(e.a2));
    add(e.ip != none.ip,
        "ip=" + points({e.ip, e.ap}) + " height=" + n(e.height) + " rotation=" + n(e.rotation));
    add(e.hjust || e.vjust || e.attach != none.attach,
        QStringLiteral("just=%1,%2,%3").arg(e.hjust).arg(e.vjust).arg(e.attach));
    add(!e.text.isEmpty(), "text=" + e.text);
    for (const QVector<QPointF>& loop : e.loops)
        f << "loop=" + points(loop);
    // Besides the loops read into e.loops, the loops that fillLoops rebuilds from the raw record
    // print as "fill". In the table, the hatch carrying the program's own data shows only these.
    for (const QVector<QPointF>& loop : dxf::fillLoops(e.raw))
        f << "fill=" + points(loop);
    add(e.type == dxf::Entity::ImageE,
        "uv=" + points({e.u, e.v}) + QStringLiteral(" px=%1,%2 ref=%3").arg(e.pw).arg(e.ph).arg(e.ref));
    return f.join(' ');
}

// The records of a file as text: the header's settings, layers and images, then the entities; or
// the error and its detail.
QString records(const char* pairs) {
    // The hand-written pairs go through dxf(), so readRecords sees the same layout that a file on
    // disk would give it.
    const QByteArray bytes = dxf(pairs);
    QStringList out;
    const auto read = [&] {
        const dxf::Records r = dxf::readRecords(bytes, QStringLiteral("f.dxf"));
        // The header line appears only when $INSUNITS was read, and it then prints the two limits
        // with it.
        if (r.insUnits)
            out << QStringLiteral("units=%1 limits=").arg(r.insUnits) + points({*r.limMin, *r.limMax});
        QStringList layers; // by name, whatever the table's order
        for (auto l = r.layers.cbegin(); l != r.layers.cend(); ++l)
            layers << QStringLiteral("layer %1=%2,%3,%4,%5")
                          .arg(l.key(), QString::number(l->color), l->linetype, QString::number(l->weight),
                               l->hidden ? "hidden" : "shown");
        layers.sort();
        out << layers;
        // Image files are listed by the handle of their IMAGEDEF, such as "image A2=pic.bmp".
        for (auto i = r.imageFiles.cbegin(); i != r.imageFiles.cend(); ++i)
            out << "image " + i.key() + '=' + *i;
        for (size_t i = 0; i < r.entities.size(); ++i)
            out << describe(r.entities[i]);
    };
    QString detail;
    if (const int error = errorOf(read, &detail)) return QStringLiteral("%1 %2").arg(error).arg(detail);
    return out.join(QStringLiteral(" | "));
}

// Reading's first stage alone: pairs written by hand become entity records, built here or through
// dxflib, or a damaged file is refused.
TEST(DxfRecords, PairsBecomeEntityRecords) {
    // Each case pairs hand-written group pairs with the records expected from them. In the first
    // case, flag 70 = 1 hides layer Walls: its key becomes WALLS while the line keeps its own
    // spelling, and 67 and 60 give "paper" and "invisible". In the second, an extrusion of (0, 0,
    // -1) mirrors x, so the LWPOLYLINE's (2, 0) reads as (-2, 0), its bulge 1 reads as -1, and the
    // circle's centre (2, 1) reads as (-2, 1). In the third, under AC1015 the byte 0x80 reads as
    // the euro, and the program's split strings are joined.
    const std::pair<const char*, const char*> cases[] = {
        {"0 SECTION\n2 HEADER\n9 $INSUNITS\n70 4\n9 $LIMMIN\n10 1\n20 2\n9 $LIMMAX\n10 30\n20 40\n0 ENDSEC\n"
         "0 SECTION\n2 TABLES\n0 TABLE\n2 LAYER\n0 LAYER\n2 Walls\n70 1\n62 3\n6 DASHED\n370 25\n0 ENDTAB\n"
         "0 ENDSEC\n0 SECTION\n2 ENTITIES\n0 LINE\n8 Walls\n62 1\n420 255\n370 50\n6 DOT\n67 1\n60 1\n"
         "10 1\n20 2\n11 3\n21 4\n0 ENDSEC\n0 EOF\n",
         "units=4 limits=1,2 30,40 | layer WALLS=65280,DASHED,25,hidden | "
         "line layer=Walls,DOT color=1,255,50 paper invisible pts=1,2 3,4"},
        {"0 SECTION\n2 ENTITIES\n0 LWPOLYLINE\n90 2\n70 1\n10 0\n20 0\n42 1\n10 2\n20 0\n230 -1\n0 POLYLINE\n"
         "66 1\n70 1\n0 VERTEX\n10 4\n20 1\n0 VERTEX\n10 6\n20 1\n42 0.5\n0 SEQEND\n0 CIRCLE\n10 2\n20 1\n"
         "40 0.5\n230 -1\n0 ARC\n10 9\n20 2\n40 1\n50 0\n51 90\n0 ENDSEC\n0 EOF\n",
         "poly closed pts=0,0 -2,0 bulges=-1,0 | poly closed pts=4,1 6,1 bulges=0,0.5 | "
         "circle c=-2,1 r=0.5 a=0..0 | arc c=9,2 r=1 a=0..1.5708"},
        {"0 SECTION\n2 HEADER\n9 $ACADVER\n1 AC1015\n0 ENDSEC\n0 SECTION\n2 ENTITIES\n0 TEXT\n10 1\n20 2\n"
         "11 3\n21 4\n40 0.25\n50 90\n72 1\n73 2\n1 MW-1 \x80\n1001 OTHER\n1000 x=1\n1001 QMAR2002\n"
         "1000 v=1&k=6\n1000 &f=1,2,3,4\n0 MTEXT\n10 5\n20 6\n40 0.2\n71 5\n3 first \n1 second\n0 ENDSEC\n"
         "0 EOF\n",
         "text data=v=1&k=6&f=1,2,3,4 ip=1,2 3,4 height=0.25 rotation=90 just=1,2,1 text=MW-1 \u20AC | "
         "mtext ip=5,6 0,0 height=0.2 rotation=0 just=0,0,5 text=first second"},
        {"0 SECTION\n2 ENTITIES\n0 HATCH\n70 1\n91 1\n92 1\n93 3\n72 1\n10 4\n20 0\n11 6\n21 0\n72 1\n10 6\n"
         "20 0\n11 5\n21 1\n72 1\n10 5\n20 1\n11 4\n21 0\n0 HATCH\n70 1\n91 1\n92 1\n93 3\n72 1\n10 4\n20 0\n"
         "11 6\n21 0\n72 1\n10 6\n20 0\n11 5\n21 1\n72 1\n10 5\n20 1\n11 4\n21 0\n1001 QMAR2002\n"
         "1000 v=1&r=fill\n0 IMAGE\n10 1\n20 1\n11 0.01\n21 0\n12 0\n22 0.01\n13 32\n23 16\n340 0A2\n"
         "0 ENDSEC\n0 SECTION\n2 OBJECTS\n0 IMAGEDEF\n5 A2\n1 pic.bmp\n0 ENDSEC\n0 EOF\n",
         "image A2=pic.bmp | hatch loop=4,0 6,0 5,1 | hatch data=v=1&r=fill fill=4,0 6,0 5,1 | "
         "image ip=1,1 0,0 height=0 rotation=0 uv=0.01,0 0,0.01 px=32,16 ref=A2"},
        // A block's entities take the insert's layer for layer 0 and its colour and line type where
        // they give them by block; an insert on a layer that is off hides what it draws on that layer,
        // one on a frozen layer draws nothing.
        {"0 SECTION\n2 TABLES\n0 TABLE\n2 LAYER\n0 LAYER\n2 OFF\n62 -1\n0 LAYER\n2 ICE\n70 1\n0 ENDTAB\n"
         "0 ENDSEC\n0 SECTION\n2 BLOCKS\n"
         "0 BLOCK\n2 B\n10 1\n20 0\n0 LINE\n8 0\n62 0\n6 BYBLOCK\n10 1\n20 0\n11 2\n21 0\n0 CIRCLE\n8 X\n62 3\n"
         "10 1\n20 1\n40 1\n0 ENDBLK\n0 ENDSEC\n0 SECTION\n2 ENTITIES\n0 INSERT\n8 WALLS\n62 1\n6 DASHED\n2 b\n"
         "10 10\n20 0\n50 90\n0 INSERT\n8 OFF\n2 B\n0 INSERT\n8 ICE\n2 B\n0 ENDSEC\n0 EOF\n",
         "layer ICE=0,BYLAYER,-1,hidden | layer OFF=255,BYLAYER,-1,hidden | line layer=WALLS,DASHED "
         "color=1,-1,-1 pts=10,0 10,1 | circle layer=X,BYLAYER color=3,-1,-1 c=9,0 r=1 a=0..0 | line "
         "layer=OFF,BYLAYER pts=0,0 1,0 | circle layer=X,BYLAYER color=3,-1,-1 c=0,1 r=1 a=0..0"},
        {"0 SECTION\n2 ENTITIES\n0 LINE\n10 left\n0 ENDSEC\n0 EOF\n", "321 f.dxf: no number on line 8"},
    };
    // In the image case, the 340 handle 0A2 finds the IMAGEDEF whose handle is A2. In the block
    // case, the insert on WALLS names block B in lower case and turns it 90 degrees about its base
    // (1, 0), placed at (10, 0). So the line (1, 0)-(2, 0) becomes (10, 0)-(10, 1), the circle at
    // (1, 1) moves to (9, 0), and the insert on ICE adds no record.
    for (const auto& [pairs, expected] : cases)
        EXPECT_EQ(records(pairs), QString::fromUtf8(expected));
}

TEST_F(DxfFile, PageComesBackWithKindsFramesStylesTextsTagsAndGroups) {
    DrawModel page;
    samplePage(page);
    // The bitmap is written beside the drawing under the drawing's base name with "-1.bmp", here
    // page-1.bmp.
    writeDxf(page, file("page.dxf"));
    ASSERT_TRUE(QFile::exists(file("page-1.bmp"))) << "the bitmap is written beside the drawing";

    DrawModel back;
    readDxf(file("page.dxf"), back);
    EXPECT_EQ(back.pageWidth(), 6300);
    EXPECT_EQ(back.pageHeight(), 4800);
    ASSERT_EQ(back.count(), page.count());
    for (int i = 0; i < page.count(); ++i) {
        const DrawObject &a = page.at(i), &b = back.at(i);
        SCOPED_TRACE(kindName(a.kind).toStdString());
        // Ids are given from 1 in the order the objects are read, which must be the page's order.
        EXPECT_EQ(b.id, i + 1);
        EXPECT_EQ(b.kind, a.kind);
        // Coordinates may move by one unit after passing through decimal inches, but angles must
        // match exactly.
        EXPECT_NEAR(b.x1, a.x1, 1);
        EXPECT_NEAR(b.y1, a.y1, 1);
        EXPECT_NEAR(b.x2, a.x2, 1);
        EXPECT_NEAR(b.y2, a.y2, 1);
        EXPECT_DOUBLE_EQ(b.angle, a.angle);
        EXPECT_EQ(b.style.lineColor, a.style.lineColor);
        EXPECT_EQ(b.style.lineStyle, a.style.lineStyle);
        EXPECT_EQ(b.style.lineWidth, a.style.lineWidth);
        EXPECT_EQ(b.style.fill, a.style.fill);
        EXPECT_EQ(b.style.fillColor, a.style.fillColor);
        EXPECT_EQ(b.text, a.text);
        EXPECT_EQ(b.tags, a.tags);
        EXPECT_EQ(b.group, a.group);
        // Point lists are compared only for the two vertex kinds, and text styles only for texts.
        if (a.kind == Polyline || a.kind == Polygon) EXPECT_EQ(b.placedVertices(), a.placedVertices());
        if (a.kind == Text) {
            EXPECT_EQ(b.style.textAlign, a.style.textAlign);
            EXPECT_DOUBLE_EQ(b.style.textAngle, a.style.textAngle);
            EXPECT_DOUBLE_EQ(b.style.textHeight, a.style.textHeight);
            EXPECT_EQ(b.style.textColor, a.style.textColor);
            EXPECT_EQ(b.style.textBold, a.style.textBold);
            EXPECT_EQ(b.style.fontName, a.style.fontName);
        }
    }
    // Object 3 is the ellipse and object 8 the bitmap, following the order of samplePage.
    EXPECT_TRUE(samePixels(back.at(3).style.fillPicture, pattern())) << "the pattern comes back";
    EXPECT_TRUE(samePixels(back.at(8).picture, picture())) << "the bitmap comes back";
}

TEST_F(DxfFile, FileIsPlainDxfInInchesWithYUp) {
    DrawModel page;
    samplePage(page);
    writeDxf(page, file("page.dxf"));
    const QByteArray text = bytes("page.dxf");
    // Every code is padded to three columns and every line ends in \r\n, so exact byte sequences
    // can be searched for.
    EXPECT_TRUE(text.contains("\r\n  9\r\n$ACADVER\r\n  1\r\nAC1015\r\n"));
    // 6300 / 600 and 4800 / 600 give the limits 10.5 and 8.0.
    EXPECT_TRUE(text.contains("  9\r\n$LIMMAX\r\n 10\r\n10.5\r\n 20\r\n8.0\r\n"));
    EXPECT_TRUE(text.endsWith("  0\r\nEOF\r\n"));
    // The line from (1300, 900) to (100, 200): x / 600 and (4800 - y) / 600, in red by true colour
    // and by the nearest index colour.
    EXPECT_TRUE(text.contains("  0\r\nLINE\r\n"));
    // The line's first end: 1300 / 600 = 2.166666666666667 and (4800 - 900) / 600 = 6.5.
    EXPECT_TRUE(text.contains(" 10\r\n2.166666666666667\r\n 20\r\n6.5\r\n"));
    // 16711680 is 0xFF0000, pure red as a true colour, written after index colour 1.
    EXPECT_TRUE(text.contains(" 62\r\n1\r\n420\r\n16711680\r\n"));
    for (const char* entity : {"LWPOLYLINE", "HATCH", "ELLIPSE", "TEXT", "IMAGE", "IMAGEDEF"})
        EXPECT_TRUE(text.contains(QByteArray("  0\r\n") + entity + "\r\n")) << entity;
    // The program's extended data goes under this application name. The records table shows it
    // read back and joined.
    EXPECT_TRUE(text.contains("1001\r\nQMAR2002\r\n"));
    // Characters outside Latin-1, and the backslash, go as \U+ escapes; a percent pair is quoted.
    EXPECT_TRUE(text.contains("  1\r\n MW-1 \\U+20AC 3\\U+005C4 50%%%% \xFC\r\n"));
    // Every group code is a number on a line of its own.
    const QList<QByteArray> lines = text.split('\n');
    // Lines are taken in pairs from the start, so each even-numbered piece is a group code. The
    // bound i + 1 leaves out the empty piece after the final newline, and trimmed() drops the
    // padding and the \r.
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        bool ok = false;
        lines[i].trimmed().toInt(&ok);
        ASSERT_TRUE(ok) << "line " << i + 1 << ": " << lines[i].constData();
    }
}

TEST_F(DxfFile, ShapeChangedInAnotherProgramIsReadFromItsGeometry) {
    DrawModel page;
    page.setPageWidth(6000);
    page.setPageHeight(3000);
    page.setUnitsWidth(6000);
    // The page is 10 by 5 inches, so the rectangle's corner (600, 1200) is written as (1, (3000 -
    // 1200) / 600) = (1, 3).
    page.setUnitsHeight(3000);
    DrawObject& rect = page.add(Rectangle, 600, 600, 1200, 1200);
    rect.setTag(tags::ObjName, QStringLiteral("box"));
    rect.group = 4;
    page.add(Line, 0, 0, 600, 0);
    writeDxf(page, file("edit.dxf"));
    // Another program drags the rectangle's first corner (1, 3) to (0.5, 3.5).
    QByteArray text = bytes("edit.dxf");
    const QByteArray corner = " 10\r\n1.0\r\n 20\r\n3.0\r\n";
    // The rectangle's corner appears twice, once for the fill and once for the outline. The last
    // occurrence is the outline's, and only that one is moved.
    ASSERT_EQ(text.count(corner), 2) << "the fill and the outline";
    text.replace(text.lastIndexOf(corner), corner.size(), " 10\r\n0.5\r\n 20\r\n3.5\r\n");
    write("edit.dxf", text);

    DrawModel back;
    // The moved outline no longer matches its own data, so it is read as a polygon. (0.5, 3.5)
    // inches gives x 300 and y 3000 - 3.5 * 600 = 900.
    readDxf(file("edit.dxf"), back);
    ASSERT_EQ(back.count(), 3) << "the fill, the outline and the line";
    EXPECT_EQ(back.at(0).kind, Polygon);
    EXPECT_EQ(back.at(0).style.fill, FillMode::Solid);
    EXPECT_EQ(back.at(1).kind, Polygon);
    EXPECT_EQ(back.at(1).vertices.first(), QPoint(300, 900));
    // The name tag and the group still come back although the shape itself was re-read from the
    // geometry.
    EXPECT_EQ(back.at(1).tag(tags::ObjName), QStringLiteral("box"));
    EXPECT_EQ(back.at(1).group, 4);
    EXPECT_EQ(back.at(2).kind, Line) << "the untouched line keeps its own data";
}

TEST_F(DxfFile, ForeignR12FileIsReadFromItsGeometry) {
    write("r12.dxf", dxf("999 written by hand\n0 SECTION\n2 HEADER\n9 $ACADVER\n1 AC1009\n9 $LIMMIN\n"
                         "10 0.0\n20 0.0\n9 $LIMMAX\n10 12.0\n20 9.0\n0 ENDSEC\n0 SECTION\n2 TABLES\n"
                         "0 TABLE\n2 LAYER\n70 1\n0 LAYER\n2 WALLS\n70 0\n62 1\n6 DASHED\n0 ENDTAB\n"
                         "0 ENDSEC\n0 SECTION\n2 BLOCKS\n0 BLOCK\n8 0\n2 PART\n70 0\n10 0.0\n20 0.0\n"
                         "0 LINE\n8 0\n10 0.0\n20 0.0\n11 9.0\n21 9.0\n0 ENDBLK\n0 ENDSEC\n0 SECTION\n"
                         "2 ENTITIES\n0 LINE\n8 0\n62 5\n10 1.0\n20 1.0\n11 3.0\n21 2.0\n0 POLYLINE\n"
                         "8 WALLS\n66 1\n70 1\n10 0.0\n20 0.0\n0 VERTEX\n8 WALLS\n10 4.0\n20 1.0\n"
                         "0 VERTEX\n8 WALLS\n10 6.0\n20 1.0\n0 VERTEX\n8 WALLS\n10 5.0\n20 3.0\n0 SEQEND\n"
                         "8 WALLS\n0 CIRCLE\n8 0\n10 6.0\n20 4.5\n40 1.0\n0 SPLINE\n8 0\n70 8\n71 3\n"
                         "72 8\n73 4\n74 0\n40 0.0\n40 0.0\n40 0.0\n40 0.0\n40 1.0\n40 1.0\n40 1.0\n"
                         "40 1.0\n10 0.0\n20 0.0\n10 1.0\n20 2.0\n10 2.0\n20 0.0\n10 3.0\n20 2.0\n0 TEXT\n"
                         "8 0\n10 1.0\n20 8.0\n40 0.25\n1 Well MW-1 at 20%%dC\n0 ARC\n8 0\n10 9.0\n"
                         "20 2.0\n40 1.0\n50 0.0\n51 90.0\n0 ENDSEC\n0 EOF\n"));
    DrawModel back;
    // The limits of 12 by 9 inches give 7200 by 5400 at 600 units an inch.
    readDxf(file("r12.dxf"), back);
    EXPECT_EQ(back.pageWidth(), 7200) << "12 inches from the limits";
    EXPECT_EQ(back.pageHeight(), 5400);
    ASSERT_EQ(back.count(), 6) << "the block's line stays out: nothing inserts it";

    const DrawObject& line = back.at(0);
    EXPECT_EQ(line.kind, Line);
    // The QRect only carries the four numbers. (1, 1) and (3, 2) become (600, 5400 - 600) and
    // (1800, 5400 - 1200).
    EXPECT_EQ(QRect(line.x1, line.y1, line.x2, line.y2), QRect(600, 4800, 1800, 4200));
    EXPECT_EQ(line.style.lineColor, RGB(0, 0, 255)) << "index colour 5";

    const DrawObject& walls = back.at(1);
    EXPECT_EQ(walls.kind, Polygon);
    // The closed POLYLINE, 70 = 1, becomes a polygon of its three VERTEX points. The polyline's
    // own point (0, 0) is not a vertex. (4, 1), (6, 1) and (5, 3) give these three.
    EXPECT_EQ(walls.vertices, (QVector<QPoint>{{2400, 4800}, {3600, 4800}, {3000, 3600}}));
    EXPECT_EQ(walls.style.lineColor, RGB(255, 0, 0)) << "the layer's colour";
    EXPECT_EQ(walls.style.lineStyle, Dash) << "the layer's line type";
    EXPECT_EQ(walls.style.fill, FillMode::None);

    const DrawObject& circle = back.at(2);
    EXPECT_EQ(circle.kind, Ellipse);
    // The centre (6, 4.5) with radius 1 gives left 5 * 600 = 3000, top 5400 - 5.5 * 600 = 2100 and
    // side 1200.
    EXPECT_EQ(circle.frameRect(), QRectF(3000, 2100, 1200, 1200));
    EXPECT_EQ(circle.style.fill, FillMode::None);

    const DrawObject& text = back.at(4);
    EXPECT_EQ(text.kind, Text);
    EXPECT_EQ(text.text, QStringLiteral("Well MW-1 at 20\u00B0C"));
    EXPECT_EQ(text.style.textAlign, 0);
    // The insertion point (1, 8) is at x 600 and y 5400 - 8 * 600 = 600 on the page before the
    // anchor is moved.
    EXPECT_EQ(text.x1, 600);
    EXPECT_NEAR(text.y1, 600 - 0.25 * 600 * 0.3465 / 0.716, 1) << "the anchor is the line's middle";
    EXPECT_NEAR(text.style.textHeight, -0.25 * 600 / 0.716, 0.5);

    const DrawObject& spline = back.at(3); // from its first control point to its last
    EXPECT_EQ(spline.kind, Polyline);
    // The first control point (0, 0) gives (0, 5400), and the last, (3, 2), gives (1800, 4200).
    EXPECT_EQ(spline.vertices.first(), QPoint(0, 5400));
    EXPECT_EQ(spline.vertices.last(), QPoint(1800, 4200));

    const DrawObject& arc = back.at(5);
    EXPECT_EQ(arc.kind, Polyline);
    // The arc from 0 to 90 degrees about (9, 2) starts at (10, 2), which is (6000, 4200), and ends
    // at (9, 3), which is (5400, 3600). It is broken into more than five points.
    EXPECT_EQ(arc.vertices.first(), QPoint(6000, 4200));
    EXPECT_EQ(arc.vertices.last(), QPoint(5400, 3600));
    EXPECT_GT(arc.vertices.size(), 5);
}

TEST_F(DxfFile, ForeignFillsMultilineTextAndEllipses) {
    write("fills.dxf", dxf("0 SECTION\n2 HEADER\n9 $LIMMIN\n10 0\n20 0\n9 $LIMMAX\n10 10\n20 5\n0 ENDSEC\n"
                           "0 SECTION\n2 ENTITIES\n0 SOLID\n8 0\n62 3\n10 0\n20 2\n11 2\n21 2\n12 0\n"
                           "22 3\n13 2\n23 3\n0 HATCH\n8 0\n420 255\n10 0\n20 0\n30 0\n2 SOLID\n70 1\n"
                           "71 0\n91 2\n92 1\n93 3\n72 1\n10 4\n20 0\n11 6\n21 0\n72 1\n10 6\n20 0\n11 5\n"
                           "21 1\n72 1\n10 5\n20 1\n11 4\n21 0\n97 0\n92 16\n93 3\n72 1\n10 4.8\n20 0.2\n"
                           "11 5.2\n21 0.2\n72 1\n10 5.2\n20 0.2\n11 5\n21 0.5\n72 1\n10 5\n20 0.5\n11 4.8\n"
                           "21 0.2\n97 0\n75 0\n76 1\n98 0\n0 MTEXT\n8 0\n"
                           "10 3\n20 4\n40 0.2\n71 1\n1 {\\fArial|b1;First}\\Psecond 5%%d\n0 ELLIPSE\n"
                           "8 0\n10 8\n20 2\n11 1\n21 1\n40 0.5\n41 0\n42 6.283185307179586\n"
                           "0 LWPOLYLINE\n8 0\n90 2\n70 0\n10 0\n20 1\n42 1\n10 2\n20 1\n0 ENDSEC\n0 EOF\n"));
    DrawModel back;
    // The limits of 10 by 5 inches give a page of 6000 by 3000.
    readDxf(file("fills.dxf"), back);
    ASSERT_EQ(back.count(), 6);
    const DrawObject& solid = back.at(0);
    EXPECT_EQ(solid.kind, Polygon);
    // A SOLID lists its corners 3 and 4 crosswise. So the file's (0, 2), (2, 2), (0, 3), (2, 3) go
    // round as (0, 2), (2, 2), (2, 3), (0, 3), giving y 1800 for y 2 and 1200 for y 3.
    EXPECT_EQ(solid.vertices, (QVector<QPoint>{{0, 1800}, {1200, 1800}, {1200, 1200}, {0, 1200}}));
    EXPECT_EQ(solid.style.fill, FillMode::Solid);
    EXPECT_EQ(solid.style.fillColor, RGB(0, 255, 0));
    EXPECT_EQ(solid.style.lineStyle, NoLine);
    const DrawObject& hatch = back.at(1);
    EXPECT_EQ(hatch.kind, Polygon);
    // The second loop, (4.8, 0.2), (5.2, 0.2), (5, 0.5), follows the outer triangle's three
    // points. (4.8, 0.2) gives (2880, 3000 - 120).
    EXPECT_EQ(hatch.placedVertices().mid(3), (QVector<QPointF>{{2880, 2880}, {3120, 2880}, {3000, 2700}}))
        << "the inner loop, a hole of the same shape";
    // ringStarts holds the index at which each ring after the first begins, here the inner loop at
    // point 3.
    EXPECT_EQ(hatch.ringStarts, QVector<int>{3});
    EXPECT_EQ(hatch.style.fillColor, RGB(0, 0, 255)) << "true colour 0x0000FF";
    // The MTEXT is split at \P into two texts, and the {\f...;} font block leaves only its words.
    EXPECT_EQ(back.at(2).text, QStringLiteral("First"));
    EXPECT_EQ(back.at(3).text, QStringLiteral("second 5\u00B0"));
    // Page y runs down, so the second line lies below the first.
    EXPECT_LT(back.at(2).y1, back.at(3).y1) << "lines run down";
    EXPECT_EQ(back.at(2).x1, 1800);
    const DrawObject& ellipse = back.at(4);
    EXPECT_EQ(ellipse.kind, Ellipse);
    // The major axis (1, 1) from the centre (8, 2) is √2 inches long at 45 degrees. The ratio 0.5
    // halves the minor axis, and the centre is (8 * 600, 3000 - 2 * 600).
    EXPECT_DOUBLE_EQ(ellipse.angle, 45);
    EXPECT_NEAR(ellipse.frameRect().width(), 2 * 600 * std::sqrt(2.0), 1);
    EXPECT_NEAR(ellipse.frameRect().height(), 600 * std::sqrt(2.0), 1);
    EXPECT_EQ(ellipse.frameRect().center(), QPointF(4800, 1800));
    const DrawObject& arc = back.at(5); // a half circle below the chord from (0, 1) to (2, 1)
    EXPECT_EQ(arc.kind, Polyline);
    // Bulge 1 is a half circle of radius 1 about (1, 1), reaching down to y = 0. That gives x from
    // 0 to 1200 and page y from 3000 - 600 = 2400 to 3000.
    EXPECT_EQ(arc.frameRect(), QRectF(0, 2400, 1200, 600));
}

TEST_F(DxfFile, ForeignEntitiesThatDoNotShowStayOutAndMirroredOnesTurn) {
    write("show.dxf", dxf("0 SECTION\n2 HEADER\n9 $LIMMIN\n10 -5\n20 0\n9 $LIMMAX\n10 5\n20 5\n0 ENDSEC\n"
                          "0 SECTION\n2 TABLES\n0 TABLE\n2 LAYER\n0 LAYER\n2 OFF\n70 0\n62 -1\n0 LAYER\n"
                          "2 FROZEN\n70 1\n62 1\n0 ENDTAB\n0 ENDSEC\n0 SECTION\n2 ENTITIES\n0 LINE\n"
                          "8 OFF\n10 0\n20 0\n11 1\n21 1\n0 LINE\n8 FROZEN\n10 0\n20 0\n11 1\n21 1\n"
                          "0 LINE\n8 0\n60 1\n10 0\n20 0\n11 1\n21 1\n0 LINE\n8 0\n67 1\n10 0\n20 0\n"
                          "11 1\n21 1\n"
                          // A circle seen from below: its own x runs to the left.
                          "0 CIRCLE\n8 0\n10 2\n20 1\n40 0.5\n210 0\n220 0\n230 -1\n0 ENDSEC\n0 EOF\n"));
    DrawModel back;
    readDxf(file("show.dxf"), back);
    // 62 = -1 turns layer OFF off, 70 = 1 freezes FROZEN, 60 = 1 makes a line invisible, and 67 =
    // 1 puts one on paper.
    ASSERT_EQ(back.count(), 1) << "lines on a layer off or frozen, invisible or on paper stay out";
    EXPECT_EQ(back.at(0).kind, Ellipse);
    // The page's left edge is the limit x = -5. The mirrored centre x = -2 gives (-2 + 5) * 600 =
    // 1800, less the radius 300. The top, 5 - 1.5 inches down, gives 2100.
    EXPECT_EQ(back.at(0).frameRect(), QRectF(1500, 2100, 600, 600)) << "centre at x = -2 inches";
}

// Angles a damaged file made huge, or no numbers, on an arc and a hatch's arc edge: read or refused at once.
TEST_F(DxfFile, ArcsOfAnyAngleEndInAFewPoints) {
    // Each pair gives the start (50) and end (51) angle for both the ARC and the hatch's arc edge
    // (72 = 2). The last pair gives no number for the start.
    for (const char* a : {"50 1e300\n51 90\n", "50 0\n51 -1e300\n", "50 0\n51 1e300\n", "50 nan\n51 9\n"}) {
        write("arc.dxf", dxf(("0 SECTION\n2 ENTITIES\n0 ARC\n10 0\n20 0\n40 1\n" + QByteArray(a) + "0 HATCH\n70 1\n"
                              "91 1\n92 1\n93 1\n72 2\n10 0\n20 0\n40 1\n" + a + "73 1\n0 ENDSEC\n0 EOF\n").constData()));
        DrawModel back;
        const int error = errorOf([&] { readDxf(file("arc.dxf"), back); });
        // Either reading or refusal is accepted, but anything that is read must hold at most 150
        // points per object.
        EXPECT_TRUE(error == 0 || error == 321) << a << error;
        for (int i = 0; i < back.count(); ++i) EXPECT_LE(back.at(i).vertices.size(), 150) << a;
    }
}

TEST_F(DxfFile, SheetWithoutLimitsIsTheExtentOfTheDrawing) {
    write("extent.dxf", dxf("0 SECTION\n2 ENTITIES\n0 LINE\n10 1\n20 1\n11 3\n21 2\n0 LINE\n10 2\n20 4\n"
                            "11 5\n21 3\n0 ENDSEC\n0 EOF\n"));
    DrawModel back;
    readDxf(file("extent.dxf"), back);
    EXPECT_EQ(back.pageWidth(), 2400);
    EXPECT_EQ(back.pageHeight(), 1800);
    EXPECT_EQ(QRect(back.at(0).x1, back.at(0).y1, back.at(0).x2, back.at(0).y2), QRect(0, 1800, 1200, 1200));

    // Millimetres: 254 mm are 10 inches.
    write("mm.dxf", dxf("0 SECTION\n2 HEADER\n9 $INSUNITS\n70 4\n9 $LIMMIN\n10 0\n20 0\n9 $LIMMAX\n"
                        "10 254\n20 127\n0 ENDSEC\n0 EOF\n"));
    // The same model is read again. The file has no entities, so the count of 0 shows that the two
    // lines read before are gone.
    readDxf(file("mm.dxf"), back);
    EXPECT_EQ(back.pageWidth(), 6000);
    EXPECT_EQ(back.pageHeight(), 3000);
    EXPECT_EQ(back.count(), 0);
}

TEST_F(DxfFile, DamagedOrTruncatedFilesAreRefusedAndLeaveTheDrawing) {
    DrawModel page;
    samplePage(page);
    writeDxf(page, file("good.dxf"));
    const QByteArray good = bytes("good.dxf");
    const QByteArray badPolyline = dxf("0 SECTION\n2 ENTITIES\n0 LWPOLYLINE\n90 2000000000\n10 0\n20 0\n"
                                       "0 ENDSEC\n0 EOF\n");
    // "cut inside a value" ends four bytes into the name LWPOLYLINE. The last case puts the
    // largest int in place of the group number in the program's data.
    const std::pair<const char*, QByteArray> cases[] = {
        {"cut inside a value", good.left(good.indexOf("LWPOLYLINE") + 4)},
        {"no end mark", good.left(good.lastIndexOf("  0\r\nEOF"))},
        {"a word for a group code", QByteArray(good).replace("\r\n 20\r\n", "\r\nxx\r\n")},
        {"a word for a coordinate", QByteArray(good).replace(" 10\r\n2.166666666666667", " 10\r\nleft")},
        {"a polyline announcing two billion vertices", badPolyline},
        {"binary DXF", QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22) + QByteArray(100, '\0')},
        {"no section", dxf("0 LINE\n10 0\n0 EOF\n")},
        {"a section left open", dxf("0 SECTION\n2 ENTITIES\n0 EOF\n")},
        {"group 2147483647", QByteArray(good).replace("&g=1", "&g=2147483647")},
    };
    for (const auto& [what, content] : cases) {
        SCOPED_TRACE(what);
        write("bad.dxf", content);
        DrawModel into;
        // A line is placed beforehand and must still be the only object after each refusal.
        into.add(Line, 1, 2, 3, 4);
        // 321 is the code each refusal here gives, as in the records table.
        EXPECT_EQ(errorOf([&] { readDxf(file("bad.dxf"), into); }), 321);
        EXPECT_EQ(into.count(), 1);
    }
}

TEST_F(DxfFile, AnExistingDrawingStaysWhenItsBitmapCannotBeWritten) {
    DrawModel page;
    samplePage(page);
    write("kept.dxf", "old");
    // A directory under the bitmap's name, kept-1.bmp, makes the bitmap impossible to write.
    ASSERT_TRUE(QDir(dir.path()).mkdir("kept-1.bmp"));
    EXPECT_NE(errorOf([&] { writeDxf(page, file("kept.dxf")); }), 0);
    // After the failure, the earlier file still holds its three bytes.
    EXPECT_EQ(bytes("kept.dxf"), QByteArray("old"));
}

TEST_F(DxfFile, TenThousandObjectsComeBack) {
    DrawModel page;
    page.setPageWidth(6300);
    page.setPageHeight(4800);
    page.setUnitsWidth(6300);
    page.setUnitsHeight(4800);
    const Kind kinds[] = {Line, Rectangle, RoundRect, Ellipse, Polyline, Polygon, Text, Bitmap};
    page.nextPicture = picture();
    for (int i = 0; i < 10000; ++i) {
        // The remainders of i * 61 by 6000 and i * 37 by 4500 spread the objects over the page.
        // The kinds cycle every eight objects.
        const Long x = 100 + (i * 61) % 6000, y = 100 + (i * 37) % 4500;
        DrawObject& o = page.add(kinds[i % 8], x, y, x + 150, y + 90);
        o.setTag(tags::GroupName, QStringLiteral("graph"));
        // Names repeat every 200 objects, so equal tags on different objects must not merge.
        o.setTag(tags::ObjName, QStringLiteral("item%1").arg(i % 200));
        if (o.kind == Polyline || o.kind == Polygon)
            page.setVertices(o, {QPoint(x, y), QPoint(x + 40, y + 90), QPoint(x + 150, y + 10)});
        if (o.kind == Text) o.text = QStringLiteral("MW-%1 12.5 mg/L").arg(i);
        // Angles cycle through 0, 30 and 60 degrees.
        o.angle = (i % 3) * 30;
    }
    // Speed is measured by bench_drawfiles; here every object must come back.
    DrawModel back;
    writeDxf(page, file("big.dxf"));
    readDxf(file("big.dxf"), back);
    ASSERT_EQ(back.count(), 10000);
    // Samples every 997th object: 0, 997, and so on up to 9970, eleven in all.
    for (int i = 0; i < 10000; i += 997) {
        EXPECT_EQ(back.at(i).kind, page.at(i).kind) << i;
        EXPECT_EQ(back.at(i).tag(tags::ObjName), page.at(i).tag(tags::ObjName)) << i;
    }
}


// A shape as a test sees it, in the file's coordinates: "line", "ring", "point" or "text:<text>@<angle>".
struct Seen {
    QString kind;
    // Points in the file's own coordinates; texts have none.
    QVector<QPointF> pts;
};

double distanceTo(const QPointF& p, const Seen& s) {
    double best = INFINITY;
    // A ring also counts its closing segment from the last point back to the first. With a single
    // point the loop still runs once, with a equal to b, len2 at 0 and t at 0, which gives the
    // distance to that point. For example, p = (1, 1) against the segment (0, 0)-(2, 0) has t =
    // 0.5, foot (1, 0) and distance 1.
    const qsizetype n = s.pts.size(), ends = s.kind == "ring" ? n : n - 1;
    for (qsizetype i = 0; i < std::max<qsizetype>(ends, 1); ++i) {
        const QPointF a = s.pts[i], b = s.pts[(i + 1) % n], d = b - a;
        const double len2 = QPointF::dotProduct(d, d);
        const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / len2, 0.0, 1.0) : 0;
        best = std::min(best, std::hypot((a + d * t - p).x(), (a + d * t - p).y()));
    }
    return best;
}

// Each expected shape is one seen: the same kind, starting at its first point, passing by the others.
void expectSeen(QList<Seen> seen, const QList<Seen>& expected, double tol) {
    EXPECT_EQ(seen.size(), expected.size());
    for (const Seen& e : expected) {
        // A seen shape matches when its kind is equal, its first point lies within tol of the
        // expected first point, and every expected point lies within tol of its path. Texts give
        // no points, so they match by kind, text and angle alone.
        const auto match = std::find_if(seen.begin(), seen.end(), [&](const Seen& s) {
            if (s.kind != e.kind || (e.pts.size() && s.pts.isEmpty())) return false;
            if (e.pts.size() && std::hypot((s.pts[0] - e.pts[0]).x(), (s.pts[0] - e.pts[0]).y()) > tol) return false;
            return std::all_of(e.pts.begin(), e.pts.end(), [&](const QPointF& p) { return distanceTo(p, s) <= tol; });
        });
        EXPECT_NE(match, seen.end()) << e.kind.toStdString() << " from " << (e.pts.size() ? e.pts[0].x() : 0) << ","
                                     << (e.pts.size() ? e.pts[0].y() : 0);
        // Erasing the match means each seen shape answers one expected shape at most. seen is a
        // copy, so the caller's list is left untouched.
        if (match != seen.end()) seen.erase(match);
    }
    // Whatever is left was drawn but not expected.
    for (const Seen& s : seen)
        ADD_FAILURE() << "not expected: " << s.kind.toStdString() << " from " << s.pts.value(0).x() << ","
                      << s.pts.value(0).y();
}

// Foreign files written by an independent library (tests/data/drawings, see PROVENANCE.md there), in
// the drawing window and as a base map, against coordinates worked out by hand to 0.1 % of their extent.
TEST(DxfForeign, EveryKindIsDrawnWhereItsFileSaysOnBothPaths) {
    // c and s are the cosine and sine of 15 degrees, and r2 is √0.5. They appear in the points
    // worked out by hand below.
    const double c = std::cos(M_PI / 12), s = std::sin(M_PI / 12), r2 = std::sqrt(0.5);
    // The same block drawing, expected from both the R12 and the R2000 file.
    const QList<Seen> blocks = {
        {"line", {{10, 20}, {10, 24}}}, {"ring", {{9, 23}, {8.5, 22}, {9, 21}}}, {"text:B-1@90", {}},
        {"line", {{30, 20}, {28, 20}}}, {"ring", {{29.5, 21}, {28.5, 21}}},
        {"line", {{45, 0}, {47, 0}}}, {"ring", {{46.5, 1}, {45.5, 1}}}, {"line", {{40, 0}, {40, 5}}},
        {"line", {{0, 40}, {2, 40}}}, {"line", {{10, 40}, {12, 40}}}, {"line", {{0, 45}, {2, 45}}},
        {"line", {{10, 45}, {12, 45}}}, {"ring", {{1.5, 41}}}, {"ring", {{11.5, 41}}}, {"ring", {{1.5, 46}}},
        {"ring", {{11.5, 46}}}, {"line", {{-60, 0}, {-62, 0}}}, {"ring", {{-60.5, 1}, {-61.5, 1}}},
        {"line", {{50, 50}, {52, 50}}}, {"line", {{52, 52}, {50, 52}}}, {"line", {{50, 52}, {50, 50}}},
        {"ring", {{55, 50}, {57, 50}, {56, 52}}}, {"ring", {{60, 50}, {62, 50}, {62, 52}}},
        {"ring", {{60, 50}, {62, 52}, {60, 52}}}, {"line", {{65, 55}, {66, 55}, {67, 55}}},
        {"line", {{65, 57}, {67, 57}}}, {"line", {{65, 55}, {65, 57}}}, {"line", {{66, 55}, {66, 57}}},
        {"line", {{67, 55}, {67, 57}}}};
    const struct {
        const char* name;
        QPointF origin; // of the sheet, in the file
        double units;   // drawing units a file unit
        int groups;     // one for each insert
        QList<Seen> shapes;
    } files[] = {
        {"ezdxf-blocks-r12.dxf", {-70, 60}, 600, 5, blocks},
        {"ezdxf-blocks-r2000.dxf", {-70, 60}, 600, 5, blocks},
        {"ezdxf-kinds-r2018.dxf", {-20, 20}, 600, 1,
         {{"line", {{0, 0}, {1.5, 1}, {3, 2}}}, {"line", {{5, 0}, {4 + r2, r2}, {4, 1}}},
          {"line", {{7, 0}, {8, 1}, {9, 0}}}, {"point", {{10, 5}}}, {"line", {{0, 5}, {-1, 4}, {-2, 5}}},
          {"line", {{-5, -6}, {-5 + 2 * r2, -5 - r2}, {-3, -5}}}, {"text:North@90", {}},
          {"ring", {{12, 10}, {14, 10}, {14, 12}, {12, 12}}},
          {"ring", {{-10 * r2, 2}, {-10 * r2 - 2 * r2, 0}, {-10 * r2, -2}, {-8 * r2, 0}}},
          {"line", {{10, -8}, {10, -6}}}, {"line", {{15, -8}, {15, -6}}}, {"line", {{10.25, -6}, {12, -6}}},
          {"line", {{13, -6}, {14.75, -6}}}, {"ring", {{14.75, -5.9589}, {15, -6}, {14.75, -6.0411}}},
          {"ring", {{10.25, -6.0411}, {10, -6}, {10.25, -5.9589}}}, {"text:5@0", {}}}},
        {"ezdxf-survey-r2000.dxf", {500000, 4000150}, 600 / 0.0254, 3,
         {{"ring", {{500000, 4000000}, {500200, 4000000}, {500200, 4000150}, {500000, 4000150}}},
          {"ring", {{500100, 4000050}, {500108.66025, 4000055}, {500105.66025, 4000060.19615}, {500097, 4000055.19615}}},
          {"ring", {{500030, 4000090}, {500040, 4000090}, {500040, 4000096}, {500030, 4000096}}},
          {"ring", {{500180, 4000120}, {500180 + 3 * c - 1.5 * s, 4000120 - 3 * s - 1.5 * c},
                    {500180 + 9 * s, 4000120 + 9 * c}, {500180 - 3 * c - 1.5 * s, 4000120 + 3 * s - 1.5 * c}}},
          {"text:N@345", {}},
          {"line", {{500005, 4000020}, {500060, 4000035}, {500120, 4000015}, {500195, 4000030}}},
          {"line", {{500005, 4000060}, {500060, 4000075}, {500120, 4000055}, {500195, 4000070}}},
          {"line", {{500005, 4000100}, {500060, 4000115}, {500120, 4000095}, {500195, 4000110}}},
          {"point", {{500050, 4000020}}}, {"point", {{500150, 4000030}}}, {"point", {{500120, 4000100}}}}},
    };
    const QDir data(QStringLiteral(QMAR_TEST_DATA "/drawings"));
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const contour::BaseMapData map = contour::readBaseMap(data.filePath(f.name));
        // The tolerance is 0.1 % of the larger side of the base map's extent.
        const double tol = 1e-3 * std::max(map.extent.width(), map.extent.height());
        QList<Seen> onMap, inWindow, texts;
        // Rings drop their last point so that each corner appears once, as the expected rings list
        // them.
        for (const auto& [lines, kind] : {std::pair(&map.lines, "line"), std::pair(&map.rings, "ring")})
            for (const contour::Ring& ring : *lines)
                onMap << Seen{kind, QVector<QPointF>(ring.begin(), ring.end() - (*kind == 'r'))};
        for (const QPointF& p : map.points)
            onMap << Seen{"point", {p}};
        DrawModel page;
        readDxf(data.filePath(f.name), page);
        // Turns page units back into file coordinates. It divides by the units, adds the origin,
        // and subtracts for y because page y runs down. In the kinds file, the page point (600,
        // 600) gives (-20 + 1, 20 - 1) = (-19, 19).
        const auto file = [&](QPointF u) { return QPointF(f.origin.x() + u.x() / f.units, f.origin.y() - u.y() / f.units); };
        QSet<int> groups;
        for (int i = 0; i < page.count(); ++i) {
            const DrawObject& o = page.at(i);
            if (o.group) groups << o.group;
            // Lines and polylines are open; every other kind is compared as a ring.
            Seen seen{o.kind == Line || o.kind == Polyline ? "line" : "ring", {}};
            if (o.kind == Text) seen.kind = QStringLiteral("text:%1@%2").arg(o.text).arg(o.style.textAngle);
            if (o.kind == Line) seen.pts = {file(QPointF(o.x1, o.y1)), file(QPointF(o.x2, o.y2))};
            for (const QPoint& v : o.vertices)
                seen.pts << file(v);
            const QRectF frame = o.frameRect();
            // An ellipse no wider than twice the larger of 6 and the page's larger side / 400 is
            // taken as a point mark. A 6000-wide page gives 15, so a mark up to 30 wide.
            const Long mark = 2 * std::max<Long>(6, std::max(page.pageWidth(), page.pageHeight()) / 400);
            if (o.kind == Ellipse && frame.width() <= mark) seen = {"point", {file(frame.center())}};
            else if (o.kind == Ellipse)
                for (int k = 0; k < 72; ++k) {
                    const QPointF p(frame.width() / 2 * std::cos(k * M_PI / 36), frame.height() / 2 * std::sin(k * M_PI / 36));
                    const auto [cs, sn] = cosSinDegrees(o.angle);
                    seen.pts << file(frame.center() + QPointF(p.x() * cs - p.y() * sn, -(p.x() * sn + p.y() * cs)));
                }
            (o.kind == Text ? texts : inWindow) << seen;
        }
        QList<Seen> shapes, written;
        for (const Seen& e : f.shapes)
            (e.kind.startsWith("text") ? written : shapes) << e;
        // The base map holds no texts, so only the shapes are compared there. The drawing window
        // must show the texts as well.
        expectSeen(onMap, shapes, tol);
        expectSeen(inWindow + texts, shapes + written, tol);
        EXPECT_EQ(groups.size(), f.groups);
    }
    // A block that contains itself, through another, and six levels of ten by ten arrays: refused.
    for (const char* name : {"ezdxf-selfref-r2000.dxf", "ezdxf-bomb-r2000.dxf"}) {
        DrawModel page;
        QString detail;
        EXPECT_EQ(errorOf([&] { readDxf(data.filePath(name), page); }, &detail), 321) << name;
        EXPECT_TRUE(detail.startsWith(data.filePath(name))) << detail.toStdString();
        EXPECT_EQ(errorOf([&] { contour::readBaseMap(data.filePath(name)); }, &detail), qmerr::EngineCallFailed);
    }
}

} // namespace
