// SPDX-License-Identifier: GPL-3.0-or-later
// Base maps that once hung the program or took all its memory: a 20000 x 20000 Float32 GeoTIFF,
// which must draw reduced within 300 MB; a 16 x 16 image in one 32768 x 32768 tile and a TIFF header
// of 154 bytes claiming 50000 x 50000 Float64 values, which must be refused within 2 GB; and a DXF
// this program wrote, cut short with NUL bytes in its $HANDSEED group, which must be refused within
// seconds. Grid files of a few nodes in tiles of gigabytes must be refused within 2 GB. Each case
// runs in a child process of its own, so that its peak is its own.
#include "platform/contour/contourgrid.h"
#include "platform/contour/gdalsupport.h"
#include "platform/contour/plotdoc.h"
#include "platform/drawing/drawcodecs.h"
#include "platform/drawing/drawmodel.h"
#include "platform/qmerror.h"
#include "platform/textfile.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtEndian>

#include <cmath>
#include <cstdio>
#include <functional>
#include <tuple>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Outcome {
    bool returned = false;
    bool refused = false;
    double seconds = 0;
    double peakMb = 0;
    QString what;
};

// Runs the work in a child; what it returns or the failure it raises comes back through a pipe, its
// peak resident memory from wait4.
Outcome inChild(const std::function<QString()>& work, int limitSeconds) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        alarm(unsigned(limitSeconds));
        QElapsedTimer t;
        t.start();
        QByteArray line;
        try {
            line = "0 " + work().toUtf8();
        } catch (const QmError& e) {
            line = "1 " + e.detail().toUtf8();
        }
        line = QByteArray::number(t.nsecsElapsed() / 1e9) + ' ' + line;
        const ssize_t written = write(fds[1], line.constData(), size_t(line.size()));
        _exit(written == line.size() ? 0 : 1);
    }
    close(fds[1]);
    QByteArray got;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        got.append(buf, n);
    close(fds[0]);
    int status = 0;
    rusage u{};
    wait4(pid, &status, 0, &u);
    Outcome o;
    o.peakMb = u.ru_maxrss / 1024.0;
    const QList<QByteArray> parts = got.split(' ');
    o.returned = WIFEXITED(status) && parts.size() >= 2;
    if (!o.returned) {
        o.what = QStringLiteral("did not return within %1 s").arg(limitSeconds);
        return o;
    }
    o.seconds = parts[0].toDouble();
    o.refused = parts[1] == "1";
    o.what = QString::fromUtf8(got.mid(parts[0].size() + parts[1].size() + 2));
    return o;
}

// The base map drawn into the largest map box of the page, as the contour run places it.
QString drawBaseMap(const QString& file) {
    contour::PlotDocument doc(1);
    contour::Shape& map = doc.Shapes().AddBaseMap(file);
    map.Width(7.3);
    map.Height(6.9);
    const draw::DrawModel& d = doc.drawing();
    for (int i = d.count() - 1; i >= 0; --i)
        if (d.at(i).kind == draw::Bitmap)
            return QStringLiteral("drawn, picture %1 x %2")
                .arg(d.at(i).picture.width())
                .arg(d.at(i).picture.height());
    return QStringLiteral("drawn, %1 objects").arg(d.count());
}

// A 20000 x 20000 Float32 GeoTIFF of a gentle surface, compressed as such files come.
void writeLargeGeoTiff(const QString& path) {
    contour::ensureGdal();
    const int n = 20000;
    contour::CplOptions o;
    o.set("COMPRESS", QStringLiteral("DEFLATE"));
    o.set("PREDICTOR", QStringLiteral("3"));
    GDALDatasetH ds = GDALCreate(GDALGetDriverByName("GTiff"), path.toUtf8(), n, n, 1, GDT_Float32, o.list());
    double gt[6] = {500000, 0.5, 0, 4110000, 0, -0.5};
    GDALSetGeoTransform(ds, gt);
    std::vector<float> row(n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x)
            row[size_t(x)] = float(100 + 0.002 * x + 0.001 * y);
        if (GDALRasterIO(GDALGetRasterBand(ds, 1), GF_Write, 0, y, n, 1, row.data(), n, 1, GDT_Float32, 0,
                         0) != CE_None)
            break;
    }
    GDALClose(ds);
}

