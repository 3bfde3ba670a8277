/*
 * Exercises the base height source through the two fake sources of the shared header: construction
 * and copying, the rectangle queries a source inherits when it supplies none, polygon filtering,
 * and the search for minimum and maximum. A test loads the points and the status that getRect will
 * hand back, calls a base-class query and checks what reached the caller. Polygon and
 * minimum/maximum queries both draw on getRect, so rectPoints and rectStatus steer them all. Each
 * test builds its own sources, so no state passes from one to the next.
 */
#include "HeightTestSources.h"

#include <tqtools3d/height/TUVIKHeightStatus.h>
#include <tqtools3d/platform/geometry/TUVIKPolygonPrimitive.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

using namespace heighttest;
using TUVIKCompGeom::TUVIKPolygonPrimitive;
namespace Status = TQTIN_3_12_0::TUVIKHeightStatus;

namespace {

// A 4 x 3 lattice of points (x = 0..3, y = 0..2) with height x + 10 y.
Points3D lattice()
{
    Points3D points;
    // x runs in the inner loop, so a point sits at index x + 4 y: (1, 1) with height 11 is number
    // 5. The polygon test expects its points in this order.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            points.append(TUVIKVector3D(x, y, x + 10.0 * y));
    return points;
}

// A pentagon holding exactly (0,0), (1,0), (2,0), (0,1), (1,1) of the lattice.
TUVIKPolygonPrimitive pentagon()
{
    // The slanted edge lies on x + y = 2.9, so (1, 1) is inside and (2, 1), with sum 3, is
    // outside. No lattice point lies on an edge, so the result does not hang on how boundary
    // points are classed.
    return TUVIKPolygonPrimitive(
        TUVIKPolygonPrimitive::Ring{{-0.5, -0.5}, {2.4, -0.5}, {2.4, 0.5}, {1.5, 1.4}, {-0.5, 1.4}});
}

} // namespace

TEST(TUVIKHeightSource, ConstructionKeepsACopyOrRecordsWhyNot)
{
    const TUVIKCoordSystem utm("EPSG:32610");
    ASSERT_EQ(utm.getStatus(), 0);
    ScriptedSource good(utm, -1.5);
    EXPECT_EQ(good.getStatus(), 0);
    // A different address with the same definition shows that the source holds its own system
    // instead of pointing at the caller's.
    EXPECT_NE(&good.getCoordSystem(), &utm);
    EXPECT_STREQ(good.getCoordSystem().getDefinition(), "EPSG:32610");
    EXPECT_EQ(good.getDummyValue(), -1.5);
    EXPECT_TRUE(good.getName().isEmpty());

    const TUVIKCoordSystem broken("no such system");
    ASSERT_NE(broken.getStatus(), 0);
    const ScriptedSource bad(broken);
    EXPECT_EQ(bad.getStatus(), Status::COORDSYS_IN_ERROR);
    EXPECT_NE(bad.getCoordSystem().getStatus(), 0); // a stand-in in error, never a dangling reference

    // A copy of a failed source has no system to copy either.
    const ScriptedSource copyOfBad(bad);
    EXPECT_EQ(copyOfBad.getStatus(), Status::COORDSYS_IN_ERROR);
}

TEST(TUVIKHeightSource, CopyHasTheDummyAnEqualSeparateSystemAndNoName)
{
    // The system passed here is a temporary that dies with this statement, so reading it later
    // works only because the source made its own copy.
    ScriptedSource original(TUVIKCoordSystem("EPSG:4326"), 7.0);
    original.setName("survey 2024");
    // Changing the dummy after construction shows that a copy takes the current 8, not the 7 given
    // to the constructor.
    original.setDummyValue(8.0);
    const ScriptedSource copy(original);
    EXPECT_EQ(copy.getStatus(), 0);
    EXPECT_EQ(copy.getDummyValue(), 8.0);
    EXPECT_NE(&copy.getCoordSystem(), &original.getCoordSystem());
    EXPECT_STREQ(copy.getCoordSystem().getDefinition(), "EPSG:4326");
    EXPECT_TRUE(copy.getName().isEmpty());
    EXPECT_EQ(original.getName(), TUVIKUString("survey 2024"));
}

TEST(TUVIKHeightSource, BaseRectangleQueriesDeliverNothing)
{
    const PointOnlySource source(-3.0);
    // The point already in the output shows that the base getRect neither appends to it nor
    // empties it.
    Points3D out{TUVIKVector3D(1, 2, 3)};
    EXPECT_EQ(source.getRect(rectangle(0, 0, 1, 1), out), 0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], TUVIKVector3D(1, 2, 3));

    long status = -7;
    EXPECT_EQ(source.queryNumberOfPoints(rectangle(0, 0, 1, 1), status), 0u);
    EXPECT_EQ(status, 0);

    TUVIKVector3D min, max;
    EXPECT_EQ(source.getMinMax(rectangle(0, 0, 1, 1), min, max), 0);
    EXPECT_EQ(min, TUVIKVector3D(-3, -3, -3));
    EXPECT_EQ(max, TUVIKVector3D(-3, -3, -3));
}

