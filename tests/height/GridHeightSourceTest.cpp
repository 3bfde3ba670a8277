/*
 * Checks a height source held in memory as a regular grid, with nearest and bilinear reading and
 * with samples at the pixel centres or at their lower-left corners. A grid of 3 x 4 cells serves
 * the cases worked out by hand; larger random grids with fixed seeds are compared with plain loops
 * over the same values. A grid that cannot be used keeps an error status, which its queries and
 * its copies must repeat. Positions without a height are no error: they give the dummy value with
 * status 0.
 */
#include "HeightTestSources.h"

#include <tqtools3d/height/TUVIKGridHeightSource.h>
#include <tqtools3d/height/TUVIKHeightStatus.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace heighttest;
using TQTIN_3_12_0::TUVIKGridHeightSource;
namespace Status = TQTIN_3_12_0::TUVIKHeightStatus;

namespace {

// Two different markers: the no-data value marks empty cells in the stored samples, the dummy is
// what height queries answer for them. Keeping them apart lets the tests see whether one was
// turned into the other.
constexpr double kDummy = -999.0;
constexpr float kNoData = -32768.0f;

// 3 rows x 4 columns, value 10 * row + col, one cell without data.
//   row 2 (north): 20 21 22 23
//   row 1:         10 ND 12 13
//   row 0 (south):  0  1  2  3
TUVIKArray<float> smallValues()
{
    TUVIKArray<float> values(12);
    // Values run row by row from the south, four to a row: index 6 is row 1, column 2 and holds
    // 12. Index 5, emptied below, is row 1, column 1.
    for (unsigned int i = 0; i < 12; ++i)
        values[i] = static_cast<float>(10 * (i / 4) + i % 4);
    values[5] = kNoData;
    return values;
}

// Covers x from 100 to 108 and y from 200 to 203. The extent is the same for both placements;
// centring only moves the samples by half a pixel, here 1 in x and 0.5 in y.
TUVIKGridHeightSource smallGrid(bool centred, TUVIKGridHeightSource::Interpolation_Type interpolation)
{
    TUVIKGridHeightSource::Layout layout;
    layout.numRows = 3;
    layout.numCols = 4;
    layout.originX = 100;
    layout.originY = 200;
    layout.pixelSizeX = 2;
    layout.pixelSizeY = 1;
    layout.pixelCentered = centred;
    return TUVIKGridHeightSource(localSystem(), layout, smallValues(), kNoData, interpolation, kDummy);
}

// Also expects status 0 for positions outside the grid or without data, where the height is the
// dummy. Starting at -1 proves that the status was written.
double heightAt(const TUVIKGridHeightSource &grid, double x, double y)
{
    long status = -1;
    const double height = grid.getHeight(x, y, status);
    EXPECT_EQ(status, 0);
    return height;
}

} // namespace

TEST(TUVIKGridHeightSource, ShapeExtentAndDescription)
{
    TUVIKGridHeightSource grid = smallGrid(true, TUVIKGridHeightSource::NEAREST);
    ASSERT_EQ(grid.getStatus(), 0);
    EXPECT_TRUE(grid.isOpen());
    EXPECT_EQ(grid.getNumRows(), 3u);
    EXPECT_EQ(grid.getNumCols(), 4u);
    EXPECT_TRUE(grid.isPixelCentered());
    EXPECT_TRUE(grid.isFixedPixelSize());
    EXPECT_FALSE(grid.isTiled());
    TUVIKnBox<double, 2> extent;
    ASSERT_EQ(grid.getExtent(extent), 0);
    EXPECT_EQ(extent, (TUVIKnBox<double, 2>(100, 200, 108, 203)));

    grid.setName("harbour grid");
    grid.setVerticalDatum("LAT");
    const TUVIKGridHeightSource copy(grid);
    EXPECT_EQ(copy.getName(), TUVIKUString("harbour grid"));
    EXPECT_EQ(copy.getVerticalDatum(), TUVIKUString("LAT"));
    EXPECT_EQ(copy.getValues().size(), 12u);
    // The copy must own its samples: equal content at a different address means that neither grid
    // depends on the lifetime of the other.
    EXPECT_NE(copy.getValues().data(), grid.getValues().data());
    EXPECT_EQ(heightAt(copy, 101, 200.5), 0.0);
}

