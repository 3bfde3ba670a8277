/*
 * Checks a dataset's size and geotransform and copies them into a RasterPlacement, which is reset
 * first, so most failures leave it at its defaults.
 */
#include "RasterPlacement.h"

#include <tqtools3d/gdal/TUVIKGdalStatus.h>

#include <gdal_priv.h>

#include <cmath>

namespace TQTIN_3_12_0 {

namespace Status = TUVIKGdalStatus;

long rasterPlacement(GDALDataset &dataset, RasterPlacement &placement)
{
    placement = RasterPlacement();
    if (dataset.GetRasterCount() == 0 || dataset.GetRasterXSize() <= 0 || dataset.GetRasterYSize() <= 0)
        return Status::NO_RASTER;
    double transform[6];
    if (dataset.GetGeoTransform(transform) != CE_None)
        return Status::NO_GEOTRANSFORM;
    for (const double value : transform)
        if (!std::isfinite(value))
            return Status::COORDINATE_NOT_FINITE;
    // Elements 2 and 4 are the rotation terms. Rows may run either way, but a step of zero would
    // put them all at one y.
    if (transform[2] != 0.0 || transform[4] != 0.0 || !(transform[1] > 0.0) || transform[5] == 0.0)
        return Status::GEOTRANSFORM_ROTATED;
    placement.rows = dataset.GetRasterYSize();
    placement.columns = dataset.GetRasterXSize();
    placement.originX = transform[0];
    placement.originY = transform[3];
    placement.pixelX = transform[1];
    placement.rowStepY = transform[5];
    // Finite terms can still overflow when combined. The index tested is one past the last cell:
    // with originX 100, pixelX 10 and 3 columns the last centre is 125 and the test uses 135.
    if (!std::isfinite(placement.centreX(placement.columns)) || !std::isfinite(placement.centreY(placement.rows)))
        return Status::COORDINATE_NOT_FINITE;
    return Status::OK;
}

} // namespace TQTIN_3_12_0
