/*
 * Reads one raster band as soundings, one per cell with a value, placed at the cell's centre. The
 * placement, band number and coordinate system are checked before any cell is read. Soundings are
 * appended row by row, from the first row of the file.
 */
#include "BandNoData.h"
#include "RasterPlacement.h"
#include "SoundingReading.h"

#include <tqtools3d/gdal/TUVIKGdalStatus.h>

#include <gdal_priv.h>

namespace TQTIN_3_12_0 {

namespace Status = TUVIKGdalStatus;

long readRasterSoundings(GDALDataset &dataset, const TUVIKSoundingFileReader::Options &options,
                         std::vector<FileSounding> &soundings, FileCoordSystem &coordSystem)
{
    RasterPlacement placement;
    long status = rasterPlacement(dataset, placement);
    if (status != 0)
        return status;
    // GDAL counts bands from 1.
    if (options.band < 1 || options.band > dataset.GetRasterCount())
        return Status::NO_SUCH_BAND;
    if ((status = coordSystemOf(dataset.GetSpatialRef(), options.coordSystem, coordSystem)) != 0)
        return status;
    GDALRasterBand &band = *dataset.GetRasterBand(options.band);
    const BandNoData noData(band);

    // Row by row through GDAL's block cache.
    std::vector<double> row(static_cast<std::size_t>(placement.columns));
    for (int r = 0; r < placement.rows; ++r) {
        // GDAL converts the cells to double here, whatever type the band has.
        if (band.RasterIO(GF_Read, 0, r, placement.columns, 1, row.data(), placement.columns, 1, GDT_Float64, 0, 0,
                          nullptr) != CE_None)
            return Status::READ_FAILED;
        const double y = placement.centreY(r);
        for (int c = 0; c < placement.columns; ++c) {
            const double value = row[static_cast<std::size_t>(c)];
            // Tested before the finite check, so an infinite no-data value is skipped rather than
            // reported as an error.
            if (!noData.hasValue(value))
                continue;
            if (!std::isfinite(value))
                return Status::DEPTH_NOT_FINITE;
            double x = placement.centreX(c), cellY = y;
            if (coordSystem.swapXY)
                std::swap(x, cellY);
            // The second member numbers cells across the raster, counting skipped ones: with 4
            // columns, row 2 and column 1 give 9. The cast comes before the multiplication because
            // the product can exceed 32 bits.
            soundings.push_back({{x, cellY, value}, static_cast<std::int64_t>(r) * placement.columns + c});
        }
    }
    return Status::OK;
}

} // namespace TQTIN_3_12_0
