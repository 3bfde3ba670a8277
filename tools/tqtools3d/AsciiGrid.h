#pragma once

#include <tqtools3d/height/TUVIKGridHeightSource.h>
#include <tqtools3d/platform/foundation/TUVIKProgress.h>

#include <iosfwd>
#include <string>

namespace tqcli {

/// A grid read from an ESRI ASCII grid file ("ncols", "nrows",
/// "xllcorner"/"xllcenter", "yllcorner"/"yllcenter", "cellsize" or "dx" and
/// "dy", an optional "nodata_value", then the values row by row from the
/// northernmost row).
///
/// The values stand at the pixel centres, as GDAL places them: a grid given
/// by its lower-left corner has its first centre half a cell inside it, a
/// grid given by its lower-left centre reaches half a cell beyond it. NaN
/// values are cells without a height, like the no-data value.
struct AsciiGrid {
    TQTIN_3_12_0::TUVIKGridHeightSource::Layout layout;
    TUVIKPP_3_12_0::TUVIKArray<float> values; ///< row 0 southernmost, as the grid source holds them
    float noDataValue = -9999.0f;
};

/// Reads `path`. False with `error` naming the file, the line and the
/// problem when the file cannot be read or is not such a grid, and false
/// with an empty `error` when `progress` (stepped once per block read, may
/// be null) asks to stop.
bool readAsciiGrid(const std::string &path, AsciiGrid &grid, std::string &error,
                   TUVIKPP_3_12_0::TUVIKProgress *progress);

/// Writes `grid` as an ESRI ASCII grid given by its lower-left corner, the
/// northernmost row first; values in their shortest exact form.
void writeAsciiGrid(std::ostream &out, const AsciiGrid &grid);

} // namespace tqcli
