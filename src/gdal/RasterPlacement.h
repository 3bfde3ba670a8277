#pragma once

class GDALDataset;

namespace TQTIN_3_12_0 {

/// Where a raster's cells lie, from its geotransform: cell (row, column), rows
/// counted from the first row of the file, covers x from originX + column *
/// pixelX and y from originY + row * rowStepY (rowStepY is negative for the
/// usual north-up rasters).
struct RasterPlacement {
    int rows = 0;
    int columns = 0;
    double originX = 0.0;
    double originY = 0.0;
    double pixelX = 0.0;
    double rowStepY = 0.0;

    double centreX(int column) const { return originX + (column + 0.5) * pixelX; }
    double centreY(int row) const { return originY + (row + 0.5) * rowStepY; }
};

/// The placement of the dataset's raster. NO_RASTER when it has no cells,
/// NO_GEOTRANSFORM without a geotransform, GEOTRANSFORM_ROTATED for a rotated
/// one or one whose columns run from east to west, COORDINATE_NOT_FINITE when
/// a value of it is not a finite number.
long rasterPlacement(GDALDataset &dataset, RasterPlacement &placement);

} // namespace TQTIN_3_12_0
