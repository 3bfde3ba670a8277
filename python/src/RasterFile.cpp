/*
 * Opens a raster file through GDAL with the chosen interpolation and hands the caller ownership
 * through the base type, so code that samples it needs no GDAL headers; a failed open becomes an
 * exception.
 */
#include "RasterFile.h"

#include "TqError.h"

#include <tqtools3d/gdal/TUVIKGdalRastHeightSource.h>

#include <cmath>

namespace tqpy {

using TQTIN_3_12_0::TUVIKGdalRastHeightSource;

std::unique_ptr<TQTIN_3_12_0::TUVIKHeightSource> openRasterFile(const std::string &path, bool bilinear)
{
    TUVIKGdalRastHeightSource::Options options;
    options.interpolation = bilinear ? TUVIKGdalRastHeightSource::BILINEAR : TUVIKGdalRastHeightSource::NEAREST;
    options.dummyValue = NAN;
    std::unique_ptr<TUVIKGdalRastHeightSource> source;
    check(TUVIKGdalRastHeightSource::open(path.c_str(), options, source), ("profile: " + path).c_str());
    return source;
}

} // namespace tqpy
