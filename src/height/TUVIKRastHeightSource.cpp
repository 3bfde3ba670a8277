/*
 * Turns a rectangle, given as a minimum and a maximum corner, into a row-by-row grid of sample
 * points and gives each point a height. A query passes through checkRectangle, then
 * sampleGridSize, then fillRow and getHeight; the order matters because sampleGridSize reads both
 * corners without testing that they exist. The pixel size sets the spacing, and isCentred()
 * decides whether samples sit in pixel centres or on pixel corners, which changes both the counts
 * and the positions.
 */
#include <tqtools3d/height/TUVIKRastHeightSource.h>

#include <tqtools3d/height/TUVIKHeightStatus.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace TQTIN_3_12_0 {

using TUVIKCompGeom::TUVIKVector3D;
using TUVIKPP_3_12_0::TUVIKCoordSystem;
using TUVIKPP_3_12_0::TUVIKProgress;
namespace Status = TUVIKHeightStatus;

// Slack, in pixels, for a quotient that division left just below a whole number.
const double TUVIKRastHeightSource::m_RoundOffEpsilon = 1e-6;

namespace {

constexpr std::uint64_t kLargestCount = 4294967295u;

// Truncation towards zero into 32 bits, defined for every double: NaN and
// negative values give 0, values beyond the range saturate.
std::uint64_t truncateCount(double value)
{
    // The negated test also catches NaN, for which a plain value <= 0.0 would be false.
    if (!(value > 0.0))
        return 0;
    // Has to come before the cast, since converting a double that is out of range for the integer
    // type is undefined.
    if (value >= static_cast<double>(kLargestCount))
        return kLargestCount;
    return static_cast<std::uint32_t>(value);
}

// The size is a divisor in the row and column quotients, so zero, negative, infinite and NaN sizes
// are all refused.
bool isUsablePixelSize(double size) { return std::isfinite(size) && size > 0.0; }

} // namespace

TUVIKRastHeightSource::TUVIKRastHeightSource(const TUVIKCoordSystem &coordSys, bool tiled, bool pixelCentered,
                                             bool fixedPixelSize, double dummyValue)
    : TUVIKHeightSource(coordSys, dummyValue), m_PixelCentered(pixelCentered), m_FixedPixelSize(fixedPixelSize),
      m_Tiled(tiled)
{
}

TUVIKRastHeightSource::TUVIKRastHeightSource(const TUVIKRastHeightSource &other)
    : TUVIKHeightSource(other), m_NumCols(other.m_NumCols), m_NumRows(other.m_NumRows),
      m_PixelSizeX(other.m_PixelSizeX), m_PixelSizeY(other.m_PixelSizeY), m_PixelCentered(other.m_PixelCentered),
      m_FixedPixelSize(other.m_FixedPixelSize), m_Tiled(other.m_Tiled)
{
}

TUVIKRastHeightSource::~TUVIKRastHeightSource() = default;

// Hands the queried position back unchanged and leaves height and status to the three-argument
// getHeight.
double TUVIKRastHeightSource::getHeight(const double &x, const double &y, double &xOut, double &yOut,
                                        long &status) const
{
    xOut = x;
    yOut = y;
    return getHeight(xOut, yOut, status);
}

void TUVIKRastHeightSource::getPixelSize(double &x, double &y) const
{
    x = m_PixelSizeX;
    y = m_PixelSizeY;
}

// Default for sources without raster access: the buffer is left untouched.
long TUVIKRastHeightSource::readRaster(unsigned int, unsigned int, unsigned int, unsigned int, float *, unsigned int,
                                       unsigned int, unsigned int) const
{
    return Status::NOT_PROVIDED;
}

long TUVIKRastHeightSource::getMinMaxHeight(double &, double &) const { return Status::NOT_PROVIDED; }

