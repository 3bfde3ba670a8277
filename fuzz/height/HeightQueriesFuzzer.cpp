// A small in-memory grid decoded from the bytes (shape, placement, cell
// values, no-data value, dummy value, interpolation), then a sequence of
// queries checked against brute force: heights at sample positions and
// elsewhere, line profiles in both flavours, rectangle, polygon and
// minimum/maximum queries, block reads and copies. Queries that would give
// more than kMaxPointsPerQuery points are skipped before the call, unless the
// grid must refuse them.
#include <tqtools3d/height/TUVIKGridHeightSource.h>
#include <tqtools3d/height/TUVIKHeightStatus.h>

#include "support/FuzzInput.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using tqfuzz::check;
using tqfuzz::Reader;
using tqfuzz::same;

using TQTIN_3_12_0::TUVIKGridHeightSource;
using TUVIKCompGeom::TUVIKPolygonPrimitive;
using TUVIKCompGeom::TUVIKVector2D;
using TUVIKCompGeom::TUVIKVector3D;
using TUVIKPP_3_12_0::TUVIKArray;
using TUVIKPP_3_12_0::TUVIKCoordSystem;
using TUVIKPP_3_12_0::TUVIKnBox;
using Tuple = TUVIKArray<double>;
using TupleList = TUVIKArray<Tuple>;
using Line2D = TUVIKArray<TUVIKVector2D>;
using Points3D = TUVIKArray<TUVIKVector3D>;
namespace Status = TQTIN_3_12_0::TUVIKHeightStatus;

// Sides are drawn modulo kMaxSide + 1, so they run from 0 to 64 and grids without any cell are
// part of the test.
constexpr std::uint32_t kMaxSide = 64;
constexpr double kMaxPointsPerQuery = 100000;
// Work allowance for one input, shared by the rectangle, polygon and line checks. Each subtracts
// what it is about to sample, and the main loop ends once nothing is left.
constexpr double kMaxPointsPerInput = 400000;
// A fraction of a pixel. expectedCount() uses it to decide when a rectangle side is nearly a whole
// number of pixels, and checkRect() uses it as slack at the far edge.
constexpr double kRoundOffEpsilon = 1e-6;

// Doubles that break arithmetic, then small multiples of a quarter, then raw bits.
double readSpecial(Reader &in)
{
    static const double kSpecial[] = {0.0,    -0.0,  1.0,        -1.0,      0.5,         1e-300,   5e-324,
                                      1e-320, 1e300, -1e300,     DBL_MAX,   -DBL_MAX,    INFINITY, -INFINITY,
                                      NAN,    1e-7,  3.0 + 1e-9, 2.9999995, 2.0 - 1e-12, 1e15};
    // The first byte picks the kind: 0 to 39 cover the 20 special values twice, 40 to 239 take a
    // second byte for -32 to 31.75 in quarters, and the remaining 16 values take the raw bits of a
    // double, which may be anything.
    const std::uint8_t kind = in.next();
    if (kind < 40)
        return kSpecial[kind % (sizeof(kSpecial) / sizeof(kSpecial[0]))];
    if (kind < 240)
        return (static_cast<std::int8_t>(in.next())) / 4.0;
    return in.raw<double>();
}

// Draws one cell value: 0 to 15 cover the eight specials twice, 16 to 31 repeat the no-data value
// to make gaps, 32 to 239 give whole numbers from -128 to 127, and the rest take raw bits.
float readValue(Reader &in, float noData)
{
    static const float kSpecial[] = {0.0f, -0.0f, NAN, INFINITY, -INFINITY, FLT_MAX, -FLT_MAX, 1e-45f};
    const std::uint8_t kind = in.next();
    if (kind < 16)
        return kSpecial[kind % 8];
    if (kind < 32)
        return noData;
    if (kind < 240)
        return static_cast<float>(static_cast<std::int8_t>(in.next()));
    return in.raw<float>();
}

// The model the checks compute their expectations from. It holds the same layout and values the
// source is built with, row after row, so cell (row, col) sits at row * numCols + col.
struct Grid {
    TUVIKGridHeightSource::Layout layout;
    std::vector<float> values;
    float noData = 0;
    bool bilinear = false;
    // Position of the first sample along each axis.
    double shift() const { return layout.pixelCentered ? 0.5 : 0.0; }
    // NaN differs from itself, so a NaN cell has no height whatever the no-data value is.
    // Infinities do count as heights, and with a no-data value of 0 both 0.0 and -0.0 are gaps.
    bool hasHeight(std::uint32_t row, std::uint32_t col) const
    {
        const float value = values[static_cast<std::size_t>(row) * layout.numCols + col];
        return value == value && value != noData;
    }
    float value(std::uint32_t row, std::uint32_t col) const
    {
        return values[static_cast<std::size_t>(row) * layout.numCols + col];
    }
};

// Pixel sizes are mostly usable, sometimes anything.
double readPixelSize(Reader &in)
{
    // Kinds below 200 give 0.25 to 4 in quarters. The others may produce zero, negative, infinite
    // or NaN sizes, which the source has to refuse.
    const std::uint8_t kind = in.next();
    if (kind < 200)
        return (kind % 16 + 1) / 4.0;
    return readSpecial(in);
}