TEST(TUVIKHeightSource, PolygonKeepsExactlyTheInsidePointsInRectOrder)
{
    ScriptedSource source;
    source.rectPoints = lattice();
    // The old point must be gone afterwards: on success getPoly replaces the output and does not
    // append.
    Points3D out{TUVIKVector3D(9, 9, 9)};
    ASSERT_EQ(source.getPoly(pentagon(), out), 0);
    const TUVIKVector3D expected[] = {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {0, 1, 10}, {1, 1, 11}};
    ASSERT_EQ(out.size(), 5u);
    for (unsigned int i = 0; i < 5; ++i)
        EXPECT_EQ(out[i], expected[i]) << i;

    // Through the scratch array: the polygon minimum and maximum over those five.
    TUVIKVector3D min, max;
    ASSERT_EQ(source.getMinMax(pentagon(), min, max), 0);
    // The axes are searched separately: the maximum takes x from (2, 0) but y and z from (1, 1),
    // so it is not itself one of the five points.
    EXPECT_EQ(min, TUVIKVector3D(0, 0, 0));
    EXPECT_EQ(max, TUVIKVector3D(2, 1, 11));
}

TEST(TUVIKHeightSource, PolygonAndMinMaxPassFailuresBackUnchanged)
{
    ScriptedSource source;
    source.rectPoints = lattice();

    // A polygon in error: isPointInPolygon reports its status.
    const TUVIKPolygonPrimitive broken(TUVIKPolygonPrimitive::Ring{{0, 0}, {1, 1}});
    ASSERT_NE(broken.getStatus(), 0);
    Points3D out;
    EXPECT_EQ(source.getPoly(broken, out), broken.getStatus());

    // A failing getRect: out untouched, accumulators left empty.
    source.rectStatus = 4242;
    out = Points3D{TUVIKVector3D(5, 5, 5)};
    EXPECT_EQ(source.getPoly(pentagon(), out), 4242);
    ASSERT_EQ(out.size(), 1u);
    TUVIKVector3D min, max;
    EXPECT_EQ(source.getMinMax(rectangle(0, 0, 3, 2), min, max), 4242);
    // These are the start values of the search, which a first point would replace. A failure does
    // not turn them into the dummy, so a caller has to check the status before using them.
    EXPECT_EQ(min, TUVIKVector3D(DBL_MAX, DBL_MAX, DBL_MAX));
    EXPECT_EQ(max, TUVIKVector3D(-DBL_MAX, -DBL_MAX, -DBL_MAX));
    EXPECT_EQ(source.getMinMax(pentagon(), min, max), 4242);
}

TEST(TUVIKHeightSource, MinMaxCountsEveryAxisApartAndTheDummyValue)
{
    ScriptedSource source(localSystem(), -999.0);
    struct Case {
        const char *name;
        Points3D points;
        TUVIKVector3D min, max;
    };
    const double nan = std::nan("");
    // In "axes apart" the minimum takes x and z from the first point and y from the second. A NaN
    // is skipped by itself: (NaN, 1, NaN) still raises the largest y to 1, and (2, NaN, 4) still
    // supplies x and z.
    const Case cases[] = {
        {"no point gives the dummy", Points3D{}, {-999, -999, -999}, {-999, -999, -999}},
        {"axes apart", Points3D{{1, 9, 5}, {4, 2, 7}, {3, 5, 6}}, {1, 2, 5}, {4, 9, 7}},
        {"dummy is the minimum", Points3D{{0, 0, 3}, {1, 1, -999}}, {0, 0, -999}, {1, 1, 3}},
        {"NaN changes nothing", Points3D{{0, 0, 3}, {nan, 1, nan}, {2, nan, 4}}, {0, 0, 3}, {2, 1, 4}},
    };
    for (const Case &c : cases) {
        // getRect ignores the rectangle and hands back this list, so one unit rectangle serves
        // each case.
        source.rectPoints = c.points;
        TUVIKVector3D min, max;
        ASSERT_EQ(source.getMinMax(rectangle(0, 0, 1, 1), min, max), 0) << c.name;
        EXPECT_EQ(min, c.min) << c.name;
        EXPECT_EQ(max, c.max) << c.name;
    }
}