void TUVIKRastHeightSource::calcNumRowCol(const Tuple &min, const Tuple &max, unsigned long &rows,
                                          unsigned long &cols) const
{
    if (min.size() < 2 || max.size() < 2) {
        rows = cols = 0; // not a rectangle
        return;
    }
    // With a span of 10 and a pixel size of 4 the quotient is 2.5: centred gives 3 pixels, corners
    // gives 3 as well, at offsets 0, 4 and 8. A zero span gives no centred pixel but one corner.
    const double rowQuotient = (max[1] - min[1]) / m_PixelSizeY;
    const double colQuotient = (max[0] - min[0]) / m_PixelSizeX;
    if (isCentred()) {
        // Whole pixels, rounded half up.
        rows = truncateCount(rowQuotient + 0.5);
        cols = truncateCount(colQuotient + 0.5);
        return;
    }
    // Pixel corners on the closed span; a quotient just short of a whole number counts as it.
    const auto corners = [](double quotient) {
        const std::uint64_t whole = truncateCount(quotient);
        // A quotient of 2.9999995 truncates to 2, but with the epsilon added it reaches 3, so the
        // count is 4, the same as for exactly 3.
        const std::uint64_t count = truncateCount(quotient + m_RoundOffEpsilon) > whole ? whole + 2 : whole + 1;
        // After saturation the added one would exceed 32 bits, so the count is capped again.
        return std::min(count, kLargestCount);
    };
    rows = corners(rowQuotient);
    cols = corners(colQuotient);
}

// Widens an extent of samples by one pixel per axis, split over both sides when centred and put
// wholly on the maximum side otherwise. With pixel size 2, the extent 0 to 10 becomes -1 to 11 or
// 0 to 12.
void TUVIKRastHeightSource::rasterizeCover(Tuple &min, Tuple &max) const
{
    if (min.size() < 2 || max.size() < 2)
        return; // not an extent
    if (isCentred()) {
        min[0] -= 0.5 * m_PixelSizeX;
        min[1] -= 0.5 * m_PixelSizeY;
        max[0] += 0.5 * m_PixelSizeX;
        max[1] += 0.5 * m_PixelSizeY;
    } else {
        max[0] += m_PixelSizeX;
        max[1] += m_PixelSizeY;
    }
}

// Makes rect[0] and rect[1] readable as x and y. Whether the corners are in order or finite is
// left to sampleGridSize, and further corners are ignored.
long TUVIKRastHeightSource::checkRectangle(const TupleList &rect) const
{
    if (rect.size() < 2)
        return Status::RECT_TOO_FEW_CORNERS;
    if (rect[0].size() < 2 || rect[1].size() < 2)
        return Status::RECT_CORNER_TOO_SHORT;
    return 0;
}

// The sample grid's rows and columns, refused before anything is allocated
// when the rectangle or the pixel size is unusable or the grid too large.
long TUVIKRastHeightSource::sampleGridSize(const TupleList &rect, std::uint32_t &rows, std::uint32_t &cols) const
{
    if (!isUsablePixelSize(m_PixelSizeX) || !isUsablePixelSize(m_PixelSizeY))
        return Status::PIXEL_SIZE_NOT_POSITIVE;
    const Tuple &min = rect[0];
    const Tuple &max = rect[1];
    if (!std::isfinite(min[0]) || !std::isfinite(min[1]) || !std::isfinite(max[0]) || !std::isfinite(max[1]))
        return Status::COORDINATE_NOT_FINITE;
    if (max[0] < min[0] || max[1] < min[1])
        return Status::RECT_REVERSED;
    const double limit = static_cast<double>(MAX_SAMPLES);
    // Tested on the raw quotients, before they become counts. The negated form also refuses an
    // infinite quotient, which two finite corners far enough apart can produce.
    if (!((max[0] - min[0]) / m_PixelSizeX < limit) || !((max[1] - min[1]) / m_PixelSizeY < limit))
        return Status::TOO_MANY_SAMPLES;

    unsigned long numRows = 0, numCols = 0;
    calcNumRowCol(min, max, numRows, numCols);
    // The product is taken in 64 bits because 70000 by 70000 is 4900000000, which would wrap to
    // 605032704 in 32 bits and could pass the limit.
    if (numRows > MAX_SAMPLES || numCols > MAX_SAMPLES ||
        static_cast<std::uint64_t>(numRows) * static_cast<std::uint64_t>(numCols) > MAX_SAMPLES)
        return Status::TOO_MANY_SAMPLES;
    // A grid without a row or without a column has no samples: no rows to walk either.
    const bool empty = numRows == 0 || numCols == 0;
    rows = empty ? 0 : static_cast<std::uint32_t>(numRows);
    cols = empty ? 0 : static_cast<std::uint32_t>(numCols);
    return 0;
}