// Decodes the whole grid before any query. The order of the reads fixes what each input byte
// means, so moving one changes the grid that a stored input produces.
Grid readGrid(Reader &in)
{
    Grid grid;
    grid.layout.numRows = in.next() % (kMaxSide + 1);
    grid.layout.numCols = in.next() % (kMaxSide + 1);
    grid.layout.originX = readSpecial(in);
    grid.layout.originY = readSpecial(in);
    grid.layout.pixelSizeX = readPixelSize(in);
    grid.layout.pixelSizeY = readPixelSize(in);
    // Bit 0 selects pixel centring, bit 1 bilinear interpolation and bit 2 a NaN no-data value;
    // bits 3 to 5 act only when all are set. The no-data byte is consumed only when bit 2 is
    // clear.
    const std::uint8_t flags = in.next();
    grid.layout.pixelCentered = flags & 1;
    grid.bilinear = flags & 2;
    grid.noData = (flags & 4) ? NAN : static_cast<float>(static_cast<std::int8_t>(in.next()));

    // A palette of values spread over the cells by a stride, so a short input
    // still fills a 64 x 64 grid with repeats, gaps and specials.
    const std::uint32_t paletteSize = in.next() % 8 + 1;
    std::vector<float> palette(paletteSize);
    for (float &value : palette)
        value = readValue(in, grid.noData);
    const std::uint32_t stride = in.next();
    const std::size_t count = static_cast<std::size_t>(grid.layout.numRows) * grid.layout.numCols;
    grid.values.resize(count);
    // The k / 7 term shifts the pattern by one entry every seven cells, so even a stride of 0 uses
    // more than one palette entry. With 3 entries and a stride of 2, cell 1 takes entry 2, and
    // cell 7 takes (14 + 1) % 3 = 0 instead of 2.
    for (std::size_t k = 0; k < count; ++k)
        grid.values[k] = palette[(k * stride + k / 7) % paletteSize];
    if ((flags & 0x38) == 0x38) // one value too many: the grid must refuse the layout
        grid.values.push_back(0.0f);
    return grid;
}

// The cast to the array's size type cannot lose anything: there are at most 64 * 64 values plus
// the surplus one from readGrid().
TUVIKArray<float> toArray(const std::vector<float> &values)
{
    TUVIKArray<float> array(static_cast<TUVIKArray<float>::size_type>(values.size()));
    std::copy(values.begin(), values.end(), array.data());
    return array;
}

// Finite, positive and with a finite reciprocal, as the grid demands.
bool usablePixelSize(double size) { return std::isfinite(size) && size > 0.0 && std::isfinite(1.0 / size); }

// The far edge of the extent along one axis and its distance from the origin are finite.
bool finiteExtent(double origin, std::uint32_t count, double pixel)
{
    const double farEdge = origin + count * pixel;
    return std::isfinite(farEdge) && std::isfinite(farEdge - origin);
}

// Works out independently whether the source must accept the grid. A pixel size of 1e-320 fails
// because its reciprocal overflows, and two columns of DBL_MAX fail because the far edge does. A
// grid with no rows or columns passes if its placement is finite and it has no values.
bool expectedUsable(const Grid &grid)
{
    const auto &layout = grid.layout;
    return usablePixelSize(layout.pixelSizeX) && usablePixelSize(layout.pixelSizeY) && std::isfinite(layout.originX) &&
           std::isfinite(layout.originY) && finiteExtent(layout.originX, layout.numCols, layout.pixelSizeX) &&
           finiteExtent(layout.originY, layout.numRows, layout.pixelSizeY) &&
           grid.values.size() == static_cast<std::size_t>(grid.layout.numRows) * grid.layout.numCols;
}

// The nearest sample indices of coordinate `position` along one axis: one, or
// both neighbours when the position lies (numerically) half-way between them.
std::vector<std::uint32_t> nearestSamples(double position, double origin, double pixel, double shift,
                                          std::uint32_t count)
{
    // Position in sample units, where sample 0 is at 0. With origin 10, pixel 2 and shift 0.5,
    // position 13 gives 1.0 and names sample 1 alone, while 14 gives 1.5 and names samples 1 and
    // 2.
    const long double u = (static_cast<long double>(position) - origin) / pixel - shift;
    const long double lower = std::floor(u);
    const long double fraction = u - lower;
    std::vector<std::uint32_t> result;
    const auto add = [&](long double index) {
        // Positions in the outer half pixel of a centred grid fall outside the sample range and
        // take the edge sample. The count must be at least 1, since count - 1 would wrap at 0;
        // checkHeight() returns earlier for empty grids.
        const long double clamped = std::min(std::max(index, 0.0L), static_cast<long double>(count - 1));
        result.push_back(static_cast<std::uint32_t>(clamped));
    };
    // The two tests below overlap by this margin, so near a tie both neighbours are returned and
    // rounding in the source may settle it either way. For finite input at least one of them
    // holds, so the result is not empty.
    const long double tolerance = 1e-9L * (1 + std::fabs(u));
    if (fraction < 0.5L + tolerance)
        add(lower);
    if (fraction > 0.5L - tolerance)
        add(lower + 1);
    return result;
}

// Compares the answers of one source with the model grid it was built from. Both are held by
// reference, so they must outlive the checker, and a dummy value changed on the source between
// queries is seen by the next check.
class Checker {
public:
    Checker(const Grid &grid, const TUVIKGridHeightSource &source) : m_Grid(grid), m_Source(source) {}

    bool usable() const { return m_Source.getStatus() == 0; }

    // Asks both getHeight() overloads and demands the same height, status and position from them.
    // The first takes x and y by reference, hence the copies to compare with. The result is the
    // source's own answer; comparing it with the model is left to the caller.
    double height(double x, double y)
    {
        long status = -1;
        const double inX = x, inY = y;
        const double z = m_Source.getHeight(x, y, status);
        check(same(x, inX) && same(y, inY)); // never moved
        check(status == m_Source.getStatus());
        double xOut = 0, yOut = 0;
        long fiveStatus = -1;
        check(same(m_Source.getHeight(inX, inY, xOut, yOut, fiveStatus), z));
        check(same(xOut, inX) && same(yOut, inY) && fiveStatus == status);
        return z;
    }

