// SPDX-License-Identifier: GPL-3.0-or-later
// Every drawing file format of the table, through the drawing control: a page comes back, a damaged
// file is refused and the page stays, a refused write keeps the old file; and files that other
// programs wrote (tests/data/drawings, see PROVENANCE.md there) are read.
#include "platform/drawing/drawdump.h"
#include "platform/drawing/drawformats.h"
#include "platform/drawing/mdrawpro.h"
#include "platform/qmerror.h"
#include "support/errorof.h"
#include "support/faultydisk.h"
#include "support/testenv.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace draw;

namespace {

// Ten thousand objects of the kinds every shape format keeps, on an 11 by 8.5 inch sheet, saved
// through the control in the row's format.
struct DrawingFormats : ::testing::TestWithParam<DrawingFormat> {
    DrawingFormats() {
        // The sheet and its units are both 6600 by 5100, so one unit is one sheet unit: 6600 / 11
        // = 600 and 5100 / 8.5 = 600, that is 600 units an inch.
        page.setPageWidth(6600);
        page.setPageHeight(5100);
        page.setUnitsWidth(6600);
        page.setUnitsHeight(5100);
        for (int i = 0; i < 10000; ++i) {
            // The moduli keep every object on the sheet: x + 300 stays below 6300 and y + 200
            // below 4800. For example, i = 200 gives x = 7400 % 6000 = 1400 and y = 18200 % 4600 =
            // 4400.
            const int x = (i * 37) % 6000, y = (i * 91) % 4600;
            // Kinds cycle every five objects, so each of the five kinds gets 2000 of the 10000
            // objects.
            const Kind kind = std::array{Line, Rectangle, Ellipse, Polygon, Text}[i % 5];
            DrawObject& o = page.add(kind, x, y, x + 300, y + 200);
            // Both colours vary with i, so a format that dropped a style would give a different
            // dump.
            o.style.lineColor = RGB(i % 256, 0, 0);
            o.style.fillColor = RGB(0, i % 7 * 30, 0);
            if (o.kind == Polygon) page.setVertices(o, {QPoint(x, y), QPoint(x + 300, y), QPoint(x + 150, y + 200)});
            if (o.kind == Text) o.text = QStringLiteral("Well %1").arg(i);
        }
        // The page is written here, so every test of the row finds file("page") already saved in
        // that row's format.
        page.SaveDrawing(file("page"), 0, GetParam().code);
    }
    // Gives the row's extension to a stem inside the temporary folder, for example "page" with
    // ".kdf".
    QString file(const char* stem) const { return dir.filePath(QLatin1String(stem) + GetParam().extension); }
    void load(MDrawPro& into, const QString& path) const { into.LoadDrawing(path, 0, GetParam().code); }

    QTemporaryDir dir;
    MDrawPro page;
};

} // namespace

TEST_P(DrawingFormats, APageComesBackThroughTheControl) {
    // The extension alone must pick the same row as the code the file was saved with.
    ASSERT_EQ(formatOfName(file("page")), formatOfCode(GetParam().code));
    MDrawPro back;
    // An object placed before the load must not survive it: both counts checked below would be off
    // by one if it did.
    back.AddObject(Rectangle, 1, 2, 3, 4);
    load(back, file("page"));
    EXPECT_NEAR(back.PageWidth(), 6600, 1);
    EXPECT_NEAR(back.PageHeight(), 5100, 1);
    // A raster format keeps no shapes, so the whole sheet comes back as one Bitmap object.
    if (GetParam().raster) {
        ASSERT_EQ(back.count(), 1);
        EXPECT_EQ(back.at(0).kind, Bitmap);
        return;
    }
    ASSERT_EQ(back.count(), 10000);
    // Ids start again at 1 after a load, even though back already held an object.
    EXPECT_EQ(back.at(0).id, 1);
    // A step of 997 samples 11 objects, and since 997 % 5 = 2 the first five samples hit all five
    // kinds.
    for (int i = 0; i < 10000; i += 997) EXPECT_EQ(back.at(i).kind, page.at(i).kind) << i;
}

