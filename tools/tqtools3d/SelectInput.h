#pragma once

#include "SelectOptions.h"

#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>
#include <tqtools3d/selection/TUVIKSoundingTextReader.h>

#include <string>

namespace tqcli {

/// Whether select reads `path` as x y z text itself: standard input, and
/// files ending in .xyz, .txt, .dat, .pts or .csv (or with no ending, as
/// a folder named "." has).
/// Every other file is read through GDAL.
bool isSoundingText(const std::string &path);

/// Reads the soundings of a file GDAL reads (a point layer such as an S-57
/// cell's SOUNDG, GeoPackage, Shapefile or GeoJSON; or a raster, a sounding
/// at every cell with a value) as depths, positive down: by the format's
/// convention, or as elevations when `elevations` says so. Fills `read` as
/// the text reader would (each sounding's "line" is its number in the file,
/// from 1) and `system` with the file's coordinate system (or --crs). False,
/// with a message naming the file, on failure.
bool readSoundingFile(const SelectOptions &options, bool elevations,
                      TQTIN_3_12_0::TUVIKSoundingTextReader::Result &read, TUVIKPP_3_12_0::TUVIKCoordSystem &system,
                      std::string &error);

} // namespace tqcli
