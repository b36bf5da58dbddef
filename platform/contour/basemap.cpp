// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/contour/basemap.h"

#include "platform/contour/contourdoc.h"
#include "platform/contour/gdalsupport.h"
#include "platform/drawing/drawcodecs.h"
#include "platform/drawing/dxfmap.h"
#include "platform/drawing/dxfrecords.h"
#include "platform/filenames.h"
#include "platform/qmerror.h"
#include "platform/textfile.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <ogr_api.h>

namespace contour {

namespace {

// The longer side of a base map's picture: the map's box on the page is at most 7.3 by 6.9 inches,
// and 400 dots an inch is more than a picture beneath the contours shows.
constexpr int MaxBaseMapPixels = 3000;

// GDAL's DXF driver may never return on a damaged file: a DXF is read by the program's own reader.
bool isDxf(const QString& file) {
    if (file.endsWith(QLatin1String(".dxf"), Qt::CaseInsensitive)) return true;
    QuietGdal quiet;
    const char* const dxf[] = {"DXF", nullptr};
    return GDALIdentifyDriverEx(file.toUtf8().constData(), GDAL_OF_VECTOR, dxf, nullptr) != nullptr;
}

// A line, or with closed a ring ending at its first point.
void addPath(const QVector<QPointF>& pts, bool closed, const QString& path, BaseMapData& out) {
    Ring r;
    r.reserve(size_t(pts.size()) + 1);
    for (const QPointF& p : pts) {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            raiseCallFailed(QStringLiteral("coordinates out of range in ") + path);
        r.emplace_back(p.x(), p.y());
    }
    if (closed && r.size() >= 3) {
        if (r.back() != r.front()) r.push_back(r.front());
        out.rings.push_back(std::move(r));
    } else if (r.size() >= 2) {
        out.lines.push_back(std::move(r));
    }
}

// The outlines of a DXF's entities in the file's own coordinates, seen from above, blocks expanded:
// arcs and bulges as short straight pieces, solids and hatch loops as rings, points as points. Texts
// and images are left out, as is what the drawing hides (layers that are off, invisible and
// paper-space entities).
void readDxf(const QString& file, const QString& path, BaseMapData& out) {
    using draw::dxf::Entity;
    const qtext::WholeFile bytes(file);
    const draw::dxf::Records records = [&] {
        try {
            return draw::dxf::readRecords(bytes.bytes(), path);
        } catch (const QmError& e) {
            if (e.number() != qmerr::DamagedFile) throw;
            raiseCallFailed(QStringLiteral("a damaged drawing file: ") + e.detail());
        }
    }();
    // Angles as the file gives them may be any size: taken round once, so an arc has its few pieces.
    const auto angle = [](double a) { return std::remainder(a, 2 * M_PI); };
    for (size_t i = 0; i < records.entities.size(); ++i) {
        const Entity& e = records.entities[i];
        if (e.invisible || e.attrib.paperSpace ||
            records.layers.value(records.decode(e.attrib.layer).toUpper()).hidden)
            continue;
        QVector<QPointF> pts;
        bool closed = false;
        switch (e.type) {
        case Entity::LineE:
            pts = e.pts;
            break;
        case Entity::PolyE: {
            const qsizetype n = e.pts.size();
            if (n == 0) break;
            pts << e.pts[0];
            for (qsizetype k = 0; k + 1 < n || (e.closed && k < n && n > 1); ++k)
                draw::dxf::appendBulge(pts, e.pts[k], e.pts[(k + 1) % n],
                                       k < e.bulges.size() ? e.bulges[k] : 0);
            closed = e.closed;
            break;
        }
        case Entity::CircleE:
            draw::dxf::appendArc(pts, e.c, QPointF(e.r, 0), 1, 0, 2 * M_PI, true);
            closed = true;
            break;
        case Entity::ArcE:
            draw::dxf::appendArc(pts, e.c, QPointF(e.r, 0), 1, angle(e.a1), angle(e.a2), true);
            break;
        case Entity::EllipseE:
            closed = std::abs(std::abs(e.a2 - e.a1) - 2 * M_PI) < 1e-9;
            draw::dxf::appendArc(pts, e.c, e.axis, e.ratio, closed ? 0 : angle(e.a1),
                                 closed ? 2 * M_PI : angle(e.a2), true);
            break;
        case Entity::SolidE:
            pts = e.pts;
            if (draw::dxf::near(pts[2], pts[3], 1e-12)) pts.removeLast();
            closed = true;
            break;
        case Entity::HatchE:
            for (const QVector<QPointF>& loop :
                 e.loops.isEmpty() && !e.raw.empty() ? draw::dxf::fillLoops(e.raw) : e.loops)
                addPath(loop, true, path, out);
            break;
        case Entity::PointE:
            if (!std::isfinite(e.pts[0].x()) || !std::isfinite(e.pts[0].y()))
                raiseCallFailed(QStringLiteral("coordinates out of range in ") + path);
            out.points.emplace_back(e.pts[0].x(), e.pts[0].y());
            break;
        default:
            break;
        }
        addPath(pts, closed, path, out);
    }
}

Ring points(OGRGeometryH g) {
    Ring r;
    const int n = OGR_G_GetPointCount(g);
    r.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        r.emplace_back(OGR_G_GetX(g, i), OGR_G_GetY(g, i));
    return r;
}

void collect(OGRGeometryH g, BaseMapData& out) {
    if (!g) return;
    switch (wkbFlatten(OGR_G_GetGeometryType(g))) {
    case wkbPoint:
        out.points.emplace_back(OGR_G_GetX(g, 0), OGR_G_GetY(g, 0));
        return;
    case wkbLineString:
    case wkbLinearRing:
        if (OGR_G_GetPointCount(g) >= 2) out.lines.push_back(points(g));
        return;
    case wkbPolygon:
        for (int i = 0; i < OGR_G_GetGeometryCount(g); ++i) {
            Ring r = points(OGR_G_GetGeometryRef(g, i));
            if (r.size() >= 3) out.rings.push_back(std::move(r));
        }
        return;
    default:
        // Multi-part geometries and collections: their parts.
        for (int i = 0; i < OGR_G_GetGeometryCount(g); ++i)
            collect(OGR_G_GetGeometryRef(g, i), out);
    }
}

void readVector(GDALDatasetH ds, BaseMapData& out) {
    for (int l = 0; l < GDALDatasetGetLayerCount(ds); ++l) {
        OGRLayerH layer = GDALDatasetGetLayer(ds, l);
        OGR_L_ResetReading(layer);
        while (OGRFeatureH f = OGR_L_GetNextFeature(layer)) {
            if (OGRGeometryH g = OGR_F_GetGeometryRef(f)) {
                // Arcs and curves as the short straight pieces the drawing can hold.
                OGRGeometryH linear = OGR_G_GetLinearGeometry(g, 0, nullptr);
                collect(linear, out);
                OGR_G_DestroyGeometry(linear);
            }
            OGR_F_Destroy(f);
        }
    }
}

// The raster read reduced to at most MaxBaseMapPixels along its longer side: GDAL reads from its
// overviews where the file has them.
QImage rasterPicture(GDALDatasetH ds) {
    const int fullW = GDALGetRasterXSize(ds), fullH = GDALGetRasterYSize(ds), bands = GDALGetRasterCount(ds);
    if (fullW <= 0 || fullH <= 0 || bands <= 0) return {};
    QSize size(fullW, fullH);
    if (std::max(fullW, fullH) > MaxBaseMapPixels)
        size = size.scaled(MaxBaseMapPixels, MaxBaseMapPixels, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    const int w = size.width(), h = size.height();
    QuietGdal quiet; // a read that fails is our refusal, not a message on the terminal
    QImage img(w, h, bands >= 4 ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const int channels = bands >= 4 ? 4 : 3;
    std::vector<uint8_t> plane(size_t(w) * size_t(h));
    for (int c = 0; c < channels; ++c) {
        GDALRasterBandH band = GDALGetRasterBand(ds, bands >= 3 ? c + 1 : 1);
        if (bands >= 3 || c == 0) {
            GDALColorTableH table = GDALGetRasterColorTable(band);
            if (bands < 3 && table) {
                std::vector<int> index(plane.size());
                if (GDALRasterIO(band, GF_Read, 0, 0, fullW, fullH, index.data(), w, h, GDT_Int32, 0, 0) !=
                    CE_None)
                    return {};
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        const GDALColorEntry* e = GDALGetColorEntry(table, index[size_t(y) * w + x]);
                        img.setPixel(x, y, e ? qRgb(e->c1, e->c2, e->c3) : qRgb(255, 255, 255));
                    }
                return img;
            }
            if (GDALGetRasterDataType(band) == GDT_Byte) {
                if (GDALRasterIO(band, GF_Read, 0, 0, fullW, fullH, plane.data(), w, h, GDT_Byte, 0, 0) !=
                    CE_None)
                    return {};
            } else {
                // Other values stretched over the grey scale.
                std::vector<double> v(plane.size());
                if (GDALRasterIO(band, GF_Read, 0, 0, fullW, fullH, v.data(), w, h, GDT_Float64, 0, 0) !=
                    CE_None)
                    return {};
                const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
                const double span = *hi - *lo;
                for (size_t i = 0; i < v.size(); ++i)
                    plane[i] = uint8_t(span > 0 ? std::lround((v[i] - *lo) / span * 255) : 128);
            }
        }
        for (int y = 0; y < h; ++y) {
            uint8_t* line = img.scanLine(y);
            for (int x = 0; x < w; ++x)
                line[x * channels + c] = plane[size_t(y) * w + x];
        }
    }
    return img;
}

QRectF extentOf(const BaseMapData& d) {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    auto take = [&](QPointF p) {
        x0 = std::min(x0, p.x());
        y0 = std::min(y0, p.y());
        x1 = std::max(x1, p.x());
        y1 = std::max(y1, p.y());
    };
    for (const Ring& r : d.lines)
        std::for_each(r.begin(), r.end(), take);
    for (const Ring& r : d.rings)
        std::for_each(r.begin(), r.end(), take);
    std::for_each(d.points.begin(), d.points.end(), take);
    // A drawing with no width or no height gets the other as both, so that it can be fitted.
    double w = x1 - x0, h = y1 - y0;
    if (w <= 0 && h <= 0) w = h = 1;
    if (w <= 0) w = h;
    if (h <= 0) h = w;
    return QRectF((x0 + x1) / 2 - w / 2, (y0 + y1) / 2 - h / 2, w, h);
}

} // namespace

BaseMapData readBaseMap(const QString& path) {
    const QString file = qfile::Resolve(path);
    if (path.isEmpty() || !QFileInfo(file).isFile())
        raiseCallFailed(QStringLiteral("file not found: ") + path);
    BaseMapData out;
    const bool dxf = isDxf(file);
    if (dxf) {
        readDxf(file, path, out);
    } else {
        static const std::vector<const char*> notDxf = driversBut(GDAL_OF_VECTOR, "DXF");
        if (GdalDataset vec = openGdal(file, GDAL_OF_VECTOR, notDxf.data())) readVector(vec.get(), out);
    }
    if (!out.lines.empty() || !out.rings.empty() || !out.points.empty()) {
        out.extent = extentOf(out);
        if (std::isfinite(out.extent.width()) && std::isfinite(out.extent.height())) return out;
        raiseCallFailed(QStringLiteral("coordinates out of range in ") + path);
    }
    if (dxf) raiseCallFailed(QStringLiteral("nothing to draw in ") + path);
    out = BaseMapData{};
    GdalDataset raster = openGdal(file, GDAL_OF_RASTER);
    // Checked before any pixel is read: a header of a few bytes may claim blocks of any size.
    if (raster)
        if (const QString why = blocksBeyondBudget(raster.get()); !why.isEmpty())
            raiseCallFailed(path + QStringLiteral(": ") + why);
    // Qt decodes from the file's bytes in memory, and most of its readers decode the whole picture
    // before reducing it: a picture larger than the map shows, or a larger file, is left to GDAL
    // where GDAL reads it, a block at a time and reduced.
    const bool large = raster && std::max(GDALGetRasterXSize(raster.get()), GDALGetRasterYSize(raster.get())) >
                                     MaxBaseMapPixels;
    if (!large && QFileInfo(file).size() <= MaxRasterBlockBytes) {
        try {
            out.picture =
                draw::readImageFile(file, qmerr::DamagedFile, QSize(MaxBaseMapPixels, MaxBaseMapPixels));
        } catch (const QmError& e) { // no picture Qt reads, or not at this size: perhaps GDAL reads it
            if (e.number() != qmerr::DamagedFile && !(e.number() == qmerr::ImageTooLarge && raster)) throw;
        }
    }
    if (out.picture.isNull() && raster) out.picture = rasterPicture(raster.get());
    if (out.picture.isNull()) raiseCallFailed(QStringLiteral("not a map or picture file: ") + path);
    // The extent is the full raster's, however reduced the picture.
    const QSize full = raster ? QSize(GDALGetRasterXSize(raster.get()), GDALGetRasterYSize(raster.get()))
                              : out.picture.size();
    out.extent = QRectF(0, 0, full.width(), full.height());
    double t[6];
    if (raster && GDALGetGeoTransform(raster.get(), t) == CE_None && t[2] == 0 && t[4] == 0) {
        const double w = std::fabs(t[1]) * full.width(), h = std::fabs(t[5]) * full.height();
        if (w > 0 && h > 0)
            out.extent = QRectF(std::min(t[0], t[0] + t[1] * full.width()),
                                std::min(t[3], t[3] + t[5] * full.height()), w, h);
    }
    return out;
}

} // namespace contour