    // The brute-force height at (x, y): dummy outside the extent or where no
    // sample has a height; otherwise the nearest sample's value (nearest) or a
    // value between those of the surrounding samples (bilinear).
    void checkHeight(double x, double y)
    {
        const double z = height(x, y);
        const double dummy = m_Source.getDummyValue();
        // The overloads have already been compared by now, so unusable grids get that test too.
        // The dummy value is read from the source on every call because the main loop may replace
        // it.
        if (!usable() || m_Grid.values.empty()) {
            check(same(z, dummy));
            return;
        }
        TUVIKnBox<double, 2> extent;
        check(m_Source.getExtent(extent) == 0);
        // Both edges belong to the extent. A NaN coordinate fails every comparison and so counts
        // as outside, where the dummy value is expected.
        const bool inside =
            x >= extent.getMin(0) && x <= extent.getMax(0) && y >= extent.getMin(1) && y <= extent.getMax(1);
        if (!inside) {
            check(same(z, dummy));
            return;
        }
        const auto &layout = m_Grid.layout;
        const auto cols = nearestSamples(x, layout.originX, layout.pixelSizeX, m_Grid.shift(), layout.numCols);
        const auto rows = nearestSamples(y, layout.originY, layout.pixelSizeY, m_Grid.shift(), layout.numRows);
        // Any of the candidates from nearestSamples() may match, up to two per axis and so four at
        // a corner between cells. A candidate without a height stands for the dummy value; its
        // neighbours are not consulted for it.
        if (!m_Grid.bilinear) {
            bool matched = false;
            for (const std::uint32_t row : rows)
                for (const std::uint32_t col : cols)
                    matched |= same(z, m_Grid.hasHeight(row, col) ? m_Grid.value(row, col) : dummy);
            check(matched);
            return;
        }
        checkBilinear(x, y, z);
    }

    // Where every sample around the position (the 3 x 3 block, for positions
    // on a sample line) has a finite height, the bilinear height lies between
    // them.
    void checkBilinear(double x, double y, double z)
    {
        const auto &layout = m_Grid.layout;
        const auto u =
            static_cast<double>((static_cast<long double>(x) - layout.originX) / layout.pixelSizeX - m_Grid.shift());
        const auto v =
            static_cast<double>((static_cast<long double>(y) - layout.originY) / layout.pixelSizeY - m_Grid.shift());
        // Clamps before converting, because converting a negative double to an unsigned type is
        // undefined.
        const auto clampIndex = [](double index, std::uint32_t count) {
            return static_cast<std::uint32_t>(std::min(std::max(index, 0.0), static_cast<double>(count - 1)));
        };
        // Takes up to four samples per axis so that rounding around a sample line does no harm.
        // For u = 2.3 these are columns 1 to 4; 1.9999999 gives 0 to 3 and 2.0 gives 1 to 4, and
        // both ranges hold 1, 2 and 3.
        const std::uint32_t col0 = clampIndex(std::floor(u) - 1, layout.numCols);
        const std::uint32_t col1 = clampIndex(std::floor(u) + 2, layout.numCols);
        const std::uint32_t row0 = clampIndex(std::floor(v) - 1, layout.numRows);
        const std::uint32_t row1 = clampIndex(std::floor(v) + 2, layout.numRows);
        double low = INFINITY, high = -INFINITY;
        bool allHaveHeights = true;
        for (std::uint32_t row = row0; row <= row1; ++row)
            for (std::uint32_t col = col0; col <= col1; ++col) {
                // A gap or an infinite height anywhere in the block leaves no usable bounds, so
                // the comparison is then dropped altogether.
                if (!m_Grid.hasHeight(row, col) || !std::isfinite(m_Grid.value(row, col))) {
                    allHaveHeights = false;
                    continue;
                }
                low = std::min(low, static_cast<double>(m_Grid.value(row, col)));
                high = std::max(high, static_cast<double>(m_Grid.value(row, col)));
            }
        if (!allHaveHeights)
            return;
        // Relative to the larger bound, so heights around 100 get a slack of 1e-7. If every sample
        // is zero the slack is zero too, and the result must be exactly zero.
        const double tolerance = 1e-9 * std::max(std::fabs(low), std::fabs(high));
        check(z >= low - tolerance && z <= high + tolerance);
    }

    // Takes any row and column and wraps them onto the grid. Grids without rows or columns must
    // leave first, as the remainder by zero is undefined.
    void checkHeightAtSample(std::uint32_t row, std::uint32_t col)
    {
        const auto &layout = m_Grid.layout;
        if (layout.numRows == 0 || layout.numCols == 0)
            return;
        row %= layout.numRows;
        col %= layout.numCols;
        // Inverts the mapping of nearestSamples(): with origin 10, pixel 2 and centring, column 3
        // lies at 10 + 3.5 * 2 = 17.
        const double x = layout.originX + (col + m_Grid.shift()) * layout.pixelSizeX;
        const double y = layout.originY + (row + m_Grid.shift()) * layout.pixelSizeY;
        if (!usable() || !std::isfinite(x) || !std::isfinite(y))
            return;
        // Only where the position names its sample unambiguously.
        const auto u =
            static_cast<double>((static_cast<long double>(x) - layout.originX) / layout.pixelSizeX - m_Grid.shift());
        const auto v =
            static_cast<double>((static_cast<long double>(y) - layout.originY) / layout.pixelSizeY - m_Grid.shift());
        // At a huge origin the offset is lost in rounding. With origin 1e300 and pixel 1, every
        // column yields x = 1e300, so u no longer comes out near column 3 and the sample's own
        // value cannot be demanded.
        if (std::fabs(u - col) > 0.25 || std::fabs(v - row) > 0.25)
            return;
        // Stricter than checkHeight(): exactly this sample's value is accepted, with no choice
        // between neighbours. Bilinear grids get only the range test below.
        if (!m_Grid.bilinear)
            check(same(height(x, y), m_Grid.hasHeight(row, col) ? m_Grid.value(row, col) : m_Source.getDummyValue()));
        checkHeight(x, y);
    }