TEST(TUVIKGridHeightSource, BadGridsAreInError)
{
    struct Case {
        const char *name;
        unsigned int rows, cols;
        double originX, pixelX, pixelY;
        long status;
    };
    // The sample array holds 12 values, so 4 x 4 and 2 x 4 both mismatch. The reciprocal of 1e-310
    // would be 1e310, beyond the largest double of about 1.8e308, and so would the eastern edge at
    // -1e308 + 4 * 1e308.
    const Case cases[] = {
        {"too few values", 4, 4, 0, 1, 1, Status::GRID_SIZE_MISMATCH},
        {"too many values", 2, 4, 0, 1, 1, Status::GRID_SIZE_MISMATCH},
        {"pixel size zero", 3, 4, 0, 0, 1, Status::PIXEL_SIZE_NOT_POSITIVE},
        {"pixel size negative", 3, 4, 0, 1, -2, Status::PIXEL_SIZE_NOT_POSITIVE},
        {"pixel size NaN", 3, 4, 0, std::nan(""), 1, Status::PIXEL_SIZE_NOT_POSITIVE},
        {"pixel size without a finite reciprocal", 3, 4, 0, 1, 1e-310, Status::PIXEL_SIZE_TOO_SMALL},
        {"origin NaN", 3, 4, std::nan(""), 1, 1, Status::COORDINATE_NOT_FINITE},
        {"extent beyond the doubles", 3, 4, -1e308, 1e308, 1, Status::COORDINATE_NOT_FINITE},
    };
    for (const Case &c : cases) {
        TUVIKGridHeightSource::Layout layout;
        layout.numRows = c.rows;
        layout.numCols = c.cols;
        layout.originX = c.originX;
        layout.pixelSizeX = c.pixelX;
        layout.pixelSizeY = c.pixelY;
        const TUVIKGridHeightSource grid(localSystem(), layout, smallValues(), kNoData, TUVIKGridHeightSource::NEAREST,
                                         kDummy);
        EXPECT_EQ(grid.getStatus(), c.status) << c.name;
        EXPECT_FALSE(grid.isOpen()) << c.name;
        double x = 0.5, y = 0.5;
        // Starts at 0, so the error code checked below can only come from the call. The dummy and
        // the code must arrive together, because a caller may look at just one of them.
        long status = 0;
        EXPECT_EQ(grid.getHeight(x, y, status), kDummy) << c.name;
        EXPECT_EQ(status, c.status) << c.name;
        Points3D out;
        EXPECT_EQ(grid.getRect(rectangle(0, 0, 1, 1), out), c.status) << c.name;
        double min = 0, max = 0;
        EXPECT_EQ(grid.getMinMaxHeight(min, max), c.status) << c.name;
        TUVIKnBox<double, 2> extent;
        EXPECT_EQ(grid.getExtent(extent), c.status) << c.name;

        // A copy of a grid in error is in error too, not an empty grid reporting success.
        const TUVIKGridHeightSource copy(grid);
        EXPECT_EQ(copy.getStatus(), c.status) << c.name;
        EXPECT_EQ(copy.getHeight(x, y, status), kDummy) << c.name;
        EXPECT_EQ(status, c.status) << c.name;
    }
    const TUVIKGridHeightSource badSystem(TUVIKCoordSystem("not a system"), TUVIKGridHeightSource::Layout(),
                                          TUVIKArray<float>(), kNoData, TUVIKGridHeightSource::NEAREST, kDummy);
    EXPECT_EQ(badSystem.getStatus(), Status::COORDSYS_IN_ERROR);
}

TEST(TUVIKGridHeightSource, NearestReadsTheNearestSample)
{
    const TUVIKGridHeightSource centred = smallGrid(true, TUVIKGridHeightSource::NEAREST);
    const TUVIKGridHeightSource corner = smallGrid(false, TUVIKGridHeightSource::NEAREST);
    struct Case {
        double x, y;
        double centred, corner;
    };
    // Centred, the sample is that of the pixel containing the point; at corners it is the closest
    // node. For (103.2, 200.6) the offsets are 1.6 columns and 0.6 rows: the pixel is column 1,
    // row 0 with value 1, while rounding gives node column 2, row 1 with value 12.
    const Case cases[] = {
        {100, 200, 0, 0},                    // extent corner
        {101, 200.4, 0, 1},                  // first centre; halfway between corner nodes rounds up
        {101, 200.5, 0, kDummy},             // corner: node (102, 201) has no data
        {103.2, 200.6, 1, 12},               //
        {103, 201.5, kDummy, 22},            // centred: the centre (103, 201.5) has no data
        {106.2, 201.4, 13, 13},              //
        {108, 203, 23, 23},                  // far corner: clamped to the last sample
        {99.99, 201, kDummy, kDummy},        // outside
        {104, 203.01, kDummy, kDummy},       // outside
        {std::nan(""), 201, kDummy, kDummy}, //
    };
    for (const Case &c : cases) {
        EXPECT_EQ(heightAt(centred, c.x, c.y), c.centred) << c.x << ' ' << c.y;
        EXPECT_EQ(heightAt(corner, c.x, c.y), c.corner) << c.x << ' ' << c.y;
    }
}

