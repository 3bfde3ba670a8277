/*
 * Answers height queries from a grid of float samples held in memory, stored row by row from the
 * origin. The constructor validates the layout, and placeGrid derives the far edges and factors
 * that turn a position into a sample coordinate. Single queries then take the nearest sample or
 * blend four, while rectangle queries in nearest mode use a faster loop of their own. Positions
 * outside the extent and samples without a value give the dummy height. A grid that failed
 * construction keeps its status, which the public queries check before they touch the samples.
 */
#include <tqtools3d/height/TUVIKGridHeightSource.h>

#include <tqtools3d/height/TUVIKHeightStatus.h>

#include "SampleIndex.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace TQTIN_3_12_0 {

using TUVIKCompGeom::TUVIKVector3D;
using TUVIKPP_3_12_0::TUVIKArray;
using TUVIKPP_3_12_0::TUVIKCoordSystem;
using TUVIKPP_3_12_0::TUVIKnBox;
using TUVIKPP_3_12_0::TUVIKProgress;
namespace Status = TUVIKHeightStatus;

namespace {

bool isUsablePixelSize(double size) { return std::isfinite(size) && size > 0.0; }

// Whether the far edge of `count` pixels from `origin`, and its distance from
// the origin, are finite: positions are located by that distance.
bool hasFiniteExtent(double origin, std::uint32_t count, double pixelSize)
{
    const double farEdge = origin + count * pixelSize;
    return std::isfinite(farEdge) && std::isfinite(farEdge - origin);
}

} // namespace

TUVIKGridHeightSource::TUVIKGridHeightSource(const TUVIKCoordSystem &coordSys, const Layout &layout,
                                             TUVIKArray<float> values, float noDataValue,
                                             Interpolation_Type interpolation, double dummyValue)
    : TUVIKRastHeightSource(coordSys, false, layout.pixelCentered, true, dummyValue), m_Values(std::move(values)),
      m_NoDataValue(noDataValue), m_Interpolation(interpolation), m_OriginX(layout.originX), m_OriginY(layout.originY)
{
    // The base class may already have failed. Every failing check returns before the shape is
    // assigned and placeGrid runs, though the values have been moved in by then.
    if (getStatus() != 0)
        return;
    if (!isUsablePixelSize(layout.pixelSizeX) || !isUsablePixelSize(layout.pixelSizeY)) {
        setStatus(Status::PIXEL_SIZE_NOT_POSITIVE);
        return;
    }
    // Positions become sample coordinates through the reciprocal of the pixel size.
    if (!std::isfinite(1.0 / layout.pixelSizeX) || !std::isfinite(1.0 / layout.pixelSizeY)) {
        // A size such as 1e-310 gets here: it is positive and finite, but its reciprocal overflows
        // to infinity.
        setStatus(Status::PIXEL_SIZE_TOO_SMALL);
        return;
    }
    if (!std::isfinite(layout.originX) || !std::isfinite(layout.originY) ||
        !hasFiniteExtent(layout.originX, layout.numCols, layout.pixelSizeX) ||
        !hasFiniteExtent(layout.originY, layout.numRows, layout.pixelSizeY)) {
        setStatus(Status::COORDINATE_NOT_FINITE);
        return;
    }
    // Multiplied in 64 bits, since a product such as 70000 by 70000 would wrap in 32 bits and
    // might match a much smaller array.
    if (static_cast<std::uint64_t>(layout.numRows) * layout.numCols != m_Values.size()) {
        setStatus(Status::GRID_SIZE_MISMATCH);
        return;
    }
    m_NumRows = layout.numRows;
    m_NumCols = layout.numCols;
    m_PixelSizeX = layout.pixelSizeX;
    m_PixelSizeY = layout.pixelSizeY;
    placeGrid();
}

TUVIKGridHeightSource::TUVIKGridHeightSource(const TUVIKGridHeightSource &other)
    : TUVIKRastHeightSource(other), m_Values(other.m_Values), m_NoDataValue(other.m_NoDataValue),
      m_Interpolation(other.m_Interpolation), m_OriginX(other.m_OriginX), m_OriginY(other.m_OriginY),
      m_VerticalDatum(other.m_VerticalDatum)
{
    // The copy constructor of TUVIKHeightSource leaves the name empty, so it is carried over here.
    m_Name = other.m_Name;
    // The base copy starts at status 0; a grid in error has no usable shape, so its copy keeps the error.
    if (getStatus() == 0 && other.getStatus() != 0)
        setStatus(other.getStatus());
    // The far edges and factors are derived again instead of being copied.
    placeGrid();
}

