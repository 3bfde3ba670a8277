/*
 * Checks the raster base class through ScriptedRaster: how a rectangle becomes rows and columns,
 * where the samples lie, and how queries read heights at them. Counting, positioning and reading
 * follow one grid rule. A corner grid samples the pixel corners and has one row and one column
 * more than there are whole pixels; a centred grid samples the pixel centres. The rectangle from
 * (0, 0) to (3, 2) with unit pixels recurs, giving 12 corner samples or 6 centres. Bad rectangles
 * and pixel sizes are refused with a status before a height is read.
 */
#include "HeightTestSources.h"

#include <tqtools3d/height/TUVIKHeightStatus.h>
#include <tqtools3d/platform/geometry/TUVIKPolygonPrimitive.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

using namespace heighttest;
namespace Status = TQTIN_3_12_0::TUVIKHeightStatus;

namespace {

constexpr double kDummy = -999.0;

struct Extent {
    double minX, minY, maxX, maxY;
};

} // namespace

TEST(TUVIKRastHeightSource, NewRasterHasNoShapeAndKeepsItsFlags)
{
    // The middle flag differs from its neighbours, so passing one in the place of the next would
    // show.
    const ScriptedRaster raster(ScriptedRaster::Flags{true, false, true});
    EXPECT_EQ(raster.getStatus(), 0);
    EXPECT_EQ(raster.getNumRows(), 0u);
    EXPECT_EQ(raster.getNumCols(), 0u);
    // Starting at -1 shows that both sizes are written, even when they are 0.
    double x = -1, y = -1;
    raster.getPixelSize(x, y);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
    EXPECT_TRUE(raster.isTiled());
    EXPECT_FALSE(raster.isPixelCentered());
    EXPECT_TRUE(raster.isFixedPixelSize());
    EXPECT_FALSE(raster.isTruePositioned());
    EXPECT_EQ(raster.getRoundOffEpsilon(), 1e-6);
}

TEST(TUVIKRastHeightSource, RowsAndColumnsOfCentredAndCornerGrids)
{
    struct Case {
        const char *name;
        bool centred;
        double pixelX, pixelY;
        Extent rect;
        unsigned long rows, cols;
    };
    // A corner grid counts whole pixels and adds one, so 12 - 10 over 0.5 gives 5 columns and 26 -
    // 20 over 2 gives 4 rows. A height of 2.9999995 is 5e-7 short of 3 and is taken as 3, giving 4
    // rows; 2.99999 stays at 2 whole pixels, giving 3. A centred grid rounds to the nearest count,
    // so a single point has no pixel there, while a corner grid still has its one corner.
    const Case cases[] = {
        {"corner 3 x 2", false, 1, 1, {0, 0, 3, 2}, 3, 4},
        {"centred 3 x 2", true, 1, 1, {0, 0, 3, 2}, 2, 3},
        {"corner, 1e-6 short of 3 counts as 3", false, 1, 1, {0, 0, 1, 2.9999995}, 4, 2},
        {"corner, 1e-5 short of 3 does not", false, 1, 1, {0, 0, 1, 2.99999}, 3, 2},
        {"centred, 2.5 pixels round up", true, 1, 1, {0, 0, 2.5, 1}, 1, 3},
        {"centred, 2.4999 pixels round down", true, 1, 1, {0, 0, 2.4999, 1}, 1, 2},
        {"corner, pixel 0.5 x 2", false, 0.5, 2, {10, 20, 12, 26}, 4, 5},
        {"centred, a point", true, 1, 1, {5, 5, 5, 5}, 0, 0},
        {"corner, a point", false, 1, 1, {5, 5, 5, 5}, 1, 1},
    };
    for (const Case &c : cases) {
        const ScriptedRaster raster(c.centred, c.pixelX, c.pixelY);
        // Starting at 99 shows that counts of 0 are really written.
        unsigned long rows = 99, cols = 99;
        raster.calcNumRowCol(Tuple{c.rect.minX, c.rect.minY}, Tuple{c.rect.maxX, c.rect.maxY}, rows, cols);
        EXPECT_EQ(rows, c.rows) << c.name;
        EXPECT_EQ(cols, c.cols) << c.name;
        long status = -1;
        // The point count must be the product of the same rows and columns, so that counting and
        // sizing cannot drift apart.
        EXPECT_EQ(raster.queryNumberOfPoints(rectangle(c.rect.minX, c.rect.minY, c.rect.maxX, c.rect.maxY), status),
                  c.rows * c.cols)
            << c.name;
        EXPECT_EQ(status, 0) << c.name;
    }
}