TEST(TUVIKGridHeightSource, BilinearInterpolatesBetweenSamples)
{
    const TUVIKGridHeightSource corner = smallGrid(false, TUVIKGridHeightSource::BILINEAR);
    // Corner nodes at x = 100 + 2 col, y = 200 + row.
    EXPECT_DOUBLE_EQ(heightAt(corner, 105, 200), 2.5);    // between 2 and 3
    // The point lies 2.5 columns and 1.5 rows in, so the four nodes count a quarter each: (12 + 13
    // + 22 + 23) / 4 = 17.5.
    EXPECT_DOUBLE_EQ(heightAt(corner, 105, 201.5), 17.5); // 12, 13, 22, 23
    EXPECT_DOUBLE_EQ(heightAt(corner, 106, 202), 23);     // last node itself
    EXPECT_DOUBLE_EQ(heightAt(corner, 108, 202.5), 23);   // beyond the last node: clamped
    EXPECT_DOUBLE_EQ(heightAt(corner, 104, 201), 12);     // a node beside the no-data cell
    // A no-data node spoils the result only if it has weight. Here the point sits exactly on row
    // 0, so the empty node above counts for nothing.
    EXPECT_DOUBLE_EQ(heightAt(corner, 102, 200), 1);      // below the no-data node, weight 0
    // Halfway between four nodes, one of them empty. The answer is the dummy; the other three are
    // not averaged in its place.
    EXPECT_EQ(heightAt(corner, 103, 200.5), kDummy);      // the no-data node has weight
    EXPECT_EQ(heightAt(corner, 100, 203.5), kDummy);      // outside

    const TUVIKGridHeightSource centred = smallGrid(true, TUVIKGridHeightSource::BILINEAR);
    // Centres at x = 101 + 2 col, y = 200.5 + row; the half-pixel border clamps to the edge samples.
    EXPECT_DOUBLE_EQ(heightAt(centred, 100, 200), 0);
    EXPECT_DOUBLE_EQ(heightAt(centred, 106, 202.5), 22.5);
    // 3.25 columns in is past the last centre and clamps to column 3, while 1.5 rows in lies
    // midway between 13 and 23, hence 18.
    EXPECT_DOUBLE_EQ(heightAt(centred, 107.5, 202.0), 18);
}

TEST(TUVIKGridHeightSource, MinMaxHeightMatchesABruteForceScan)
{
    std::mt19937 random(20241222);
    std::uniform_real_distribution<float> height(-500.0f, 500.0f);
    // The shares cover a full grid, a mixed one and one with no data at all, where no minimum
    // exists.
    for (const double noDataShare : {0.0, 0.3, 1.0}) {
        SCOPED_TRACE(::testing::Message() << "seed 20241222, no-data share " << noDataShare);
        std::bernoulli_distribution noData(noDataShare);
        TUVIKGridHeightSource::Layout layout;
        layout.numRows = 37;
        layout.numCols = 53;
        layout.pixelSizeX = layout.pixelSizeY = 1;
        TUVIKArray<float> values(37 * 53);
        double low = INFINITY, high = -INFINITY;
        for (float &value : values) {
            value = noData(random) ? kNoData : height(random);
            if (value != kNoData) {
                low = std::min<double>(low, value);
                high = std::max<double>(high, value);
            }
        }
        // NaN differs from every number, the no-data value included, so a scan that tests only for
        // no-data would let this cell through.
        if (noDataShare > 0.0 && noDataShare < 1.0)
            values[7] = std::nanf(""); // NaN cells have no height either
        const TUVIKGridHeightSource grid(localSystem(), layout, values, kNoData, TUVIKGridHeightSource::NEAREST,
                                         kDummy);
        double min = 0, max = 0;
        ASSERT_EQ(grid.getMinMaxHeight(min, max), 0);
        // The limits stay infinite when no cell had a height. The grid must then report the dummy
        // for both, still with status 0.
        EXPECT_EQ(min, std::isinf(low) ? kDummy : low);
        EXPECT_EQ(max, std::isinf(high) ? kDummy : high);
    }
}

