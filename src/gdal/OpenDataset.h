#pragma once

#include "GdalRuntime.h"

#include <string>

namespace TQTIN_3_12_0 {

/// What a file is opened for.
enum class OpenFor { Vector, Raster, Either };

/// Column names for point files of the CSV format: which columns give x, y
/// and z; an empty name leaves the usual names (x, lon*, easting; y, lat*,
/// northing; z, depth*, elev*).
struct OpenOptions {
    std::string csvX;
    std::string csvY;
    std::string csvZ;
};

/// Opens `path` read-only with GDAL for `purpose`, with the open options its
/// driver needs: an S-57 cell gives one 3-D point per sounding, its depth as z.
/// FILE_NOT_FOUND when there is nothing readable at `path`,
/// FORMAT_NOT_RECOGNISED when no driver takes it for that purpose.
long openDataset(const char *path, OpenFor purpose, DatasetHandle &dataset, const OpenOptions &options = {});

/// GDAL's short name of the dataset's driver ("S57", "GPKG", ...).
const char *driverName(GDALDataset &dataset);

} // namespace TQTIN_3_12_0
