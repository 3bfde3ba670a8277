#pragma once

#include <tqtools3d/TQToolsExport.h>
#include <tqtools3d/height/TUVIKRastHeightSource.h>

#include <cstdint>

namespace TQTIN_3_12_0 {

/// Raster height source over a grid of floats held in memory.
///
/// Row 0 is the southernmost row (smallest y), column 0 the westernmost; the
/// values are row by row. The origin is the minimum corner of the raster's
/// extent, the lower-left corner of pixel (0, 0); the extent reaches
/// numCols x pixelSizeX and numRows x pixelSizeY beyond it. A value stands
/// at its pixel's centre when the grid is pixel-centred, at the pixel's
/// lower-left corner otherwise. Cells holding the no-data value (or NaN) have
/// no height. getHeight returns the dummy value with status 0 for a point
/// outside the extent or without a height, and never moves the position.
/// The source owns its values; copies are deep.
class TQTOOLS3D_EXPORT TUVIKGridHeightSource : public TUVIKRastHeightSource {
public:
    /// How getHeight reads the grid.
    enum Interpolation_Type : std::int32_t {
        /// The value of the nearest sample position.
        NEAREST = 0,
        /// Bilinear between the four surrounding sample positions (clamped to
        /// the outermost samples near the edge); no height when one of them
        /// with a non-zero weight has none.
        BILINEAR = 1
    };

    /// Shape and placement of the grid.
    struct Layout {
        std::uint32_t numRows = 0;
        std::uint32_t numCols = 0;
        double originX = 0.0; ///< minimum x of the extent
        double originY = 0.0; ///< minimum y of the extent
        double pixelSizeX = 0.0;
        double pixelSizeY = 0.0;
        bool pixelCentered = true;
    };

    /// Takes over `values` (numRows x numCols of them). A wrong count, a pixel
    /// size that is not positive (or so small that its reciprocal is not
    /// finite), an origin or far extent edge that is not finite or a
    /// coordinate system in error leave the source in error.
    TUVIKGridHeightSource(const TUVIKPP_3_12_0::TUVIKCoordSystem &coordSys, const Layout &layout,
                          TUVIKPP_3_12_0::TUVIKArray<float> values, float noDataValue, Interpolation_Type interpolation,
                          double dummyValue);
    TUVIKGridHeightSource(const TUVIKGridHeightSource &other);
    ~TUVIKGridHeightSource() override;

    using TUVIKRastHeightSource::getHeight;

    /// Height at (x, y) by the source's interpolation; the position is not
    /// moved. Final, because queryRect reads the grid without calling it.
    double getHeight(double &x, double &y, long &status) const final;

    /// The raster's extent: origin to origin + size x pixel size.
    long getExtent(TUVIKPP_3_12_0::TUVIKnBox<double, 2> &extent) const override;
    TUVIKPP_3_12_0::TUVIKUString getVerticalDatum() const override { return m_VerticalDatum; }
    /// True when construction succeeded.
    bool isOpen() const override { return getStatus() == 0; }

    /// Copies a block of cells; see TUVIKRastHeightSource::readRaster. Only band 0 exists.
    long readRaster(unsigned int row, unsigned int col, unsigned int numRows, unsigned int numCols, float *buffer,
                    unsigned int bufferSize, unsigned int rowStride, unsigned int band) const override;
    /// Lowest and highest value of the cells that have a height; the dummy
    /// value for both when no cell has one.
    long getMinMaxHeight(double &min, double &max) const override;

    /// The raster query, with the same result as reading every sample through
    /// getHeight; nearest grids find each row's and column's sample once.
    long queryRect(const TupleList &rect, Points3D &out, TUVIKPP_3_12_0::TUVIKProgress *progress) const override;

    void setName(const TUVIKPP_3_12_0::TUVIKUString &name) { m_Name = name; }
    void setVerticalDatum(const TUVIKPP_3_12_0::TUVIKUString &datum) { m_VerticalDatum = datum; }

    Interpolation_Type getInterpolation() const { return m_Interpolation; }
    float getNoDataValue() const { return m_NoDataValue; }
    /// The cell values, row by row from row 0.
    const TUVIKPP_3_12_0::TUVIKArray<float> &getValues() const { return m_Values; }

private:
    bool hasHeight(float value) const { return value == value && value != m_NoDataValue; }
    void placeGrid();
    static constexpr std::uint32_t kOutside = 0xFFFFFFFFu;
    std::uint32_t nearestColumn(double x) const;
    std::uint32_t nearestRow(double y) const;
    double cellHeight(std::uint32_t row, std::uint32_t col) const;
    double bilinearHeight(double x, double y) const;

    TUVIKPP_3_12_0::TUVIKArray<float> m_Values;
    float m_NoDataValue;
    Interpolation_Type m_Interpolation;
    double m_OriginX;
    double m_OriginY;
    TUVIKPP_3_12_0::TUVIKUString m_VerticalDatum;
    // Derived from the shape by placeGrid(): the extent's maximum corner and
    // the map from positions to sample coordinates (whole at the samples).
    double m_MaxX = 0.0;
    double m_MaxY = 0.0;
    double m_SamplesPerUnitX = 0.0;
    double m_SamplesPerUnitY = 0.0;
    double m_SampleShift = 0.0;
};

} // namespace TQTIN_3_12_0