TEST(TUVIKGridHeightSource, RectangleMinMaxMatchesABruteForceScanOfTheCells)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> height(-50.0f, 50.0f);
    TUVIKGridHeightSource::Layout layout;
    layout.numRows = 40;
    layout.numCols = 30;
    layout.originX = -1000;
    layout.originY = 5000;
    layout.pixelSizeX = 2.5;
    layout.pixelSizeY = 0.5;
    TUVIKArray<float> values(40 * 30);
    for (unsigned int i = 0; i < values.size(); ++i)
        values[i] = i % 17 == 0 ? kNoData : height(random);
    const TUVIKGridHeightSource grid(localSystem(), layout, values, kNoData, TUVIKGridHeightSource::NEAREST, kDummy);

    // These are pixel edges, not pixels, so the upper limits 40 and 30 are included. Two equal
    // picks give a rectangle without any area, which the test handles separately.
    std::uniform_int_distribution<unsigned int> rowPick(0, 40), colPick(0, 30);
    for (int round = 0; round < 200; ++round) {
        unsigned int r0 = rowPick(random), r1 = rowPick(random), c0 = colPick(random), c1 = colPick(random);
        if (r0 > r1)
            std::swap(r0, r1);
        if (c0 > c1)
            std::swap(c0, c1);
        SCOPED_TRACE(::testing::Message() << "seed 7, rows " << r0 << '-' << r1 << ", cols " << c0 << '-' << c1);
        // Centred samples of the pixels [r0, r1) x [c0, c1): the cells' values, the dummy where none.
        double low = INFINITY, high = -INFINITY;
        for (unsigned int r = r0; r < r1; ++r)
            for (unsigned int c = c0; c < c1; ++c) {
                const float v = values[r * 30 + c];
                // An empty cell counts as -999 here and so becomes the minimum of any rectangle
                // containing it, whereas getMinMaxHeight in the test above leaves such cells out.
                const double z = v == kNoData ? kDummy : v;
                low = std::min(low, z);
                high = std::max(high, z);
            }
        TUVIKVector3D min, max;
        // Multiples of 2.5 and 0.5 are exact in binary, so the rectangle's sides fall exactly on
        // pixel edges and the choice of cells does not hang on rounding.
        const TupleList rect = rectangle(-1000 + c0 * 2.5, 5000 + r0 * 0.5, -1000 + c1 * 2.5, 5000 + r1 * 0.5);
        ASSERT_EQ(grid.getMinMax(rect, min, max), 0);
        // Without area there are no samples, and the dummy stands in all three coordinates, not
        // just in z.
        if (r0 == r1 || c0 == c1) {
            EXPECT_EQ(min, TUVIKVector3D(kDummy, kDummy, kDummy));
            continue;
        }
        EXPECT_EQ(min.z, low);
        EXPECT_EQ(max.z, high);
        // The corners are the bounds of the sample positions, not the places of the lowest and
        // highest cell. With c0 = 4 the first centre is at -1000 + 10 + 1.25 = -988.75; in y the
        // last row is r1 - 1, as r1 is exclusive.
        EXPECT_DOUBLE_EQ(min.x, -1000 + c0 * 2.5 + 1.25);
        EXPECT_DOUBLE_EQ(max.y, 5000 + (r1 - 1) * 0.5 + 0.25);
    }
}