// n x n Float64 values in tiles of block x block, which are never written: 16 x 16 in one tile of
// 32768 x 32768 is a file of a few hundred bytes for which GDAL would allocate 8 GB.
void writeHugeTiles(const QString& path, int n, int block) {
    contour::ensureGdal();
    contour::CplOptions o;
    o.set("TILED", QStringLiteral("YES"));
    o.set("BLOCKXSIZE", QString::number(block));
    o.set("BLOCKYSIZE", QString::number(block));
    o.set("SPARSE_OK", QStringLiteral("TRUE"));
    GDALClose(GDALCreate(GDALGetDriverByName("GTiff"), path.toUtf8(), n, n, 1, GDT_Float64, o.list()));
}

// A TIFF header alone, 154 bytes: 50000 x 50000 Float64 values in one strip of eight bytes.
QByteArray claimingHeader() {
    struct Entry {
        quint16 tag, type;
        quint32 value;
    };
    const Entry entries[] = {{256, 4, 50000}, {257, 4, 50000}, {258, 3, 64}, {259, 3, 1},
                             {262, 3, 1},     {273, 4, 8},     {277, 3, 1},  {278, 4, 50000},
                             {279, 4, 8},     {284, 3, 1},     {339, 3, 3}};
    QByteArray b("II*\0", 4);
    auto put = [&b](auto v) {
        const auto le = qToLittleEndian(v);
        b.append(reinterpret_cast<const char*>(&le), sizeof le);
    };
    put(quint32(16));
    b.append(8, '\0'); // the strip
    put(quint16(std::size(entries)));
    for (const Entry& e : entries) {
        put(e.tag);
        put(e.type);
        put(quint32(1));
        if (e.type == 3) {
            put(quint16(e.value));
            put(quint16(0));
        } else {
            put(e.value);
        }
    }
    put(quint32(0));
    return b;
}

// A page of this program as DXF, cut in half, with NUL bytes between the CR and LF of its $HANDSEED
// line: GDAL's DXF driver never returned on such a file.
void writeDamagedDxf(const QString& path) {
    draw::DrawModel page;
    page.add(draw::Line, 100, 200, 1300, 900);
    page.add(draw::Rectangle, 600, 600, 1800, 1400);
    page.add(draw::Ellipse, 3400, 500, 4200, 1700);
    draw::writeDxf(page, path);
    QByteArray b = qtext::ReadBytes(path);
    b.replace(QByteArray("$HANDSEED\r\n"), QByteArray("$HANDSEED\r\0\0\0\0\n", 15));
    qtext::WriteBytes(path, b.left(b.size() / 2));
}

// Site plans as DXF: 200,000 entities of the kinds site plans hold; a block of four entities (an
// outline with a bulge, a circle, an arc, a line) inserted 100,000 times, turned and scaled; and the
// same 400,000 entities written out, which the inserts must read in about the same time and memory.
QByteArray dxfPair(int code, const QByteArray& value) {
    return QByteArray::number(code) + '\n' + value + '\n';
}
QByteArray dxfNumber(int code, double v) {
    return dxfPair(code, QByteArray::number(v, 'g', 12));
}

