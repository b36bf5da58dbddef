// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <gdal.h>
#include <memory>
#include <vector>

// Small helpers for calling GDAL: drivers registered once, data sets closed on scope exit, option
// lists, and GDAL's own error printing kept quiet while a failure is turned into our error.
namespace contour {

// GDAL's block cache: blocks read again while a reduced picture or a grid's rows are read. Without
// a bound GDAL takes a share of the machine's memory.
constexpr qint64 GdalCacheBytes = 64LL << 20;
// The most one read of a raster may make GDAL hold: it reads whole blocks, a block of every band of
// a pixel at once, and a header of a few bytes may claim blocks of any size.
constexpr qint64 MaxRasterBlockBytes = 256LL << 20;

// Registers GDAL's drivers and bounds its cache on first use.
void ensureGdal();

struct GdalCloser {
    void operator()(void* ds) const;
};

class GdalDataset {
public:
    GdalDataset() = default;
    explicit GdalDataset(GDALDatasetH ds) : ds_(ds) {}
    GDALDatasetH get() const { return ds_.get(); }
    explicit operator bool() const { return bool(ds_); }

private:
    std::unique_ptr<void, GdalCloser> ds_;
};

// Opens a file that GDAL reads (flags as GDALOpenEx takes them), by the drivers listed (a list ending
// in null; null for all); an empty handle when it cannot.
GdalDataset openGdal(const QString& path, unsigned flags, const char* const* drivers = nullptr);
// The names of GDAL's drivers of a kind (GDAL_OF_VECTOR or GDAL_OF_RASTER) but one, as openGdal
// takes them.
std::vector<const char*> driversBut(unsigned kind, const char* leftOut);
// Empty when a block of every band of the raster fits MaxRasterBlockBytes, else what is too large.
QString blocksBeyondBudget(GDALDatasetH ds);

class CplOptions {
public:
    CplOptions() = default;
    CplOptions(const CplOptions&) = delete;
    CplOptions& operator=(const CplOptions&) = delete;
    ~CplOptions();
    void set(const char* name, const QString& value);
    char** list() const { return list_; }

private:
    char** list_ = nullptr;
};

// GDAL reports nothing on stderr while one of these lives; the last message stays readable.
class QuietGdal {
public:
    QuietGdal();
    ~QuietGdal();
    QuietGdal(const QuietGdal&) = delete;
    QuietGdal& operator=(const QuietGdal&) = delete;
};

// Raises 432 with what, and GDAL's last message when it has one.
[[noreturn]] void raiseGdalFailure(const QString& what);

} // namespace contour