// Writes exactly cols points, so the caller must provide that much room. Heights are set to the
// dummy value until a query replaces them.
void TUVIKRastHeightSource::fillRow(const TupleList &rect, std::uint32_t row, std::uint32_t cols,
                                    TUVIKVector3D *points) const
{
    // Locals, so the stores into `points` cannot be taken to change them.
    const bool centred = isCentred();
    const double pixelX = m_PixelSizeX;
    // Each position is computed from the corner rather than by repeated addition, so rounding
    // errors do not build up. From y = 100 with pixel size 2, row 3 lies at 107 when centred and
    // at 106 otherwise.
    const double y = rect[0][1] + row * m_PixelSizeY + (centred ? 0.5 * m_PixelSizeY : 0.0);
    const double halfX = centred ? 0.5 * pixelX : 0.0;
    const double x0 = rect[0][0];
    const double dummy = getDummyValue();
    for (std::uint32_t j = 0; j < cols; ++j)
        points[j] = TUVIKVector3D(x0 + j * pixelX + halfX, y, dummy);
}

// Sizes the output before any row is written, and empties it when the grid is refused.
long TUVIKRastHeightSource::sizeQueryOutput(const TupleList &rect, Points3D &out, std::uint32_t &rows,
                                            std::uint32_t &cols) const
{
    const long status = sampleGridSize(rect, rows, cols);
    out.setSize(status == 0 ? rows * cols : 0);
    return status;
}

// Positions only, with dummy heights. On a failure the output keeps its earlier contents, unlike
// queryRect, which empties it when the grid is refused.
long TUVIKRastHeightSource::calcRectXY(const TupleList &rect, Points3D &out) const
{
    long status = checkRectangle(rect);
    std::uint32_t rows = 0, cols = 0;
    if (status == 0)
        status = sampleGridSize(rect, rows, cols);
    if (status != 0)
        return status;
    out.setSize(rows * cols);
    // Rows run from the minimum y upwards, and point (i, j) lands at index i * cols + j: with 4
    // columns, row 2, column 1 is index 9.
    for (std::uint32_t i = 0; i < rows; ++i)
        fillRow(rect, i, cols, out.data() + static_cast<std::size_t>(i) * cols);
    return 0;
}

// Row by row: the positions of a row, then its heights, so each row is read
// back while still in cache. The result is that of calcRectXY followed by
// getHeight for every point in order.
long TUVIKRastHeightSource::queryRect(const TupleList &rect, Points3D &out, TUVIKProgress *progress) const
{
    // A malformed rectangle returns here, before the output is touched.
    long status = checkRectangle(rect);
    if (status != 0)
        return status;
    std::uint32_t rows = 0, cols = 0;
    status = sizeQueryOutput(rect, out, rows, cols);
    if (status != 0)
        return status;
    for (std::uint32_t i = 0; i < rows; ++i) {
        TUVIKVector3D *row = out.data() + static_cast<std::size_t>(i) * cols;
        fillRow(rect, i, cols, row);
        for (std::uint32_t j = 0; j < cols; ++j) {
            TUVIKVector3D &point = row[j];
            point.z = getHeight(point.x, point.y, status);
            if (status != 0) {
                // The rest of the current row already has positions and dummy heights; filling the
                // later rows too keeps stale or unset points out of the output when a height
                // fails.
                for (std::uint32_t later = i + 1; later < rows; ++later)
                    fillRow(rect, later, cols, out.data() + static_cast<std::size_t>(later) * cols);
                return status;
            }
            // Counts only points whose height succeeded, so a failed query stops short of rows *
            // cols steps.
            if (progress)
                progress->step();
        }
    }
    return 0;
}

long TUVIKRastHeightSource::getRect(const TupleList &rect, Points3D &out) const
{
    return queryRect(rect, out, nullptr);
}

// Gives the count a query would produce without allocating it. Zero can mean a refusal or an empty
// grid, so the caller has to look at status.
unsigned long TUVIKRastHeightSource::queryNumberOfPoints(const TupleList &rect, long &status) const
{
    status = checkRectangle(rect);
    std::uint32_t rows = 0, cols = 0;
    if (status == 0)
        status = sampleGridSize(rect, rows, cols);
    return status == 0 ? static_cast<unsigned long>(rows) * cols : 0;
}

} // namespace TQTIN_3_12_0