QByteArray houseEntities(double x, double y, double turn, double scale) {
    const double c = std::cos(turn) * scale, s = std::sin(turn) * scale;
    const auto at = [&](double px, double py) { return std::pair(x + px * c - py * s, y + px * s + py * c); };
    QByteArray b = dxfPair(0, "LWPOLYLINE") + dxfPair(8, "BUILDINGS") + dxfPair(90, "4") + dxfPair(70, "1");
    for (const auto& [px, py, bulge] : {std::tuple(0.0, 0.0, 0.0), {10.0, 0.0, 0.4}, {10.0, 6.0, 0.0}, {0.0, 6.0, 0.0}}) {
        const auto [wx, wy] = at(px, py);
        b += dxfNumber(10, wx) + dxfNumber(20, wy) + dxfNumber(42, bulge);
    }
    const auto [cx, cy] = at(5, 3);
    b += dxfPair(0, "CIRCLE") + dxfPair(8, "WELLS") + dxfNumber(10, cx) + dxfNumber(20, cy) + dxfNumber(40, scale);
    b += dxfPair(0, "ARC") + dxfPair(8, "0") + dxfNumber(10, cx) + dxfNumber(20, cy) + dxfNumber(40, 2 * scale) +
         dxfNumber(50, turn * 180 / M_PI) + dxfNumber(51, turn * 180 / M_PI + 90);
    const auto [ax, ay] = at(0, 0);
    const auto [bx, by] = at(10, 6);
    b += dxfPair(0, "LINE") + dxfPair(8, "0") + dxfNumber(10, ax) + dxfNumber(20, ay) + dxfNumber(11, bx) +
         dxfNumber(21, by);
    return b;
}

QByteArray dxfFile(const QByteArray& blocks, const QByteArray& entities) {
    return dxfPair(0, "SECTION") + dxfPair(2, "BLOCKS") + blocks + dxfPair(0, "ENDSEC") + dxfPair(0, "SECTION") +
           dxfPair(2, "ENTITIES") + entities + dxfPair(0, "ENDSEC") + dxfPair(0, "EOF");
}

void writeMixedDxf(const QString& path) {
    QByteArray b;
    for (int i = 0; i < 200000; ++i) {
        const double x = 500000 + (i % 500) * 3.1, y = 4000000 + (i / 500) * 2.7;
        switch (i % 5) {
        case 0:
            b += dxfPair(0, "LINE") + dxfPair(8, "0") + dxfNumber(10, x) + dxfNumber(20, y) + dxfNumber(11, x + 2) +
                 dxfNumber(21, y + 1);
            break;
        case 1:
            b += dxfPair(0, "LWPOLYLINE") + dxfPair(8, "0") + dxfPair(90, "3") + dxfNumber(10, x) + dxfNumber(20, y) +
                 dxfNumber(10, x + 1) + dxfNumber(20, y + 1) + dxfNumber(42, 0.3) + dxfNumber(10, x + 2) +
                 dxfNumber(20, y);
            break;
        case 2:
            b += dxfPair(0, "CIRCLE") + dxfPair(8, "WELLS") + dxfNumber(10, x) + dxfNumber(20, y) + dxfNumber(40, 0.5);
            break;
        case 3:
            b += dxfPair(0, "ARC") + dxfPair(8, "0") + dxfNumber(10, x) + dxfNumber(20, y) + dxfNumber(40, 1) +
                 dxfNumber(50, 10) + dxfNumber(51, 120);
            break;
        default:
            b += dxfPair(0, "TEXT") + dxfPair(8, "0") + dxfNumber(10, x) + dxfNumber(20, y) + dxfNumber(40, 0.5) +
                 dxfPair(1, "MW-" + QByteArray::number(i));
        }
    }
    qtext::WriteBytes(path, dxfFile({}, b));
}