    // Rows x columns as the grid arithmetic defines them; -1 when refused.
    static double expectedCount(double quotient, bool centred)
    {
        // Samples sit half a pixel in, so a side of 2.5 pixels holds 3 of them, one of 2.4 holds
        // 2, and one shorter than half a pixel holds none.
        if (centred)
            return std::trunc(quotient + 0.5);
        // Without centring both ends carry a sample, so 3 pixels give 4. A quotient of 2.9999995
        // truncates to 2 but reaches 3 once the epsilon is added, and the extra one makes it 4 as
        // well.
        const double whole = std::trunc(quotient);
        return std::trunc(quotient + kRoundOffEpsilon) > whole ? whole + 2 : whole + 1;
    }

    // The status and count of queryNumberOfPoints: the corner checks, then
    // the refusals of unusable, reversed and oversized rectangles, then rows x
    // columns.
    void checkCount(const TupleList &rect, long status, unsigned long count)
    {
        if (status != 0)
            check(count == 0);
        // The shape of the rectangle is judged before the state of the grid, so even an unusable
        // grid must report these two statuses. Extra corners and extra values per corner are
        // allowed and ignored.
        if (rect.size() < 2) {
            check(status == Status::RECT_TOO_FEW_CORNERS);
            return;
        }
        if (rect[0].size() < 2 || rect[1].size() < 2) {
            check(status == Status::RECT_CORNER_TOO_SHORT);
            return;
        }
        if (!usable()) {
            check(status != 0);
            return;
        }
        const double minX = rect[0][0], minY = rect[0][1], maxX = rect[1][0], maxY = rect[1][1];
        // Has to come before the reversed test: comparisons with NaN are false, so a NaN corner
        // would otherwise pass as correctly ordered.
        if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) || !std::isfinite(maxY)) {
            check(status == Status::COORDINATE_NOT_FINITE);
            return;
        }
        // Equal corners are not reversed. They give a single sample without centring and none with
        // it.
        if (maxX < minX || maxY < minY) {
            check(status == Status::RECT_REVERSED);
            return;
        }
        const double limit = 2147483648.0;
        const double rowQuotient = (maxY - minY) / m_Grid.layout.pixelSizeY;
        const double colQuotient = (maxX - minX) / m_Grid.layout.pixelSizeX;
        // Written as a negated comparison so that infinite and NaN quotients are refused as well,
        // such as the side from -DBL_MAX to DBL_MAX, whose length overflows.
        if (!(rowQuotient < limit) || !(colQuotient < limit)) {
            check(status == Status::TOO_MANY_SAMPLES);
            return;
        }
        const double rows = expectedCount(rowQuotient, m_Grid.layout.pixelCentered);
        const double cols = expectedCount(colQuotient, m_Grid.layout.pixelCentered);
        // The limit itself is still allowed: 65536 rows by 32768 columns make exactly 2147483648.
        // Doubles carry the product without the wrap-around an integer type could suffer.
        if (rows > limit || cols > limit || rows * cols > limit) {
            check(status == Status::TOO_MANY_SAMPLES);
            return;
        }
        check(status == 0 && static_cast<double>(count) == rows * cols);
    }

    // queryNumberOfPoints, queryRect (or getRect) and the rectangle minimum
    // and maximum of one rectangle, checked against each other and the
    // brute-force heights.
    void checkRect(const TupleList &rect, bool withProgress, double &budget)
    {
        long countStatus = -1;
        const unsigned long count = m_Source.queryNumberOfPoints(rect, countStatus);
        checkCount(rect, countStatus, count);
        // An oversized rectangle leaves only after its status and count have been checked; what is
        // avoided is producing the points.
        if (countStatus == 0 && static_cast<double>(count) > kMaxPointsPerQuery)
            return;
        if (countStatus == 0)
            budget -= static_cast<double>(count);
        Points3D out;
        // A recognisable size that shows afterwards whether a refused query left the output alone
        // (still 3) or emptied it (0).
        out.setSize(3);
        Counter progress;
        const long status = withProgress ? m_Source.queryRect(rect, out, &progress) : m_Source.getRect(rect, out);
        // On an unusable grid checkCount() asks only for some non-zero status, and likewise the
        // two calls are not required to agree on which one.
        if (usable())
            check(status == countStatus);
        if (status != 0) {
            check(count == 0);
            if (status == Status::RECT_TOO_FEW_CORNERS || status == Status::RECT_CORNER_TOO_SHORT)
                check(out.size() == 3); // refused before the output is touched
            else
                check(out.size() == 0);
            return;
        }
        check(out.size() == count);
        if (withProgress)
            check(progress.steps == count);

        const auto &layout = m_Grid.layout;
        const double minX = rect[0][0], minY = rect[0][1], maxX = rect[1][0], maxY = rect[1][1];
        const bool centred = layout.pixelCentered;
        // The column count is needed to split the flat index below. Points run along x first: with
        // 4 columns, point 6 is row 1, column 2. The division is reached only when there are
        // points, so cols is not zero there.
        const double rows = expectedCount((maxY - minY) / layout.pixelSizeY, centred);
        const double cols = expectedCount((maxX - minX) / layout.pixelSizeX, centred);
        check(rows * cols == static_cast<double>(count));
        // The last sample may pass the far edge by the round-off epsilon, as when 2.9999995 pixels
        // get a sample at 3. The second term allows for rounding at large coordinates.
        const double tolX = kRoundOffEpsilon * layout.pixelSizeX + 1e-12 * (std::fabs(minX) + std::fabs(maxX));
        const double tolY = kRoundOffEpsilon * layout.pixelSizeY + 1e-12 * (std::fabs(minY) + std::fabs(maxY));
        const double half = centred ? 0.5 : 0.0;
        for (std::size_t k = 0; k < out.size(); ++k) {
            const TUVIKVector3D &p = out[static_cast<Points3D::size_type>(k)];
            const auto i = static_cast<std::uint32_t>(k / static_cast<std::size_t>(cols));
            const auto j = static_cast<std::uint32_t>(k % static_cast<std::size_t>(cols));
            // Equality is exact, so the order of operations is part of the test. Folding the half
            // pixel into (j + half) * pixelSizeX could round differently and fail.
            check(p.x == minX + j * layout.pixelSizeX + half * layout.pixelSizeX);
            check(p.y == minY + i * layout.pixelSizeY + half * layout.pixelSizeY);
            check(p.x >= minX && p.x <= maxX + tolX && p.y >= minY && p.y <= maxY + tolY);
            check(same(p.z, height(p.x, p.y)));
        }

        TUVIKVector3D low, high;
        // The rectangle's minimum and maximum must agree with the points just verified, so the
        // expectation comes from them and not from the raster cells.
        check(m_Source.getMinMax(rect, low, high) == 0);
        checkMinMax(out, low, high);
    }

    // getPoly over a polygon: the points of getRect over its bounding box that
    // lie inside it, in order; getMinMax of the polygon over exactly those.
    void checkPoly(const TUVIKPolygonPrimitive &poly, double &budget)
    {
        const TupleList box{poly.getMin(0), poly.getMax(0)};
        long countStatus = -1;
        const unsigned long count = m_Source.queryNumberOfPoints(box, countStatus);
        if (countStatus == 0 && static_cast<double>(count) > kMaxPointsPerQuery)
            return;
        // Charged twice because getRect() and getPoly() are both run for the box.
        if (countStatus == 0)
            budget -= 2.0 * static_cast<double>(count);
        Points3D all;
        const long rectStatus = m_Source.getRect(box, all);
        Points3D inside;
        inside.setSize(5);
        const long status = m_Source.getPoly(poly, inside);
        // A box that cannot be sampled must surface as the same status from getPoly() and
        // getMinMax(). The output list then keeps its size of 5, while the extremes come back
        // inverted at DBL_MAX and -DBL_MAX instead of as the dummy value.
        if (rectStatus != 0) {
            check(status == rectStatus);
            check(inside.size() == 5); // untouched
            TUVIKVector3D low, high;
            check(m_Source.getMinMax(poly, low, high) == status);
            check(low.x == DBL_MAX && low.y == DBL_MAX && low.z == DBL_MAX);
            check(high.x == -DBL_MAX && high.y == -DBL_MAX && high.z == -DBL_MAX);
            return;
        }
        Points3D expected;
        expected.setSize(all.size()); // the array grows exactly: size it once
        Points3D::size_type kept = 0;
        for (const TUVIKVector3D &p : all) {
            long pointStatus = -1;
            if (poly.isPointInPolygon(p.x, p.y, pointStatus, false))
                expected[kept++] = p;
            // A failing inside test must become the status of getPoly(). The comparison ends
            // there, so whatever was stored for this point no longer matters.
            if (pointStatus != 0) {
                check(status == pointStatus);
                return;
            }
        }
        expected.setSize(kept);
        check(status == 0 && inside.size() == expected.size());
        for (Points3D::size_type k = 0; k < inside.size(); ++k)
            check(same(inside[k].x, expected[k].x) && same(inside[k].y, expected[k].y) &&
                  same(inside[k].z, expected[k].z));
        TUVIKVector3D low, high;
        check(m_Source.getMinMax(poly, low, high) == 0);
        checkMinMax(expected, low, high);
    }

    // Per axis extremes over the points, NaN and ties changing nothing, and
    // (dummy, dummy, dummy) for both when there is no point.
    void checkMinMax(const Points3D &points, const TUVIKVector3D &low, const TUVIKVector3D &high)
    {
        // Starts inverted so that the first ordinary value replaces both sides. The strict
        // comparisons are false for NaN and for ties, so of 0.0 and -0.0 the one met first stays.
        double expected[2][3] = {{DBL_MAX, DBL_MAX, DBL_MAX}, {-DBL_MAX, -DBL_MAX, -DBL_MAX}};
        for (const TUVIKVector3D &p : points) {
            const double axes[3] = {p.x, p.y, p.z};
            for (int axis = 0; axis < 3; ++axis) {
                if (axes[axis] < expected[0][axis])
                    expected[0][axis] = axes[axis];
                if (axes[axis] > expected[1][axis])
                    expected[1][axis] = axes[axis];
            }
        }
        if (expected[0][0] == DBL_MAX) {
            const double dummy = m_Source.getDummyValue();
            for (auto &side : expected)
                side[0] = side[1] = side[2] = dummy;
        } else {
            // The z axis is left out on purpose: points whose heights are all NaN leave it at
            // DBL_MAX and -DBL_MAX, which is inverted.
            check(low.x <= high.x && low.y <= high.y);
        }
        check(same(low.x, expected[0][0]) && same(low.y, expected[0][1]) && same(low.z, expected[0][2]));
        check(same(high.x, expected[1][0]) && same(high.y, expected[1][1]) && same(high.z, expected[1][2]));
    }

    // Both getLine flavours on the same vertices, checked against each other,
    // the step count of every segment and the brute-force heights.
    void checkLine(const std::vector<TUVIKVector2D> &vertices, bool thirdValue, double step, double &budget)
    {
        // The number of points the sampling would give, bounded from above.
        double estimate = 1;
        bool finite = true;
        for (std::size_t i = 0; i + 1 < vertices.size(); ++i) {
            finite &= std::isfinite(vertices[i].x) && std::isfinite(vertices[i].y);
            // Each segment adds its length in steps plus 2, which is more than the sampling needs:
            // a length of 5 with step 2 adds 4.5 where 3 steps are taken. A zero or NaN step makes
            // the estimate infinite or NaN.
            estimate += std::hypot(vertices[i + 1].x - vertices[i].x, vertices[i + 1].y - vertices[i].y) / step + 2;
        }
        // The loop above tests only the start of each segment, so the last vertex, or a lone one,
        // is covered here.
        for (const TUVIKVector2D &vertex : vertices)
            finite &= std::isfinite(vertex.x) && std::isfinite(vertex.y);
        // Calls that must be refused produce no points, so they are made whatever the budget. The
        // negated comparisons also catch a NaN step or estimate. Estimates between the query limit
        // and 4 * 1073741824 are skipped, being too large to run but not certain to be refused.
        const bool refusedAnyway = !finite || !(step > 0.0) || !(estimate <= 4.0 * 1073741824.0);
        if (!refusedAnyway && (estimate > kMaxPointsPerQuery || estimate > budget))
            return;
        if (!refusedAnyway)
            budget -= 2.0 * estimate;

        Line2D line(static_cast<Line2D::size_type>(vertices.size()));
        TupleList tuples(static_cast<TupleList::size_type>(vertices.size()));
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            line[static_cast<Line2D::size_type>(i)] = vertices[i];
            tuples[static_cast<TupleList::size_type>(i)] =
                thirdValue && i == 0 ? Tuple{vertices[i].x, vertices[i].y, 7.0} : Tuple{vertices[i].x, vertices[i].y};
        }
        // The sizes 2 and 4 mark the outputs, to tell a refusal that leaves them alone from one
        // that empties them.
        Points3D points;
        points.setSize(2);
        TupleList profile;
        profile.setSize(4);
        const long vectorStatus = m_Source.getLine(line, step, points);
        const long tupleStatus = m_Source.getLine(tuples, step, profile);

        // Too few vertices wins over every other complaint, including a third value, a non-finite
        // coordinate or a bad step, and it leaves both outputs untouched.
        if (vertices.size() < 2) {
            check(vectorStatus == Status::LINE_TOO_SHORT && tupleStatus == Status::LINE_TOO_SHORT);
            check(points.size() == 2 && profile.size() == 4);
            return;
        }
        // A third value on the first vertex makes only the tuple flavour refuse. The vector
        // flavour saw plain 2D points, so its result is still checked below.
        if (thirdValue) {
            check(tupleStatus == Status::LINE_FIRST_VERTEX_NOT_2D && profile.size() == 4);
        } else {
            check(tupleStatus == vectorStatus);
        }
        // Non-finite vertices are reported ahead of a bad step, and from here on a refusal empties
        // the output.
        if (!finite) {
            check(vectorStatus == Status::COORDINATE_NOT_FINITE && points.size() == 0);
            return;
        }
        if (!(step > 0.0)) {
            check(vectorStatus == Status::STEP_NOT_POSITIVE && points.size() == 0);
            return;
        }
        if (vectorStatus == Status::TOO_MANY_SAMPLES) {
            check(!(estimate <= 1073741824.0) && points.size() == 0);
            return;
        }
        // The grid's own status shows only once the arguments have passed, so an unusable grid
        // still reports bad arguments first.
        check(vectorStatus == m_Source.getStatus());
        if (vectorStatus != 0)
            return;

        // Every vertex at its index, the steps between them at most `step` apart.
        std::size_t index = 0;
        for (std::size_t i = 0; i + 1 < vertices.size(); ++i) {
            const TUVIKVector2D &start = vertices[i];
            const TUVIKVector2D &end = vertices[i + 1];
            const double quotient = std::hypot(end.x - start.x, end.y - start.y) / step;
            const double whole = std::trunc(quotient);
            // A length of 6 with step 2 takes 3 steps and a length of 7 takes 4 shorter ones. An
            // excess of up to 1e-10 of a step counts as rounding and adds none.
            const double steps = quotient - whole <= 1e-10 ? whole : whole + 1;
            check(index < points.size() && points[static_cast<Points3D::size_type>(index)].x == start.x &&
                  points[static_cast<Points3D::size_type>(index)].y == start.y);
            // Two equal vertices have no length but still take one step, so both appear in the
            // output and the index moves on.
            const std::size_t next = index + static_cast<std::size_t>(std::max(steps, 1.0));
            // Rounding, plus the axis snapping: a difference of at most 1e-10
            // counts as none, so a segment that short may be walked along
            // the other axis.
            const double tolerance =
                1e-9 * (step + std::fabs(start.x) + std::fabs(start.y) + std::fabs(end.x) + std::fabs(end.y)) + 3e-10;
            for (std::size_t k = index; k < next; ++k) {
                check(k + 1 < points.size());
                const TUVIKVector3D &a = points[static_cast<Points3D::size_type>(k)];
                const TUVIKVector3D &b = points[static_cast<Points3D::size_type>(k + 1)];
                check(std::hypot(b.x - a.x, b.y - a.y) <= step + tolerance);
            }
            index = next;
        }
        // There is one point more than there are steps, because neighbouring segments share their
        // common vertex.
        check(index + 1 == points.size());
        const TUVIKVector3D &last = points[static_cast<Points3D::size_type>(index)];
        check(last.x == vertices.back().x && last.y == vertices.back().y);
        for (const TUVIKVector3D &p : points)
            check(same(p.z, height(p.x, p.y)));
        // The tuple flavour was refused in this case, so its profile holds no points to compare.
        if (thirdValue)
            return;
        check(profile.size() == points.size());
        for (Points3D::size_type k = 0; k < points.size(); ++k)
            check(profile[k].size() == 3 && same(profile[k][0], points[k].x) && same(profile[k][1], points[k].y) &&
                  same(profile[k][2], points[k].z));
    }

    // The whole raster's extremes over the cells with a height.
    void checkMinMaxHeight()
    {
        double low = 1, high = 2;
        const long status = m_Source.getMinMaxHeight(low, high);
        check(status == m_Source.getStatus());
        if (status != 0)
            return;
        double expectedLow = INFINITY, expectedHigh = -INFINITY;
        for (const float value : m_Grid.values)
            if (value == value && value != m_Grid.noData) {
                expectedLow = std::min(expectedLow, static_cast<double>(value));
                expectedHigh = std::max(expectedHigh, static_cast<double>(value));
            }
        // The bounds stay inverted only if no cell contributed. A single height, even an infinite
        // one, makes them equal, so it is not mistaken for an empty raster.
        if (expectedLow > expectedHigh)
            expectedLow = expectedHigh = m_Source.getDummyValue();
        check(same(low, expectedLow) && same(high, expectedHigh));
    }

    // Reads a random block and predicts the status in a fixed order of precedence: grid status,
    // band, block position, empty block, buffer size. Starts and sizes go up to 65, one past the
    // largest grid side.
    void checkReadRaster(Reader &in)
    {
        const unsigned row = in.next() % (kMaxSide + 2), col = in.next() % (kMaxSide + 2);
        const unsigned numRows = in.next() % (kMaxSide + 2), numCols = in.next() % (kMaxSide + 2);
        // Up to two unused floats follow each row, so a mix-up of stride and column count shows in
        // the values.
        const unsigned stride = numCols + in.next() % 3;
        const unsigned band = in.next() % 8 == 0 ? 1 : 0;
        const unsigned fullSize = numRows * stride;
        // One float less is not always too small, since the last row needs no padding. 3 rows of 4
        // with stride 5 need 2 * 5 + 4 = 14 of 15 and still fit in 14; with stride 4 they need all
        // 12.
        const unsigned bufferSize = fullSize - (fullSize > 0 && in.next() % 4 == 0 ? 1 : 0);
        // The additional element lies past the size given to readRaster() and keeps its marker
        // value unless the call writes too far.
        std::vector<float> buffer(bufferSize + 1, 12345.0f);
        const long status = m_Source.readRaster(row, col, numRows, numCols, buffer.data(), bufferSize, stride, band);
        if (!usable()) {
            check(status == m_Source.getStatus());
            return;
        }
        const auto &layout = m_Grid.layout;
        if (band != 0) {
            check(status == Status::READ_NO_SUCH_BAND);
        } else if (row + numRows > layout.numRows || col + numCols > layout.numCols) {
            check(status == Status::READ_OUTSIDE_RASTER);
        } else if (numRows == 0 || numCols == 0) {
            check(status == 0);
        } else if ((numRows - 1) * stride + numCols > bufferSize) {
            check(status == Status::READ_BAD_BUFFER);
        } else {
            check(status == 0);
            for (unsigned r = 0; r < numRows; ++r)
                for (unsigned c = 0; c < numCols; ++c) {
                    const float got = buffer[r * stride + c];
                    const float want = m_Grid.value(row + r, col + c);
                    // Compares bits, so the cells must arrive raw: gaps keep their no-data value
                    // instead of turning into the dummy value, and NaN and -0.0 are preserved.
                    check(std::memcmp(&got, &want, sizeof(float)) == 0);
                }
        }
        check(buffer[bufferSize] == 12345.0f); // nothing written past the buffer
    }