void TUVIKGridHeightSource::placeGrid()
{
    if (m_PixelSizeX <= 0.0 || m_PixelSizeY <= 0.0)
        return; // a grid in error has no extent
    // The extent runs to the outer edge of the last pixel: origin 100 with 10 columns of size 2
    // ends at 120, whether or not the samples are pixel centred.
    m_MaxX = m_OriginX + m_NumCols * m_PixelSizeX;
    m_MaxY = m_OriginY + m_NumRows * m_PixelSizeY;
    m_SamplesPerUnitX = 1.0 / m_PixelSizeX;
    m_SamplesPerUnitY = 1.0 / m_PixelSizeY;
    // Centred samples lie half a pixel in from the edge. With origin 100 and size 2, x = 103 gives
    // 3 * 0.5 - 0.5 = 1, exactly the centre of column 1.
    m_SampleShift = isPixelCentered() ? 0.5 : 0.0;
}

TUVIKGridHeightSource::~TUVIKGridHeightSource() = default;

double TUVIKGridHeightSource::getHeight(double &x, double &y, long &status) const
{
    status = getStatus();
    if (status != 0 || m_Values.empty())
        return getDummyValue();
    if (m_Interpolation == BILINEAR) {
        // The negated test also catches NaN. Without it, bilinearHeight would clamp positions
        // beyond the grid and return edge heights for them.
        if (!(x >= m_OriginX && x <= m_MaxX && y >= m_OriginY && y <= m_MaxY))
            return getDummyValue();
        return bilinearHeight(x, y);
    }
    return cellHeight(nearestRow(y), nearestColumn(x));
}

// The nearest sample's column and row, kOutside beyond the extent (or NaN).
std::uint32_t TUVIKGridHeightSource::nearestColumn(double x) const
{
    if (!(x >= m_OriginX && x <= m_MaxX))
        return kOutside;
    // Both edges belong to the grid. With origin 100 and 10 centred columns of size 2, x = 120
    // gives 9.5, which would round to 10 and is clamped to column 9.
    return SampleIndex::nearest((x - m_OriginX) * m_SamplesPerUnitX - m_SampleShift, m_NumCols);
}

std::uint32_t TUVIKGridHeightSource::nearestRow(double y) const
{
    if (!(y >= m_OriginY && y <= m_MaxY))
        return kOutside;
    return SampleIndex::nearest((y - m_OriginY) * m_SamplesPerUnitY - m_SampleShift, m_NumRows);
}

double TUVIKGridHeightSource::cellHeight(std::uint32_t row, std::uint32_t col) const
{
    if (row == kOutside || col == kOutside)
        return getDummyValue();
    const float value = m_Values[row * m_NumCols + col];
    return hasHeight(value) ? value : getDummyValue();
}

long TUVIKGridHeightSource::queryRect(const TupleList &rect, Points3D &out, TUVIKProgress *progress) const
{
    // A bad rectangle is reported first, even by a grid in error, and leaves the output as it was.
    long status = checkRectangle(rect);
    if (status != 0)
        return status;
    if (getStatus() != 0) { // a grid in error answers with its own status
        out.setSize(0);
        return getStatus();
    }
    // The loop below handles nearest sampling of a filled grid; other cases take the general path
    // of the base class.
    if (m_Values.empty() || m_Interpolation != NEAREST)
        return TUVIKRastHeightSource::queryRect(rect, out, progress);
    std::uint32_t rows = 0, cols = 0;
    status = sizeQueryOutput(rect, out, rows, cols);
    if (status != 0)
        return status;
    if (rows == 0 || cols == 0)
        return 0;

    // Every row has the same x positions: find their columns once.
    fillRow(rect, 0, cols, out.data());
    // One lookup per column replaces one per point; kOutside entries are kept and skipped in the
    // loop.
    TUVIKArray<std::uint32_t> columns(cols);
    for (std::uint32_t j = 0; j < cols; ++j)
        columns[j] = nearestColumn(out[j].x);

    for (std::uint32_t i = 0; i < rows; ++i) {
        TUVIKVector3D *row = out.data() + static_cast<std::size_t>(i) * cols;
        fillRow(rect, i, cols, row); // dummy heights, kept where there is no cell value
        // One lookup serves the whole row, which relies on fillRow giving all its points the same
        // y.
        const std::uint32_t sampleRow = nearestRow(row[0].y);
        if (sampleRow != kOutside) {
            const float *cells = m_Values.data() + static_cast<std::size_t>(sampleRow) * m_NumCols;
            const float noData = m_NoDataValue;
            for (std::uint32_t j = 0; j < cols; ++j) {
                const std::uint32_t col = columns[j];
                if (col == kOutside)
                    continue;
                const float value = cells[col];
                // NaN differs from itself, so NaN and no-data cells both leave the dummy height in
                // place.
                if (value == value && value != noData)
                    row[j].z = value;
            }
        }
        // Progress advances once per output point, including points that got no cell value.
        if (progress) {
            for (std::uint32_t j = 0; j < cols; ++j)
                progress->step();
        }
    }
    return 0;
}

