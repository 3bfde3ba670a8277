#pragma once

#include <tqtools3d/height/TUVIKHeightSource.h>

#include <memory>
#include <string>

namespace tqpy {

/// The height source over band 1 of the raster file `path`, read through
/// GDAL, with NaN where a cell has no height. Raises TqError when GDAL
/// cannot open it. Needs no GIL.
std::unique_ptr<TQTIN_3_12_0::TUVIKHeightSource> openRasterFile(const std::string &path, bool bilinear);

} // namespace tqpy