TEST(TUVIKRastHeightSource, SamplePositionsRunRowByRowFromTheMinimumCorner)
{
    const ScriptedRaster corner(false, 1, 1, kDummy);
    Points3D points;
    ASSERT_EQ(corner.calcRectXY(rectangle(0, 0, 3, 2), points), 0);
    ASSERT_EQ(points.size(), 12u);
    // Columns vary fastest: index 7 is column 7 % 4 = 3 in row 7 / 4 = 1.
    for (unsigned int i = 0; i < 12; ++i)
        EXPECT_EQ(points[i], TUVIKVector3D(i % 4, i / 4, kDummy)) << i;

    const ScriptedRaster centred(true, 2, 0.5, kDummy);
    // The 6 x 1 rectangle holds 3 pixels of width 2 and 2 of height 0.5. The first centre lies
    // half a pixel inside the corner, at (10 + 1, 20 + 0.25). The array still holds the 12 corner
    // samples and has to shrink.
    ASSERT_EQ(centred.calcRectXY(rectangle(10, 20, 16, 21), points), 0);
    ASSERT_EQ(points.size(), 6u); // 2 rows of 3
    EXPECT_EQ(points[0], TUVIKVector3D(11, 20.25, kDummy));
    EXPECT_EQ(points[2], TUVIKVector3D(15, 20.25, kDummy));
    EXPECT_EQ(points[5], TUVIKVector3D(15, 20.75, kDummy));
}

TEST(TUVIKRastHeightSource, RasterizeCoverAndTruePositioning)
{
    ScriptedRaster raster(false, 1, 1, kDummy);
    Tuple min{0, 0}, max{3, 2};
    // In a corner grid the minimum stays and the maximum moves out by one pixel, from (3, 2) to
    // (4, 3).
    raster.rasterizeCover(min, max);
    EXPECT_EQ(min[0], 0.0);
    EXPECT_EQ(min[1], 0.0);
    EXPECT_EQ(max[0], 4.0);
    EXPECT_EQ(max[1], 3.0);

    // True-positioned acts exactly as centred, everywhere.
    raster.setTruePositioned(true);
    EXPECT_TRUE(raster.isTruePositioned());
    // Set afresh because the call above overwrote max. On a centred grid the box grows by half a
    // pixel on each side.
    min = Tuple{0, 0};
    max = Tuple{3, 2};
    raster.rasterizeCover(min, max);
    EXPECT_EQ(min[0], -0.5);
    EXPECT_EQ(min[1], -0.5);
    EXPECT_EQ(max[0], 3.5);
    EXPECT_EQ(max[1], 2.5);
    long status = -1;
    EXPECT_EQ(raster.queryNumberOfPoints(rectangle(0, 0, 3, 2), status), 6u);
    Points3D points;
    ASSERT_EQ(raster.calcRectXY(rectangle(0, 0, 3, 2), points), 0);
    ASSERT_EQ(points.size(), 6u);
    EXPECT_EQ(points[0], TUVIKVector3D(0.5, 0.5, kDummy));
    EXPECT_EQ(points[5], TUVIKVector3D(2.5, 1.5, kDummy));

    // A copy takes shape and flags but starts without true-positioning.
    raster.setShape(7, 9);
    const ScriptedRaster copy(raster);
    EXPECT_FALSE(copy.isTruePositioned());
    EXPECT_FALSE(copy.isPixelCentered());
    EXPECT_EQ(copy.getNumRows(), 7u);
    EXPECT_EQ(copy.getNumCols(), 9u);
    // 12 is the corner count, so the copy is back on the corner grid, and the 7 x 9 shape plays no
    // part in sizing a query.
    EXPECT_EQ(copy.queryNumberOfPoints(rectangle(0, 0, 3, 2), status), 12u);

    // Tuples too short to be corners are left alone.
    Tuple shortMin{1}, fine{3, 2};
    // One short tuple is enough to leave both alone, the well-formed one included.
    raster.rasterizeCover(shortMin, fine);
    EXPECT_EQ(shortMin.size(), 1u);
    EXPECT_EQ(fine[0], 3.0);
}

