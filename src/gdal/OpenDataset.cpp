/*
 * Opens a file in two steps: GDAL first identifies the driver, then the file is opened with that
 * driver alone and the options chosen for it. The helpers from GdalRuntime.h register the drivers,
 * silence messages during the call and own the resulting dataset.
 */
#include "OpenDataset.h"

#include <tqtools3d/gdal/TUVIKGdalStatus.h>

#include <cpl_vsi.h>
#include <gdal_priv.h>

#include <cstring>
#include <string>

namespace TQTIN_3_12_0 {

namespace Status = TUVIKGdalStatus;

namespace {

unsigned int openFlags(OpenFor purpose)
{
    switch (purpose) {
    case OpenFor::Vector:
        return GDAL_OF_VECTOR;
    case OpenFor::Raster:
        return GDAL_OF_RASTER;
    case OpenFor::Either:
        break;
    }
    return GDAL_OF_VECTOR | GDAL_OF_RASTER;
}

} // namespace

long openDataset(const char *path, OpenFor purpose, DatasetHandle &dataset, const OpenOptions &options)
{
    registerGdalDrivers();
    QuietGdalErrors quiet;
    // Closes a dataset the handle still held, so after a failure the handle is empty.
    dataset.reset();
    VSIStatBufL stat;
    // VSIStatL also understands GDAL's virtual paths, such as those under /vsimem/.
    if (!path || VSIStatL(path, &stat) != 0)
        return Status::FILE_NOT_FOUND;

    const unsigned int flags = openFlags(purpose);
    // Vector drivers first: x y z text in CSV is also taken by a raster
    // driver of regular grids, which fails on scattered points.
    GDALDriverH driver =
        purpose == OpenFor::Either ? GDALIdentifyDriverEx(path, GDAL_OF_VECTOR, nullptr, nullptr) : nullptr;
    // Reached for a plain vector or raster request, and for Either when no vector driver took the
    // file.
    if (!driver)
        driver = GDALIdentifyDriverEx(path, flags, nullptr, nullptr);
    if (!driver)
        return Status::FORMAT_NOT_RECOGNISED;
    const char *name = GDALGetDriverShortName(driver);
    // Limits GDALOpenEx to the identified driver, so the options below can't reach a different
    // one.
    const char *const allowed[] = {name, nullptr};
    const char *const s57Options[] = {"SPLIT_MULTIPOINT=ON", "ADD_SOUNDG_DEPTH=ON", nullptr};
    // These strings must live until GDALOpenEx returns, because csvOptions holds pointers into
    // them. A csvX of "E" gives "X_POSSIBLE_NAMES=E", while an empty csvY still uses the usual
    // names.
    const std::string csvX = "X_POSSIBLE_NAMES=" + (options.csvX.empty() ? "x,lon*,easting" : options.csvX);
    const std::string csvY = "Y_POSSIBLE_NAMES=" + (options.csvY.empty() ? "y,lat*,northing" : options.csvY);
    const std::string csvZ = "Z_POSSIBLE_NAMES=" + (options.csvZ.empty() ? "z,depth*,elev*" : options.csvZ);
    const char *const csvOptions[] = {csvX.c_str(), csvY.c_str(), csvZ.c_str(), nullptr};
    const char *const *openOptions = std::strcmp(name, "S57") == 0   ? s57Options
                                     : std::strcmp(name, "CSV") == 0 ? csvOptions
                                                                     : nullptr;
    dataset.reset(GDALDataset::FromHandle(
        GDALOpenEx(path, flags | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR, allowed, openOptions, nullptr)));
    return dataset ? Status::OK : Status::FORMAT_NOT_RECOGNISED;
}

const char *driverName(GDALDataset &dataset)
{
    GDALDriver *driver = dataset.GetDriver();
    // A dataset without a driver gives "", so callers can pass the result to strcmp.
    return driver ? driver->GetDescription() : "";
}

} // namespace TQTIN_3_12_0