private:
    // Counts the steps reported by queryRect(), which checkRect() expects to equal the number of
    // points.
    struct Counter : TUVIKPP_3_12_0::TUVIKProgress {
        unsigned long steps = 0;
        void setTitle(const char *) override {}
        void setNumSteps(unsigned long) override {}
        unsigned long getStepsDone() const override { return steps; }
        bool step() override
        {
            ++steps;
            return false; // the answer is ignored
        }
        void finish() override {}
    };

    const Grid &m_Grid;
    const TUVIKGridHeightSource &m_Source;
};

// Coordinates near the grid in whole and quarter pixels, sometimes anything.
double readCoordinate(Reader &in, double origin, double pixel, std::uint32_t count)
{
    const std::uint8_t kind = in.next();
    // Covers the grid and one pixel on either side: with a count of 10 the offset runs from -4 to
    // 44 quarter pixels. An origin or pixel size that is not finite would spoil the sum, so those
    // cases draw a special value.
    if (kind < 200 && std::isfinite(origin) && std::isfinite(pixel))
        return origin + (static_cast<int>(in.next() % (4 * count + 9)) - 4) * pixel / 4.0;
    return readSpecial(in);
}

TUVIKVector2D readPoint(Reader &in, const Grid &grid)
{
    const auto &layout = grid.layout;
    // Reading x and y in separate statements fixes which bytes belong to which. As constructor
    // arguments they could be evaluated in either order, and an input might then differ between
    // compilers.
    const double x = readCoordinate(in, layout.originX, layout.pixelSizeX, layout.numCols);
    const double y = readCoordinate(in, layout.originY, layout.pixelSizeY, layout.numRows);
    return TUVIKVector2D(x, y);
}