TEST(TUVIKGridHeightSource, ReadRasterCopiesBlocksIntoStridedBuffers)
{
    const TUVIKGridHeightSource grid = smallGrid(true, TUVIKGridHeightSource::NEAREST);
    float buffer[8];
    std::fill(buffer, buffer + 8, -1.0f);
    // Takes rows 1 and 2, columns 2 and 3, with a stride of 4. The size of 6 just suffices: one
    // full stride plus the two values of the last row. Elements between and after the rows must
    // keep their -1.
    ASSERT_EQ(grid.readRaster(1, 2, 2, 2, buffer, 6, 4, 0), 0);
    const float expected[8] = {12, 13, -1, -1, 22, 23, -1, -1};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(buffer[i], expected[i]) << i;
    ASSERT_EQ(grid.readRaster(1, 0, 1, 2, buffer, 2, 2, 0), 0);
    // A raw read hands out the stored marker; only height queries turn it into the dummy.
    EXPECT_EQ(buffer[1], kNoData); // no-data cells come as the no-data value

    struct Case {
        const char *name;
        unsigned int row, col, rows, cols;
        bool nullBuffer;
        unsigned int size, stride, band;
        long status;
    };
    // An empty block succeeds even at the far corner with a null buffer, as nothing is written.
    // Row 0xFFFFFFFF plus 2 rows wraps to 1 in 32 bits, which would look inside if the sum were
    // compared. Three rows of three need 9 values, one more than the 8 offered. Bands count from 0
    // here.
    const Case cases[] = {
        {"empty block", 3, 4, 0, 0, true, 0, 0, 0, 0},
        {"rows beyond", 2, 0, 2, 1, false, 8, 1, 0, Status::READ_OUTSIDE_RASTER},
        {"columns beyond", 0, 3, 1, 2, false, 8, 2, 0, Status::READ_OUTSIDE_RASTER},
        {"wrapping row index", 0xFFFFFFFFu, 0, 2, 1, false, 8, 1, 0, Status::READ_OUTSIDE_RASTER},
        {"null buffer", 0, 0, 1, 1, true, 8, 1, 0, Status::READ_BAD_BUFFER},
        {"stride shorter than a row", 0, 0, 2, 3, false, 8, 2, 0, Status::READ_BAD_BUFFER},
        {"buffer too small", 0, 0, 3, 3, false, 8, 3, 0, Status::READ_BAD_BUFFER},
        {"second band", 0, 0, 1, 1, false, 8, 1, 1, Status::READ_NO_SUCH_BAND},
    };
    for (const Case &c : cases) {
        // Refilled for each case, so the check after the call shows that a refused read wrote
        // nothing at the start of the buffer.
        std::fill(buffer, buffer + 8, -1.0f);
        EXPECT_EQ(
            grid.readRaster(c.row, c.col, c.rows, c.cols, c.nullBuffer ? nullptr : buffer, c.size, c.stride, c.band),
            c.status)
            << c.name;
        EXPECT_EQ(buffer[0], -1.0f) << c.name;
    }
}

TEST(TUVIKGridHeightSource, ProfilesReadTheGridAtEverySamplePosition)
{
    const TUVIKGridHeightSource grid = smallGrid(true, TUVIKGridHeightSource::BILINEAR);
    Points3D profile;
    Line2D line;
    line.append(TUVIKVector2D(99, 200.5));
    line.append(TUVIKVector2D(107.5, 202.9));
    // The line is about 8.8 long, so a step of 0.7 gives more than ten samples, a few of them
    // before the grid begins at x = 100.
    ASSERT_EQ(grid.getLine(line, 0.7, profile), 0);
    ASSERT_GT(profile.size(), 10u);
    EXPECT_EQ(profile[0].z, kDummy); // starts outside the grid
    // Compares at the position stored in the profile point itself, so the check needs no knowledge
    // of how the line is divided and can demand exact equality.
    for (const TUVIKVector3D &p : profile)
        EXPECT_EQ(p.z, heightAt(grid, p.x, p.y)) << p.x << ' ' << p.y;
}

TEST(TUVIKGridHeightSource, RectangleQueryEqualsReadingEverySampleThroughGetHeight)
{
    // The grid's own query finds rows and columns once; the raster base reads
    // every sample through getHeight. Both must agree bit for bit, inside,
    // across and beyond the grid, for both pixel placements.
    std::mt19937 random(99);
    // The start corners reach past the extent of 100 to 108 by 200 to 203 on all sides, so
    // rectangles inside, overlapping and wholly outside can occur.
    std::uniform_real_distribution<double> corner(95.0, 112.0), cornerY(198.0, 205.0), size(0.0, 9.0);
    for (const bool centred : {true, false}) {
        const TUVIKGridHeightSource grid = smallGrid(centred, TUVIKGridHeightSource::NEAREST);
        for (int round = 0; round < 300; ++round) {
            const double x = corner(random), y = cornerY(random);
            const TupleList rect = rectangle(x, y, x + size(random), y + size(random) * 0.5);
            SCOPED_TRACE(::testing::Message() << "seed 99, round " << round << ", centred " << centred);
            CountingProgress fastSteps, baseSteps;
            Points3D fast, base;
            ASSERT_EQ(grid.queryRect(rect, fast, &fastSteps), 0);
            // Naming the base class switches off virtual dispatch, so the general version runs on
            // the same object and serves as the reference.
            ASSERT_EQ(grid.TUVIKRastHeightSource::queryRect(rect, base, &baseSteps), 0);
            ASSERT_EQ(fast.size(), base.size());
            // The faster query must also report as many progress steps as the general one, so that
            // callers see the same progress from either.
            EXPECT_EQ(fastSteps.steps, baseSteps.steps);
            for (unsigned int i = 0; i < fast.size(); ++i)
                ASSERT_EQ(fast[i], base[i]) << i;
        }
    }
}