TEST(TUVIKRastHeightSource, QueryReadsEveryPointAndStepsProgressOncePerPoint)
{
    ScriptedRaster raster(false, 1, 1, kDummy);
    CountingProgress progress;
    Points3D out;
    ASSERT_EQ(raster.queryRect(rectangle(0, 0, 3, 2), out, &progress), 0);
    ASSERT_EQ(out.size(), 12u);
    EXPECT_EQ(progress.steps, 12u); // its "cancel" answers are ignored
    // The query steps the progress without setting a total, so a caller that wants one has to set
    // it.
    EXPECT_EQ(progress.announced, 0u);
    for (unsigned int i = 0; i < 12; ++i)
        EXPECT_EQ(out[i], TUVIKVector3D(i % 4, i / 4, i % 4 + 10.0 * (i / 4))) << i;

    // getRect is the same query without progress.
    Points3D viaRect;
    ASSERT_EQ(raster.getRect(rectangle(0, 0, 3, 2), viaRect), 0);
    ASSERT_EQ(viaRect.size(), 12u);
    EXPECT_EQ(viaRect[11], out[11]);

    // Moved positions stay in the output.
    raster.script.snapX = true;
    const ScriptedRaster &constRaster = raster;
    // A rectangle of height 0 still has one row of corners. Its columns at 0.5, 1.5 and 2.5 are
    // snapped to 0, 1 and 2.
    ASSERT_EQ(constRaster.queryRect(rectangle(0.5, 0, 2.5, 0), out, nullptr), 0);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], TUVIKVector3D(0, 0, 0));
    EXPECT_EQ(out[2], TUVIKVector3D(2, 0, 2));

    // The five-argument getHeight reports the position used.
    double xOut = 0, yOut = 0;
    long status = -1;
    // 2.75 is snapped to 2, so the height is 2 + 10 and not 12.75. The position goes in as
    // literals, so the moved one can come back only through xOut and yOut.
    EXPECT_EQ(raster.getHeight(2.75, 1.0, xOut, yOut, status), 12.0);
    EXPECT_EQ(xOut, 2.0);
    EXPECT_EQ(yOut, 1.0);
    EXPECT_EQ(status, 0);
}

// A centred strip narrower than half a pixel has 0 columns, whatever its
// length; its queries answer at once instead of walking 2e9 empty rows.
TEST(TUVIKRastHeightSource, StripWithoutAColumnGivesNoPointsAtOnce)
{
    ScriptedRaster raster(true, 1, 1, kDummy);
    // One limit covers the three queries together. The clock is steady, so a change of the system
    // time cannot disturb it.
    const auto started = std::chrono::steady_clock::now();
    Points3D out;
    // A width of 0.1 pixel rounds to 0 columns, while the length alone would give 2e9 rows.
    EXPECT_EQ(raster.queryRect(rectangle(0, 0, 0.1, 2e9), out, nullptr), 0);
    EXPECT_EQ(out.size(), 0u);
    EXPECT_EQ(raster.calcRectXY(rectangle(0, 0, 0.1, 2e9), out), 0);
    EXPECT_EQ(out.size(), 0u);
    TUVIKVector3D min, max;
    EXPECT_EQ(raster.getMinMax(rectangle(0, 0, 0.1, 2e9), min, max), 0);
    EXPECT_EQ(min, TUVIKVector3D(kDummy, kDummy, kDummy));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 1.0);
}

TEST(TUVIKRastHeightSource, FailingHeightStopsTheQueryAndTheProgress)
{
    // 0 fails on the very first sample; 5 is column 1 of row 1, so the query has to stop in the
    // middle of a row.
    for (const long failAt : {0L, 5L}) {
        // A new raster for each round, because the script's call counter runs on.
        ScriptedRaster raster(false, 1, 1, kDummy);
        raster.script.failAt = failAt;
        raster.script.failStatus = 555;
        CountingProgress progress;
        Points3D out;
        EXPECT_EQ(raster.queryRect(rectangle(0, 0, 3, 2), out, &progress), 555);
        // Progress steps after a successful read, so the count equals the number of samples before
        // the failing one.
        EXPECT_EQ(progress.steps, static_cast<unsigned long>(failAt));
        ASSERT_EQ(out.size(), 12u);
        for (unsigned int i = 0; i < 12; ++i) {
            EXPECT_EQ(out[i].x, i % 4) << i;
            EXPECT_EQ(out[i].y, i / 4) << i;
            // The z at failAt itself is left unchecked; the samples after it must still hold the
            // dummy, as positions are laid out before heights are read.
            if (i > static_cast<unsigned int>(failAt)) {
                EXPECT_EQ(out[i].z, kDummy) << i;
            }
        }
    }
}

