/*
 * Exercises a polygon made of one outer ring and optional holes: point tests with the boundary
 * counted in or out, a bounding box per ring, and crossings with a segment. Ring 0 is the outer
 * ring and holes follow in the order added. Unusable input shows up as a status code that later
 * queries pass on, so callers have to look at the status as well as the result.
 */
#include <tqtools3d/platform/foundation/TUVIKPlatformStatus.h>
#include <tqtools3d/platform/geometry/TUVIKPolygonPrimitive.h>

#include <gtest/gtest.h>

#include <cmath>

using TUVIKCompGeom::TUVIKIsectRec;
using TUVIKCompGeom::TUVIKPolygonPrimitive;
using TUVIKCompGeom::TUVIKVector2D;
using TUVIKPP_3_12_0::TUVIKArray;
namespace Status = TUVIKPP_3_12_0::TUVIKPlatformStatus;

namespace {

// The outer ring repeats its first vertex at the end and the hole does not; both forms are
// accepted.
TUVIKPolygonPrimitive squareWithHole()
{
    TUVIKPolygonPrimitive polygon(TUVIKPolygonPrimitive::Ring{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    EXPECT_EQ(polygon.addHole(TUVIKPolygonPrimitive::Ring{{4, 4}, {6, 4}, {6, 6}, {4, 6}}), 0);
    return polygon;
}

} // namespace

TEST(TUVIKPolygonPrimitive, PointInPolygonWithAHoleAndOnEdges)
{
    const TUVIKPolygonPrimitive polygon = squareWithHole();
    ASSERT_EQ(polygon.getStatus(), 0);
    EXPECT_EQ(polygon.getRing(0).size(), 4u); // closing vertex dropped

    struct Case {
        double x, y;
        bool inside;       // boundary counts as inside
        bool insideStrict; // boundary counts as outside
    };
    const Case cases[] = {
        {1, 1, true, true},   {5, 5, false, false},  // in the hole
        {0, 5, true, false},  {10, 10, true, false}, // outer edge and vertex
        {4, 5, true, false},  {6, 6, true, false},   // hole edge and vertex
        {3.9, 5, true, true}, {11, 5, false, false}, {-1e-9, 5, false, false},
        {5, 0, true, false},  {10, 5, true, false},
    };
    for (const Case &c : cases) {
        // Starting from -1 makes the check for 0 prove that the call wrote the status.
        long status = -1;
        EXPECT_EQ(polygon.isPointInPolygon(c.x, c.y, status, false), c.inside) << c.x << ' ' << c.y;
        EXPECT_EQ(status, 0);
        EXPECT_EQ(polygon.isPointInPolygon(c.x, c.y, status, true), c.insideStrict) << c.x << ' ' << c.y;
    }
    EXPECT_EQ(polygon.getMin(0)[0], 0.0);
    EXPECT_EQ(polygon.getMax(0)[1], 10.0);
    // Ring 1 is the hole, whose own box starts at x = 4.
    EXPECT_EQ(polygon.getMin(1)[0], 4.0);
}

TEST(TUVIKPolygonPrimitive, ConcaveRingsAndVerticesAtTheRayHeight)
{
    // A "U" shape: the test ray through y = 2 passes two vertices exactly.
    const TUVIKPolygonPrimitive u(
        TUVIKPolygonPrimitive::Ring{{0, 0}, {6, 0}, {6, 4}, {4, 4}, {4, 2}, {2, 2}, {2, 4}, {0, 4}});
    long status = 0;
    EXPECT_TRUE(u.isPointInPolygon(1, 3, status, false));
    // At y = 3 the point lies in the notch between the arms, although it is within the ring's
    // bounding box.
    EXPECT_FALSE(u.isPointInPolygon(3, 3, status, false));
    EXPECT_TRUE(u.isPointInPolygon(5, 3, status, false));
    // For a ray towards larger x, the two notch sides that end at y = 2 have to be counted alike.
    // Counting one of them would flip the parity and put this point outside.
    EXPECT_TRUE(u.isPointInPolygon(1, 2, status, true));
    EXPECT_TRUE(u.isPointInPolygon(3, 1, status, true));
}

TEST(TUVIKPolygonPrimitive, UnusableRingsAreReportedByStatus)
{
    // Without the closing vertex two points are left, too few for an area, so the ring is stored
    // empty.
    const TUVIKPolygonPrimitive tooShort(TUVIKPolygonPrimitive::Ring{{0, 0}, {1, 1}, {0, 0}});
    EXPECT_EQ(tooShort.getStatus(), Status::GEOM_RING_TOO_SHORT);
    EXPECT_EQ(tooShort.getRing(0).size(), 0u);
    long status = 0;
    EXPECT_FALSE(tooShort.isPointInPolygon(0, 0, status, false));
    EXPECT_EQ(status, Status::GEOM_RING_TOO_SHORT);
    // Minimum above maximum marks the box of an empty ring.
    EXPECT_GT(tooShort.getMin(0)[0], tooShort.getMax(0)[0]); // the empty box

    const TUVIKPolygonPrimitive notFinite(TUVIKPolygonPrimitive::Ring{{0, 0}, {1, std::nan("")}, {0, 1}});
    EXPECT_EQ(notFinite.getStatus(), Status::GEOM_NOT_FINITE);

    TUVIKPolygonPrimitive polygon = squareWithHole();
    // The refused hole is not stored: the count stays at 2, the outer ring and the first hole.
    EXPECT_EQ(polygon.addHole(TUVIKPolygonPrimitive::Ring{{1, 1}, {2, 2}}), Status::GEOM_RING_TOO_SHORT);
    EXPECT_EQ(polygon.getNumRings(), 2u);
}

TEST(TUVIKPolygonPrimitive, SegmentIntersectionsInRingAndEdgeOrder)
{
    const TUVIKPolygonPrimitive polygon = squareWithHole();
    TUVIKArray<TUVIKIsectRec> crossings;
    ASSERT_EQ(polygon.getSegmentIntersections(TUVIKVector2D(-5, 5), TUVIKVector2D(15, 5), crossings), 0);
    // The horizontal line at y = 5 enters and leaves both the square and the hole, giving four
    // crossings. They are not sorted along the segment: x = 10 comes before x = 0.
    ASSERT_EQ(crossings.size(), 4u);
    const double expectedX[] = {10, 0, 6, 4}; // outer edges 1 and 3, hole edges 1 and 3
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(crossings[i].m_X, expectedX[i]);
        EXPECT_EQ(crossings[i].m_Y, 5.0);
    }
    EXPECT_EQ(crossings[0].m_Ring, 0u);
    EXPECT_EQ(crossings[2].m_Ring, 1u);
    // The position along the segment is a fraction: from x = -5 to 15 is 20 units, and x = 10 lies
    // 15 units along, so 15 / 20.
    EXPECT_DOUBLE_EQ(crossings[0].m_Along, 0.75);
}