TEST_P(DrawingFormats, DamagedFilesRaise321AndLeaveThePage) {
    const QByteArray whole = readRaw(file("page"));
    QByteArray garbled = whole;
    garbled[garbled.size() / 2] = char(0xFF); // somewhere in a record: may or may not matter
    // Overwriting the first 8 bytes breaks the file's header whatever the middle byte did.
    garbled.replace(0, 8, QByteArray(8, 'x'));
    QList<QByteArray> damaged = {"Sample results\r\nMW-1,12.5\r\n", garbled};
    // Cuts of 0 to 100 bytes end inside or just after the header; the half and two-thirds cuts end
    // inside the records.
    for (qsizetype cut : {0, 3, 30, 40, 100}) damaged << whole.left(cut);
    damaged << whole.left(whole.size() / 2) << whole.left(whole.size() * 2 / 3);
    MDrawPro into;
    into.AddObject(Rectangle, 1, 2, 3, 4);
    // This snapshot and the page width are compared after each refused load, so a half-read file
    // must change nothing.
    const QStringList before = dumpDrawing(into);
    const Long width = into.PageWidth();
    for (const QByteArray& bytes : damaged) {
        // The first 40 bytes name the failing input in a failure message.
        SCOPED_TRACE(bytes.left(40).toStdString());
        writeRaw(file("bad"), bytes);
        QString detail;
        EXPECT_EQ(errorOf([&] { load(into, file("bad")); }, &detail), 321);
        // The error's detail must begin with the path of the file that was refused.
        EXPECT_TRUE(detail.startsWith(file("bad"))) << detail.toStdString();
        EXPECT_EQ(dumpDrawing(into), before);
        EXPECT_EQ(into.PageWidth(), width);
    }
    // A file that does not exist gives 53 rather than 321, and still leaves the page as it was.
    EXPECT_EQ(errorOf([&] { load(into, file("missing")); }), 53);
    EXPECT_EQ(dumpDrawing(into), before);
}

TEST_P(DrawingFormats, ARefusedWriteKeepsTheOldFile) {
    // No such folder exists, so the save must fail with PathFileAccess and create nothing.
    const QString nowhere = dir.filePath(QStringLiteral("no/such/folder/a") + GetParam().extension);
    EXPECT_EQ(errorOf([&] { page.SaveDrawing(nowhere, 0, GetParam().code); }), qmerr::PathFileAccess);
    EXPECT_FALSE(QFile::exists(nowhere));
    // Three bytes of old content, which the refused save below must not replace.
    writeRaw(file("page"), "old");
    {
        FileSizeLimit full(64);
        EXPECT_EQ(errorOf([&] { page.SaveDrawing(file("page"), 0, GetParam().code); }), 61);
    }
    EXPECT_EQ(readRaw(file("page")), "old");
    // Only file("page") may remain: a failed save must leave no partial or extra file in the
    // folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(file("page")).fileName()});
}