TupleList readRect(Reader &in, const Grid &grid)
{
    const std::uint8_t shape = in.next();
    const TUVIKVector2D a = readPoint(in, grid);
    const TUVIKVector2D b = readPoint(in, grid);
    if (shape % 4 != 0) // mostly ordered corners
        return TupleList{Tuple{std::min(a.x, b.x), std::min(a.y, b.y)}, Tuple{std::max(a.x, b.x), std::max(a.y, b.y)}};
    // A quarter of the shapes come here, for the cases the ordering above would hide: a single
    // corner, a first corner with one value, surplus corners and values, and two corners in
    // whatever order they were drawn.
    switch (shape / 4 % 4) {
    case 0:
        return TupleList{Tuple{a.x, a.y}};
    case 1:
        return TupleList{Tuple{a.x}, Tuple{b.x, b.y}};
    case 2:
        return TupleList{Tuple{a.x, a.y, 1.0}, Tuple{b.x, b.y, 2.0}, Tuple{0.0, 0.0}};
    default:
        return TupleList{Tuple{a.x, a.y}, Tuple{b.x, b.y}};
    }
}

double readStep(Reader &in, const Grid &grid)
{
    const std::uint8_t kind = in.next();
    // Gives one eighth of a pixel up to two pixels. The cap of 1e300 keeps the multiplication by
    // up to 16 from overflowing when the pixel size is near DBL_MAX.
    if (kind < 200)
        return (kind % 16 + 1) * std::min(std::fabs(grid.layout.pixelSizeX), 1e300) / 8.0;
    return readSpecial(in);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Reader in{data, size};
    const Grid grid = readGrid(in);
    const double dummy = readSpecial(in);
    const auto interpolation = grid.bilinear ? TUVIKGridHeightSource::BILINEAR : TUVIKGridHeightSource::NEAREST;
    TUVIKGridHeightSource source(TUVIKCoordSystem::makeLocal(1.0), grid.layout, toArray(grid.values), grid.noData,
                                 interpolation, dummy);
    // Acceptance is checked in both directions: the source must refuse every grid the model calls
    // unusable and accept every other. Queries go on after a refusal, since a refused source still
    // has to answer in a defined way.
    check((source.getStatus() == 0) == expectedUsable(grid));
    check(source.getStatus() != 0 ||
          (source.getNumRows() == grid.layout.numRows && source.getNumCols() == grid.layout.numCols));
    Checker checker(grid, source);

    double budget = kMaxPointsPerInput;
    // Each round takes a byte to choose a query, which then reads its own parameters. Rectangles
    // and lines own two of the ten numbers and so come up about twice as often.
    while (!in.done() && budget > 0) {
        switch (in.next() % 10) {
        case 0: {
            const std::uint32_t row = in.next(), col = in.next();
            checker.checkHeightAtSample(row, col);
            break;
        }
        case 1: {
            const TUVIKVector2D p = readPoint(in, grid);
            checker.checkHeight(p.x, p.y);
            break;
        }
        case 2:
        case 3: {
            // Read in its own statement because the order in which call arguments are evaluated is
            // not fixed; only one argument of the call below takes bytes from the input.
            const bool withProgress = in.next() & 1;
            checker.checkRect(readRect(in, grid), withProgress, budget);
            break;
        }
        case 4:
        case 5: {
            const std::uint8_t shape = in.next();
            // Zero to five vertices, so lines too short to sample are included.
            std::vector<TUVIKVector2D> vertices(shape % 6);
            for (TUVIKVector2D &vertex : vertices)
                vertex = readPoint(in, grid);
            checker.checkLine(vertices, shape / 8 % 8 == 0, readStep(in, grid), budget);
            break;
        }
        case 6: {
            const std::uint8_t shape = in.next();
            // Two to seven vertices, which includes a degenerate ring of two. Bit 6 of the shape
            // adds a triangular hole that may lie anywhere, even outside the ring.
            TUVIKPolygonPrimitive::Ring outer(shape % 6 + 2);
            for (TUVIKVector2D &vertex : outer)
                vertex = readPoint(in, grid);
            TUVIKPolygonPrimitive poly(outer);
            if (shape & 64) {
                TUVIKPolygonPrimitive::Ring hole(3);
                for (TUVIKVector2D &vertex : hole)
                    vertex = readPoint(in, grid);
                poly.addHole(hole);
            }
            checker.checkPoly(poly, budget);
            break;
        }
        // Changes the source in the middle of the sequence. The checker reads the dummy value
        // through its reference, so later expectations follow without further work.
        case 7:
            source.setDummyValue(readSpecial(in));
            break;
        case 8:
            checker.checkMinMaxHeight();
            checker.checkReadRaster(in);
            break;
        default: {
            // A copy answers like its original.
            const TUVIKGridHeightSource copy(source);
            check(copy.getStatus() == source.getStatus() && same(copy.getDummyValue(), source.getDummyValue()));
            const TUVIKVector2D p = readPoint(in, grid);
            // getHeight() takes these by reference and both calls share them, which relies on the
            // rule tested in height() that a query does not move its position.
            double x = p.x, y = p.y;
            long status = -1, copyStatus = -1;
            const double z = source.getHeight(x, y, status);
            const double copyZ = copy.getHeight(x, y, copyStatus);
            check(status == copyStatus && same(z, copyZ));
            break;
        }
        }
    }
    return 0;
}
