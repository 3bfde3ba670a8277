#pragma once

#include <tqtools3d/gdal/TQGdalExport.h>
#include <tqtools3d/height/TUVIKRastHeightSource.h>

#include <cstdint>
#include <memory>
#include <string>

class GDALDataset;
class GDALRasterBand;
class GDALRasterBlock;

namespace TQTIN_3_12_0 {

/// A raster height source over one band of any raster GDAL reads (BAG,
/// GeoTIFF, netCDF, ESRI ASCII grids, ...).
///
/// Rows, columns and pixel size come from the geotransform (rotated ones are
/// refused); values stand at the pixel centres, as GDAL places them. The
/// band's values are the heights, as the file holds them. Cells holding the
/// band's no-data value (or NaN) have no height: NEAREST then gives the
/// dummy value, and BILINEAR gives the dummy value when one of the four
/// surrounding cells with a non-zero weight has none (no-data cells are not
/// filled from their neighbours). Near the edge, bilinear heights are
/// clamped to the outermost cell centres, as TUVIKGridHeightSource does; a
/// point outside the extent gets the dummy value with status 0, and the
/// position is never moved. A cell GDAL fails to read gives the dummy value
/// with READ_FAILED.
///
/// Cells are read through GDAL's block cache, keeping the last block used in
/// each of two neighbouring block rows locked there (no copy is made);
/// the source owns the opened dataset and, like every height source, serves
/// one query at a time. readRaster's rows run from the southernmost row, as
/// the base defines them. Open with open(); statuses are in
/// TUVIKGdalStatus and TUVIKHeightStatus.
class TQGDAL_EXPORT TUVIKGdalRastHeightSource : public TUVIKRastHeightSource {
public:
    enum Interpolation_Type : std::int32_t { NEAREST = 0, BILINEAR = 1 };

    struct Options {
        /// The band, from 1.
        int band = 1;
        Interpolation_Type interpolation = BILINEAR;
        double dummyValue = -32767.0;
        /// A coordinate-system definition used instead of the file's.
        std::string coordSystem;
    };

    /// Opens band `options.band` of `path`. On failure `source` is left empty.
    static long open(const char *path, const Options &options, std::unique_ptr<TUVIKGdalRastHeightSource> &source);
    ~TUVIKGdalRastHeightSource() override;
    TUVIKGdalRastHeightSource(const TUVIKGdalRastHeightSource &) = delete;
    TUVIKGdalRastHeightSource &operator=(const TUVIKGdalRastHeightSource &) = delete;

    using TUVIKRastHeightSource::getHeight;
    /// Height at (x, y) by the source's interpolation; the position is not moved.
    double getHeight(double &x, double &y, long &status) const override;

    long getExtent(TUVIKPP_3_12_0::TUVIKnBox<double, 2> &extent) const override;
    TUVIKPP_3_12_0::TUVIKUString getVerticalDatum() const override { return {}; }
    bool isOpen() const override { return m_Band != nullptr; }

    /// See TUVIKRastHeightSource::readRaster; `band` is 0-based. Cells
    /// without a value are copied as the file holds them.
    long readRaster(unsigned int row, unsigned int col, unsigned int numRows, unsigned int numCols, float *buffer,
                    unsigned int bufferSize, unsigned int rowStride, unsigned int band) const override;
    /// Lowest and highest value of the cells that have a height, read from
    /// every cell (not GDAL's approximate statistics); the dummy value for
    /// both when no cell has one.
    long getMinMaxHeight(double &min, double &max) const override;

    Interpolation_Type getInterpolation() const { return m_Interpolation; }
    /// The band's no-data value; `has` says whether it has one.
    double getNoDataValue(bool &has) const;

private:
    struct Opened;
    TUVIKGdalRastHeightSource(const TUVIKPP_3_12_0::TUVIKCoordSystem &coordSys, std::unique_ptr<Opened> opened,
                              const Options &options);

    /// The value of the cell at `row` (from the south) and `col`; false when
    /// it has none, with READ_FAILED in `status` when GDAL cannot read it.
    bool cellValue(std::uint32_t row, std::uint32_t col, double &value, long &status) const;
    double bilinearHeight(double x, double y, long &status) const;

    std::unique_ptr<Opened> m_Opened;
    GDALRasterBand *m_Band = nullptr;
    Interpolation_Type m_Interpolation;
    double m_MinX = 0.0, m_MinY = 0.0, m_MaxX = 0.0, m_MaxY = 0.0;
    bool m_NorthUp = true;
    int m_BlockCols = 1, m_BlockRows = 1;
    // The block last read in even and in odd block rows, locked in GDAL's
    // cache until another is needed there: the two rows of a bilinear
    // sample often lie in neighbouring blocks (always, in rasters of strips).
    struct HeldBlock {
        GDALRasterBlock *block = nullptr;
        int x = -1;
        int y = -1;
    };
    mutable HeldBlock m_Held[2];
};

} // namespace TQTIN_3_12_0