void writeInsertedDxf(const QString& inserted, const QString& flat) {
    const QByteArray block = dxfPair(0, "BLOCK") + dxfPair(8, "0") + dxfPair(2, "HOUSE") + dxfPair(70, "0") +
                             dxfNumber(10, 0) + dxfNumber(20, 0) + houseEntities(0, 0, 0, 1) + dxfPair(0, "ENDBLK");
    QByteArray inserts, entities;
    for (int i = 0; i < 100000; ++i) {
        const double x = 500000 + (i % 400) * 25.0, y = 4000000 + (i / 400) * 20.0, turn = (i % 12) * M_PI / 6,
                     scale = 0.5 + (i % 3) * 0.25;
        inserts += dxfPair(0, "INSERT") + dxfPair(8, "BUILDINGS") + dxfPair(2, "HOUSE") + dxfNumber(10, x) +
                   dxfNumber(20, y) + dxfNumber(41, scale) + dxfNumber(42, scale) + dxfNumber(50, turn * 180 / M_PI);
        entities += houseEntities(x, y, turn, scale);
    }
    qtext::WriteBytes(inserted, dxfFile(block, inserts));
    qtext::WriteBytes(flat, dxfFile({}, entities));
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString large = dir.filePath("large.tif"), tile = dir.filePath("tile.tif"),
                  header = dir.filePath("header.tif"), tiles = dir.filePath("tiles.grd"), dxf = dir.filePath("damaged.dxf"),
                  mixed = dir.filePath("mixed.dxf"), inserted = dir.filePath("inserted.dxf"), flat = dir.filePath("flat.dxf");
    // Made in a child, so that none of it stays in the memory the cases start from.
    const Outcome made = inChild(
        [&] {
            writeLargeGeoTiff(large);
            writeHugeTiles(tile, 16, 32768);
            writeHugeTiles(tiles, 4, 16000);
            qtext::WriteBytes(header, claimingHeader());
            writeDamagedDxf(dxf);
            writeMixedDxf(mixed);
            writeInsertedDxf(inserted, flat);
            return QString();
        },
        600);
    if (!made.returned || made.refused) {
        std::printf("the files could not be made: %s\n", qPrintable(made.what));
        return 1;
    }

    struct Case {
        const char* name;
        QString file;
        bool mustDraw;
        double limitMb, limitSeconds;
        const char* reference;
        QString (*open)(const QString&) = drawBaseMap;
    };
    const auto grid = [](const QString& file) {
        readGridFile(file);
        return QStringLiteral("read");
    };
    const Case cases[] = {
        {"20000 x 20000 Float32 GeoTIFF", large, true, 300, 60, "drawn, under 300 MB"},
        {"16 x 16 in one 32768 x 32768 tile", tile, false, 2048, 60, "refused, under 2 GB"},
        {"154-byte header, 50000 x 50000 Float64", header, false, 2048, 60, "refused, under 2 GB"},
        {"damaged DXF (NULs in $HANDSEED, cut short)", dxf, false, 2048, 10, "refused within seconds"},
        {"DXF of 200,000 lines, polylines, circles, arcs, texts", mixed, true, 2048, 2.5, "drawn, as before: 1.7 s"},
        {"DXF: a block of 4 entities inserted 100,000 times", inserted, true, 2048, 10, "drawn, as the next"},
        {"DXF: those 400,000 entities written out", flat, true, 2048, 10, "drawn"},
        {"grid file: 16 x 16 in one 32768 x 32768 tile", tile, false, 2048, 60, "refused, under 2 GB", grid},
        {"grid file: 4 x 4 in 16000 x 16000 tiles", tiles, false, 2048, 60, "refused, under 2 GB", grid},
    };
    std::printf("Base maps, each added and sized, and grid files, each read, in a process of its own\n");
    std::printf("  %-44s %10s %9s %9s  %-24s %s\n", "file", "size", "seconds", "peak MB", "reference", "");
    int failures = 0;
    for (const Case& c : cases) {
        const Outcome o = inChild([&] { return c.open(c.file); }, int(c.limitSeconds) * 3);
        const bool ok =
            o.returned && o.refused != c.mustDraw && o.peakMb < c.limitMb && o.seconds < c.limitSeconds;
        failures += !ok;
        std::printf("  %-44s %8.1f K %9.2f %9.0f  %-24s %s\n      %s\n", c.name,
                    QFileInfo(c.file).size() / 1024.0, o.seconds, o.peakMb, c.reference,
                    ok ? "met" : "MISSED", qPrintable(o.what));
    }
    std::printf("%s\n", failures ? "some base maps missed their mark" : "all base maps within their marks");
    return failures ? 1 : 0;
}