TEST(TUVIKRastHeightSource, ReadRasterAndMinMaxHeightAreLeftToSubclasses)
{
    const ScriptedRaster raster(false, 1.0, 1.0);
    float buffer[4] = {1, 2, 3, 4};
    EXPECT_EQ(raster.readRaster(0, 0, 2, 2, buffer, 4, 2, 0), Status::NOT_PROVIDED);
    EXPECT_EQ(buffer[0], 1.0f);
    // The outputs keep these values, so a caller has to look at the status before using them.
    double min = 5, max = 6;
    EXPECT_EQ(raster.getMinMaxHeight(min, max), Status::NOT_PROVIDED);
    EXPECT_EQ(min, 5.0);
    EXPECT_EQ(max, 6.0);
}

TEST(TUVIKRastHeightSource, BadRectanglesAndPixelSizesAreRefusedBeforeAllocating)
{
    const double nan = std::nan("");
    struct Case {
        const char *name;
        double pixelX, pixelY;
        TupleList rect;
        long status;
    };
    // One bad axis is enough for a refusal, and an infinite pixel size shares the status of zero,
    // negative and NaN. "too many points" has about 1e3 / 1e-3 = 1e6 rows and as many columns:
    // neither count is extreme, but their product, about 1e12, is refused.
    const Case cases[] = {
        {"no corner", 1, 1, TupleList{}, Status::RECT_TOO_FEW_CORNERS},
        {"one corner", 1, 1, TupleList{Tuple{0, 0}}, Status::RECT_TOO_FEW_CORNERS},
        {"first corner x only", 1, 1, TupleList{Tuple{0}, Tuple{1, 1}}, Status::RECT_CORNER_TOO_SHORT},
        {"second corner x only", 1, 1, TupleList{Tuple{0, 0}, Tuple{1}}, Status::RECT_CORNER_TOO_SHORT},
        {"pixel size zero", 0, 1, rectangle(0, 0, 3, 2), Status::PIXEL_SIZE_NOT_POSITIVE},
        {"pixel size negative", 1, -1, rectangle(0, 0, 3, 2), Status::PIXEL_SIZE_NOT_POSITIVE},
        {"pixel size NaN", nan, 1, rectangle(0, 0, 3, 2), Status::PIXEL_SIZE_NOT_POSITIVE},
        {"pixel size infinite", 1, INFINITY, rectangle(0, 0, 3, 2), Status::PIXEL_SIZE_NOT_POSITIVE},
        {"maximum left of minimum", 1, 1, rectangle(3, 0, 0, 2), Status::RECT_REVERSED},
        {"maximum below minimum", 1, 1, rectangle(0, 2, 3, 0), Status::RECT_REVERSED},
        {"NaN corner", 1, 1, rectangle(0, nan, 3, 2), Status::COORDINATE_NOT_FINITE},
        {"infinite corner", 1, 1, rectangle(0, 0, INFINITY, 2), Status::COORDINATE_NOT_FINITE},
        {"too many rows", 1, 1, rectangle(0, 0, 1, 1e12), Status::TOO_MANY_SAMPLES},
        {"too many points", 1e-3, 1e-3, rectangle(0, 0, 1e3, 1e3), Status::TOO_MANY_SAMPLES},
    };
    for (const Case &c : cases) {
        // The number and length of the corners are checked before queryRect empties its output, so
        // the old point survives those two refusals only.
        const bool refusedFirst = c.status == Status::RECT_TOO_FEW_CORNERS || c.status == Status::RECT_CORNER_TOO_SHORT;
        const ScriptedRaster raster(false, c.pixelX, c.pixelY);
        Points3D out{TUVIKVector3D(1, 1, 1)};
        EXPECT_EQ(raster.queryRect(c.rect, out, nullptr), c.status) << c.name;
        EXPECT_EQ(out.size(), refusedFirst ? 1u : 0u) << c.name;
        EXPECT_EQ(raster.script.calls, 0) << c.name;

        Points3D calc{TUVIKVector3D(1, 1, 1)};
        EXPECT_EQ(raster.calcRectXY(c.rect, calc), c.status) << c.name;
        // Unlike queryRect, calcRectXY keeps its old output for each of these refusals.
        EXPECT_EQ(calc.size(), 1u) << c.name;

        long status = 0;
        // 0 is also a valid count, as for a strip without a column, so the status alone tells a
        // refusal apart.
        EXPECT_EQ(raster.queryNumberOfPoints(c.rect, status), 0u) << c.name;
        EXPECT_EQ(status, c.status) << c.name;

        TUVIKVector3D min, max;
        EXPECT_EQ(raster.getMinMax(c.rect, min, max), c.status) << c.name;
    }

    // calcNumRowCol alone stays defined on the same inputs.
    const ScriptedRaster zero(true, 0.0, 0.0);
    unsigned long rows = 9, cols = 9;
    // Joins a zero pixel size, a NaN and a maximum below the minimum. calcNumRowCol has no status
    // to return, so it answers with 0 rows and 0 columns.
    zero.calcNumRowCol(Tuple{0, 0}, Tuple{nan, -5}, rows, cols);
    EXPECT_EQ(rows, 0u);
    EXPECT_EQ(cols, 0u);
    const ScriptedRaster corner(false, 1.0, 1.0);
    rows = cols = 9;
    corner.calcNumRowCol(Tuple{0}, Tuple{3, 2}, rows, cols);
    EXPECT_EQ(rows, 0u);
    EXPECT_EQ(cols, 0u);
    // Counts beyond 32 bits saturate in both kinds of grid, pixel corners included.
    for (const bool centred : {false, true}) {
        const ScriptedRaster huge(centred, 1.0, 1.0);
        // 1e10 columns are cut to 4294967295, the largest 32-bit count. The rows reach that limit
        // exactly: a centred grid rounds 4294967294.5 up, and a corner grid adds one to 4294967294
        // whole pixels.
        huge.calcNumRowCol(Tuple{0, 0}, Tuple{1e10, 4294967294.5}, rows, cols);
        EXPECT_EQ(rows, 4294967295u) << centred;
        EXPECT_EQ(cols, 4294967295u) << centred;
    }
}