TEST_P(DrawingFormats, AShapeWithHolesComesBackAsOneShape) {
    // A grey frame ring by the alternate rule, and two squares that overlap by the winding rule.
    MDrawPro holes;
    holes.setPageWidth(3000);
    holes.setPageHeight(3000);
    holes.setUnitsWidth(3000);
    holes.setUnitsHeight(3000);
    // An outer square from 300 to 1500 with an inner ring from 600 to 1200; by the alternate rule
    // the inner ring is a hole.
    holes.addRings({{{300, 300}, {1500, 300}, {1500, 1500}, {300, 1500}}, {{600, 600}, {1200, 600}, {1200, 1200}, {600, 1200}}},
                   FillRule::Alternate).style.fillColor = RGB(128, 128, 128);
    // Both squares run in the same direction, so by the winding rule their overlap from 2100 to
    // 2400 is filled, not a hole.
    holes.addRings({{{1800, 1800}, {2400, 1800}, {2400, 2400}, {1800, 2400}}, {{2100, 2100}, {2700, 2100}, {2700, 2700}, {2100, 2700}}},
                   FillRule::Winding).style.fillColor = RGB(0, 0, 255);
    holes.SaveDrawing(file("holes"), 0, GetParam().code);
    MDrawPro back;
    load(back, file("holes"));
    if (!GetParam().raster) {
        // Vector formats must keep every ring and fill rule exactly, so the dumps are compared
        // whole.
        EXPECT_EQ(dumpDrawing(back).join('\n').toStdString(), dumpDrawing(holes).join('\n').toStdString());
        return;
    }
    // 60 pixels an inch: the hole, the ring, where the squares overlap.
    const QImage picture = back.at(0).picture;
    // 3000 units are 5 inches, which is 300 pixels. Pixel 90 is 900 units (in the hole), pixel 45
    // is 450 units (in the ring), and pixel 225 is 2250 units (in the overlap).
    EXPECT_EQ(picture.pixel(90, 90) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(picture.pixel(45, 90) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(picture.pixel(225, 225) & 0xFFFFFF, 0x0000FFu);
}

INSTANTIATE_TEST_SUITE_P(Table, DrawingFormats, ::testing::ValuesIn(drawingFormats()),
                         [](const auto& info) { return std::string(info.param.extension + 1); });

TEST(DrawingFormatTable, CodesAndNamesPickOneRowAndOthersAreRefused) {
    QStringList rows;
    for (const DrawingFormat& f : drawingFormats()) {
        rows << QStringLiteral("%1 %2").arg(QLatin1String(f.extension)).arg(f.code);
        EXPECT_EQ(formatOfCode(f.code), &f);
        // An upper-case extension after a path must still find its row.
        EXPECT_EQ(formatOfName(QStringLiteral("/d/A") + QString::fromLatin1(f.extension).toUpper()), &f);
    }
    // In the order of the save dialog's type entries.
    EXPECT_EQ(rows, QStringList({".kdf 10", ".dxf 13", ".bmp 1", ".wmf 2", ".emf 4"}));
    // Refused names: an empty name, a bare word with no dot, an extension that is not last, an
    // unknown one, and a prefix of a known one.
    for (const char* other : {"", "kdf", "a.kdf.txt", "/d/notes.txt", "a.kd"})
        EXPECT_EQ(formatOfName(other), nullptr) << other;

    MDrawPro page;
    page.AddObject(Rectangle, 0, 0, 10, 10);
    // Code 7 matches no row, so both calls fail with InvalidArgument and the page keeps its one
    // object.
    EXPECT_EQ(errorOf([&] { page.SaveDrawing(QStringLiteral("/tmp/a.xyz"), 0, 7); }), qmerr::InvalidArgument);
    EXPECT_EQ(errorOf([&] { page.LoadDrawing(QStringLiteral("/tmp/a.xyz"), 0, 7); }), qmerr::InvalidArgument);
    EXPECT_EQ(page.count(), 1);
}

// Each file's sheet, its first object's frame, and its objects' kinds with the texts.
TEST(DrawingFormatTable, FilesOfOtherProgramsAreRead) {
    // These files hold their text as outlines, so the eight glyphs come back as eight polygons.
    const QString glyphs = QStringLiteral(" polygon").repeated(8); // the text as outlines
    const struct { QString name; QSize sheet; QRect first; QString objects; } files[] = {
        {"ezdxf-site-r12.dxf", {6600, 5100}, {600, 4500, 5400, 0}, "line polygon ellipse polyline text:MW-1 12.5"},
        {"ezdxf-site-r2000.dxf", {6600, 5100}, {600, 4500, 5400, 0},
         "line polygon ellipse polyline text:MW-1 12.5 text:Site plan text:north well field ellipse polygon"},
        {"inkscape-site.emf", {2409, 1819}, {120, 120, 960, 600}, "polygon polygon polyline polygon" + glyphs},
        {"inkscape-site.wmf", {2400, 1800}, {120, 120, 960, 600}, "polygon polygon polyline polygon" + glyphs},
    };
    const QDir dir(QStringLiteral(QMAR_TEST_DATA "/drawings"));
    QStringList named;
    for (const auto& f : files) {
        SCOPED_TRACE(f.name.toStdString());
        named << f.name;
        MDrawPro page;
        // The row is chosen from each file's name.
        page.LoadDrawing(dir.filePath(f.name), 0, formatOfName(f.name)->code);
        EXPECT_EQ(QSize(page.PageWidth(), page.PageHeight()), f.sheet);
        ASSERT_GT(page.count(), 0);
        EXPECT_EQ(page.at(0).frameRect().toRect(), f.first);
        QStringList objects;
        for (int i = 0; i < page.count(); ++i)
            objects << kindName(page.at(i).kind) + (page.at(i).kind == Text ? ":" + page.at(i).text : QString());
        EXPECT_EQ(objects.join(u' '), f.objects);
    }
    // The files of test_dxffile.cpp's table, their script, and nothing no test reads.
    named << QStringLiteral("ezdxf-blocks-r12.dxf") << QStringLiteral("ezdxf-blocks-r2000.dxf")
          << QStringLiteral("ezdxf-bomb-r2000.dxf") << QStringLiteral("ezdxf-kinds-r2018.dxf")
          << QStringLiteral("ezdxf-selfref-r2000.dxf") << QStringLiteral("ezdxf-survey-r2000.dxf")
          << QStringLiteral("mkforeign.py") << QStringLiteral("PROVENANCE.md");
    named << dir.entryList({QStringLiteral("mkmeta*")}, QDir::Files); // its metafiles: test_metafiles
    // Sorting the names the same way entryList does makes any unlisted file in the folder fail the
    // comparison.
    named.sort(Qt::CaseInsensitive);
    EXPECT_EQ(dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase), named);
}
