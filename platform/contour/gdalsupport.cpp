// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/contour/gdalsupport.h"

#include "platform/contour/contourdoc.h"

#include <cpl_error.h>
#include <cpl_string.h>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <ogr_api.h>

namespace contour {

// call_once makes driver registration and the cache bound happen once, even when threads race to
// the first call.
void ensureGdal() {
    static std::once_flag once;
    std::call_once(once, [] {
        GDALAllRegister();
        GDALSetCacheMax64(GdalCacheBytes);
    });
}

// A null handle is skipped, so a default GdalDataset closes nothing.
void GdalCloser::operator()(void* ds) const {
    if (ds) GDALClose(static_cast<GDALDatasetH>(ds));
}

GdalDataset openGdal(const QString& path, unsigned flags, const char* const* drivers) {
    ensureGdal();
    // GDAL's complaint stays off stderr; on failure the empty handle returns and the message waits
    // for raiseGdalFailure.
    QuietGdal quiet;
    return GdalDataset(GDALOpenEx(path.toUtf8().constData(), flags, drivers, nullptr, nullptr));
}

std::vector<const char*> driversBut(unsigned kind, const char* leftOut) {
    ensureGdal();
    // Any kind other than GDAL_OF_VECTOR is taken as raster.
    const char* const capability = kind == GDAL_OF_VECTOR ? GDAL_DCAP_VECTOR : GDAL_DCAP_RASTER;
    std::vector<const char*> names;
    for (int i = 0; i < GDALGetDriverCount(); ++i) {
        GDALDriverH d = GDALGetDriver(i);
        const char* name = GDALGetDriverShortName(d);
        if (GDALGetMetadataItem(d, capability, nullptr) && std::strcmp(name, leftOut) != 0)
            names.push_back(name);
    }
    names.push_back(nullptr);
    return names;
}

QString blocksBeyondBudget(GDALDatasetH ds) {
    qint64 bytes = 0;
    for (int b = 1; b <= GDALGetRasterCount(ds); ++b) {
        GDALRasterBandH band = GDALGetRasterBand(ds, b);
        int w = 0, h = 0;
        GDALGetBlockSize(band, &w, &h);
        // One block per band, a zero size counted as 1: two bands of 512 x 512 Float64 blocks add
        // 2 x 512 x 512 x 8 bytes, 4 MB.
        bytes +=
            qint64(std::max(w, 1)) * std::max(h, 1) * GDALGetDataTypeSizeBytes(GDALGetRasterDataType(band));
        // Returns at the first band that crosses the budget, naming that band's block size.
        if (bytes > MaxRasterBlockBytes)
            return QStringLiteral("blocks of %1 x %2 pixels, more than %3 MB to read at once")
                .arg(w)
                .arg(h)
                .arg(MaxRasterBlockBytes >> 20);
    }
    return {};
}

CplOptions::~CplOptions() {
    CSLDestroy(list_);
}

void CplOptions::set(const char* name, const QString& value) {
    // CSLSetNameValue replaces an existing name and may move the list, hence the reassignment.
    list_ = CSLSetNameValue(list_, name, value.toUtf8().constData());
}

QuietGdal::QuietGdal() {
    ensureGdal();
    CPLPushErrorHandler(CPLQuietErrorHandler);
    // An earlier message is cleared, so the last one read later comes from calls made while this
    // lives.
    CPLErrorReset();
}

QuietGdal::~QuietGdal() {
    CPLPopErrorHandler();
}

void raiseGdalFailure(const QString& what) {
    const QString msg = QString::fromUtf8(CPLGetLastErrorMsg());
    raiseCallFailed(msg.isEmpty() ? what : what + QStringLiteral(": ") + msg);
}

} // namespace contour