TEST(TUVIKRastHeightSource, PolygonQueriesRunOnTheSampleGrid)
{
    const ScriptedRaster raster(true, 1, 1, kDummy);
    using TUVIKCompGeom::TUVIKPolygonPrimitive;
    // Box (0,0)-(4,4): centres 0.5 .. 3.5; the triangle keeps those with x >= y.
    const TUVIKPolygonPrimitive triangle(TUVIKPolygonPrimitive::Ring{{0, 0}, {4, 0}, {4, 4}});
    Points3D out;
    ASSERT_EQ(raster.getPoly(triangle, out), 0);
    // Of the 16 centres in the box, the rows from bottom to top keep 4, 3, 2 and 1. The centres
    // with x = y lie on the slanted edge and count as inside.
    ASSERT_EQ(out.size(), 10u);
    for (const TUVIKVector3D &p : out)
        EXPECT_GE(p.x, p.y);
    TUVIKVector3D min, max;
    ASSERT_EQ(raster.getMinMax(triangle, min, max), 0);
    // Both extremes come from centres on that edge: height 5.5 at (0.5, 0.5) and 38.5 at (3.5,
    // 3.5).
    EXPECT_EQ(min, TUVIKVector3D(0.5, 0.5, 0.5 + 5));
    EXPECT_EQ(max, TUVIKVector3D(3.5, 3.5, 3.5 + 35));

    // A polygon in error spans the empty box, which the raster refuses.
    const TUVIKPolygonPrimitive broken(TUVIKPolygonPrimitive::Ring{{0, 0}, {1, 1}});
    // getRect fails on the box before a point is tested against the polygon, so the caller sees
    // this status and not the polygon's own.
    EXPECT_EQ(raster.getPoly(broken, out), Status::RECT_REVERSED);
}