// Expects a filled grid and a position within the extent, as getHeight ensures. Closer to the edge
// than the outermost sample, the coordinate is clamped and the height stays level instead of being
// extrapolated.
double TUVIKGridHeightSource::bilinearHeight(double x, double y) const
{
    double fx = 0.0, fy = 0.0;
    const std::uint32_t col = SampleIndex::lower((x - m_OriginX) * m_SamplesPerUnitX - m_SampleShift, m_NumCols, fx);
    const std::uint32_t row = SampleIndex::lower((y - m_OriginY) * m_SamplesPerUnitY - m_SampleShift, m_NumRows, fy);
    // On the last column or row there is no next sample; the index stays valid and its weight is
    // 0.
    const std::uint32_t nextCol = std::min(col + 1, m_NumCols - 1);
    const std::uint32_t nextRow = std::min(row + 1, m_NumRows - 1);

    // The weights add up to 1. For fx = 0.25 and fy = 0.5 they are 0.375, 0.125, 0.375 and 0.125,
    // so corner heights 10, 14, 20 and 24 give 16.
    const struct {
        std::uint32_t row, col;
        double weight;
    } corners[4] = {{row, col, (1.0 - fx) * (1.0 - fy)},
                    {row, nextCol, fx * (1.0 - fy)},
                    {nextRow, col, (1.0 - fx) * fy},
                    {nextRow, nextCol, fx * fy}};
    double height = 0.0;
    for (const auto &corner : corners) {
        // A corner without weight is not looked at, so a position exactly on a sample keeps its
        // height even when neighbours have none.
        if (corner.weight == 0.0)
            continue;
        const float value = m_Values[corner.row * m_NumCols + corner.col];
        // One contributing corner without a height makes the whole result the dummy value; the
        // other weights are not rescaled.
        if (!hasHeight(value))
            return getDummyValue();
        height += corner.weight * value;
    }
    return height;
}

long TUVIKGridHeightSource::getExtent(TUVIKnBox<double, 2> &extent) const
{
    if (getStatus() != 0)
        return getStatus();
    extent = TUVIKnBox<double, 2>(m_OriginX, m_OriginY, m_MaxX, m_MaxY);
    return 0;
}

long TUVIKGridHeightSource::readRaster(unsigned int row, unsigned int col, unsigned int numRows, unsigned int numCols,
                                       float *buffer, unsigned int bufferSize, unsigned int rowStride,
                                       unsigned int band) const
{
    if (getStatus() != 0)
        return getStatus();
    if (band != 0)
        return Status::READ_NO_SUCH_BAND;
    // Added in 64 bits: row 4294967295 plus 2 rows would wrap to 1 and pass the test.
    if (static_cast<std::uint64_t>(row) + numRows > m_NumRows || static_cast<std::uint64_t>(col) + numCols > m_NumCols)
        return Status::READ_OUTSIDE_RASTER;
    // An empty block succeeds without a buffer, and returning here keeps numRows - 1 below from
    // wrapping.
    if (numRows == 0 || numCols == 0)
        return 0;
    // The last row needs no full stride: 3 rows of 4 values at stride 10 take 2 * 10 + 4 = 24
    // entries.
    if (!buffer || rowStride < numCols || static_cast<std::uint64_t>(numRows - 1) * rowStride + numCols > bufferSize)
        return Status::READ_BAD_BUFFER;
    for (unsigned int r = 0; r < numRows; ++r) {
        const float *source = m_Values.data() + static_cast<std::size_t>(row + r) * m_NumCols + col;
        // Samples are copied as stored, with no-data values not replaced by the dummy; entries
        // between numCols and the stride are left alone.
        std::copy(source, source + numCols, buffer + static_cast<std::size_t>(r) * rowStride);
    }
    return 0;
}

long TUVIKGridHeightSource::getMinMaxHeight(double &min, double &max) const
{
    if (getStatus() != 0)
        return getStatus();
    // Starting beyond every float, so the first value with a height replaces both.
    float low = INFINITY, high = -INFINITY;
    const float noData = m_NoDataValue;
    for (const float value : m_Values) {
        if (value != noData) { // NaN compares false below and changes nothing
            low = value < low ? value : low;
            high = value > high ? value : high;
        }
    }
    // Without a single height the bounds are still infinity and -infinity, the test fails and both
    // results become the dummy value. Samples 3, NaN and 7 give 3 and 7.
    const bool any = low <= high;
    min = any ? low : getDummyValue();
    max = any ? high : getDummyValue();
    return 0;
}

} // namespace TQTIN_3_12_0
