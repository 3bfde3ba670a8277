#pragma once

#include <tqtools3d/TQToolsExport.h>
#include <tqtools3d/height/TUVIKHeightSource.h>
#include <tqtools3d/platform/foundation/TUVIKProgress.h>

#include <cstdint>

namespace TQTIN_3_12_0 {

/// Abstract height surface over a raster of equal pixels.
///
/// Adds the raster's shape (rows, columns, pixel size, set by the subclass
/// before the first query) and the grid arithmetic that turns a rectangle
/// into sample positions. A raster is centred when its pixel values belong to
/// the pixel centres (pixel-centred or true-positioned), corner-positioned
/// otherwise: then a sample is the lower-left corner of its pixel. Heights
/// come from the subclass's getHeight, one sample position at a time.
class TQTOOLS3D_EXPORT TUVIKRastHeightSource : public TUVIKHeightSource {
public:
    /// Arguments in order: coordinate system, tiled, pixel-centred, fixed
    /// pixel size, dummy value. Shape members start at 0.
    TUVIKRastHeightSource(const TUVIKPP_3_12_0::TUVIKCoordSystem &coordSys, bool tiled, bool pixelCentered,
                          bool fixedPixelSize, double dummyValue);
    ~TUVIKRastHeightSource() override;

    using TUVIKHeightSource::getHeight;

    /// Delivers queryRect's points with no progress reporter.
    long getRect(const TupleList &rect, Points3D &out) const override;
    /// rows x columns of the sample grid of `rect`; 0 with a non-zero
    /// `status` for a rectangle queryRect would refuse.
    unsigned long queryNumberOfPoints(const TupleList &rect, long &status) const override;

    /// Whether the raster's data can be read now (an opened file, a loaded grid).
    virtual bool isOpen() const = 0;

    /// Height at (x, y) through the three-argument getHeight, which may move
    /// the position: xOut and yOut receive the position actually used.
    virtual double getHeight(const double &x, const double &y, double &xOut, double &yOut, long &status) const;

    virtual void getPixelSize(double &x, double &y) const;

    /// Copies the pixels of rows [row, row + numRows) and columns [col, col +
    /// numCols) into `buffer`, row by row from the lowest row: pixel (r, c) of
    /// the block goes to buffer[r * rowStride + c]. `bufferSize` is the number
    /// of floats the buffer holds, `band` the 0-based band. The base returns
    /// NOT_PROVIDED and touches nothing.
    virtual long readRaster(unsigned int row, unsigned int col, unsigned int numRows, unsigned int numCols,
                            float *buffer, unsigned int bufferSize, unsigned int rowStride, unsigned int band) const;

    /// Lowest and highest height over the whole raster. The base returns
    /// NOT_PROVIDED and touches nothing.
    virtual long getMinMaxHeight(double &min, double &max) const;

    /// Sample points of `rect` row by row from its minimum corner, each with
    /// the height of getHeight (the position getHeight used is kept); calls
    /// progress->step() once per point read, when progress is not null, and
    /// ignores its answer. On a getHeight failure the later points keep the
    /// dummy height.
    virtual long queryRect(const TupleList &rect, Points3D &out, TUVIKPP_3_12_0::TUVIKProgress *progress) const;

    /// Rows and columns of the sample grid spanned by `min` and `max`: whole
    /// pixels (rounded half up) when centred, pixel corners on the closed span
    /// when corner-positioned. Inputs outside the contract stay defined:
    /// corners of fewer than 2 values give 0, negative or NaN quotients (a
    /// pixel size that is not positive, reversed corners) truncate to 0 and
    /// quotients beyond 32 bits saturate.
    virtual void calcNumRowCol(const Tuple &min, const Tuple &max, unsigned long &rows, unsigned long &cols) const;

    /// Widens an extent of sample positions to the extent of their pixels.
    virtual void rasterizeCover(Tuple &min, Tuple &max) const;

    bool isPixelCentered() const { return m_PixelCentered; }
    bool isTruePositioned() const { return m_TruePositioned; }
    bool isFixedPixelSize() const { return m_FixedPixelSize; }
    bool isTiled() const { return m_Tiled; }
    unsigned int getNumRows() const { return m_NumRows; }
    unsigned int getNumCols() const { return m_NumCols; }
    double getRoundOffEpsilon() const { return m_RoundOffEpsilon; }

protected:
    /// The base copy, then shape and the three constructor flags;
    /// true-positioning starts off.
    TUVIKRastHeightSource(const TUVIKRastHeightSource &other);

    void setTruePositioned(bool truePositioned) { m_TruePositioned = truePositioned; }

    /// The sample grid of `rect` with dummy heights; on failure `out` is unchanged.
    long calcRectXY(const TupleList &rect, Points3D &out) const;

    // The steps of queryRect, for subclasses that read a whole rectangle at
    // once: the corner checks (RECT_TOO_FEW_CORNERS, RECT_CORNER_TOO_SHORT),
    // the grid size by calcNumRowCol with every other refusal, and the
    // positions of one row of samples with dummy heights. sizeQueryOutput
    // sizes `out` to the grid, or empties it when the size is refused.
    long checkRectangle(const TupleList &rect) const;
    long sampleGridSize(const TupleList &rect, std::uint32_t &rows, std::uint32_t &cols) const;
    long sizeQueryOutput(const TupleList &rect, Points3D &out, std::uint32_t &rows, std::uint32_t &cols) const;
    void fillRow(const TupleList &rect, std::uint32_t row, std::uint32_t cols,
                 TUVIKCompGeom::TUVIKVector3D *points) const;

    /// Pixel quotients less than this short of a whole number count as that
    /// number in corner-positioned grids.
    static const double m_RoundOffEpsilon;

    std::uint32_t m_NumCols = 0;
    std::uint32_t m_NumRows = 0;
    double m_PixelSizeX = 0.0;
    double m_PixelSizeY = 0.0;

private:
    bool isCentred() const { return m_PixelCentered || m_TruePositioned; }

    bool m_PixelCentered;
    bool m_FixedPixelSize;
    bool m_Tiled;
    bool m_TruePositioned = false;
};

} // namespace TQTIN_3_12_0
