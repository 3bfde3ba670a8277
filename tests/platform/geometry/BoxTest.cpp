/*
 * Covers the two box types. TUVIKnBox treats its limits as closed intervals and starts out as an
 * inverted, empty box; TUVIKAxisAlignedBox stores corners as given, even inverted ones, and
 * reports bad input through a status.
 */
#include <tqtools3d/platform/foundation/TUVIKPlatformStatus.h>
#include <tqtools3d/platform/geometry/TUVIKAxisAlignedBox.h>
#include <tqtools3d/platform/geometry/TUVIKnBox.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

using Box = TUVIKPP_3_12_0::TUVIKnBox<double, 2>;
using TUVIKCompGeom::TUVIKAxisAlignedBox;

TEST(TUVIKnBox, DefaultIsTheEmptyBoxAndUnionWithItIsNeutral)
{
    const Box empty;
    // With the minimum at the largest double and the maximum at the smallest, taking minima and
    // maxima in unite yields the other box unchanged.
    EXPECT_EQ(empty.getMin(0), DBL_MAX);
    EXPECT_EQ(empty.getMin(1), DBL_MAX);
    EXPECT_EQ(empty.getMax(0), -DBL_MAX);
    EXPECT_EQ(empty.getMax(1), -DBL_MAX);
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.area(), 0.0);
    const Box b(1, 2, 3, 5);
    EXPECT_EQ(Box::unite(empty, b), b);
    // The arguments are both minima, then both maxima: min(1, -1), min(2, 4), max(3, 0), max(5, 9)
    // gives -1, 2, 3, 9.
    EXPECT_EQ(Box::unite(b, Box(-1, 4, 0, 9)), Box(-1, 2, 3, 9));
}

TEST(TUVIKnBox, OverlapAndContainmentAreClosed)
{
    const Box a(0, 0, 1, 1);
    struct Case {
        Box other;
        bool overlaps;
        bool contained;
    };
    // The third case starts at the next double above 1, so it shows that touching is decided
    // without a tolerance.
    const Case cases[] = {
        {Box(1, 1, 2, 2), true, false}, // corner touch
        {Box(1, 0, 2, 1), true, false}, // edge touch
        {Box(std::nextafter(1.0, 2.0), 0, 2, 1), false, false},
        {Box(0.5, 0.5, 0.5, 0.5), true, true}, // point inside
        {Box(0, 0, 1, 1), true, true},
        {Box(-1, -1, 2, 2), true, false},
        {Box(0, 2, 1, 3), false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(a.intersects(c.other), c.overlaps);
        EXPECT_EQ(c.other.intersects(a), c.overlaps);
        EXPECT_EQ(a.contains(c.other), c.contained);
    }
}

TEST(TUVIKnBox, AreaIsZeroForPointsAndFlatBoxes)
{
    EXPECT_EQ(Box(1, 1, 1, 1).area(), 0.0);
    EXPECT_EQ(Box(0, 1, 5, 1).area(), 0.0);
    EXPECT_EQ(Box(0, 0, 2, 3).area(), 6.0);
}

TEST(TUVIKAxisAlignedBox, KeepsTheValuesLastSetAndRefusesNonFinite)
{
    TUVIKAxisAlignedBox box(2);
    double x0, y0, x1, y1;
    box.getBox(x0, y0, x1, y1);
    EXPECT_EQ(x0, DBL_MAX);
    EXPECT_EQ(x1, -DBL_MAX);

    EXPECT_EQ(box.setBox(5, 6, 1, 2), 0); // inverted corners are kept as given
    TUVIKAxisAlignedBox copy(box);
    // A refused call must leave the earlier corners 5, 6, 1, 2 untouched, as read back below.
    EXPECT_EQ(box.setBox(0, std::nan(""), 1, 1), TUVIKPP_3_12_0::TUVIKPlatformStatus::GEOM_NOT_FINITE);
    box.getBox(x0, y0, x1, y1);
    EXPECT_EQ(x0, 5);
    EXPECT_EQ(y0, 6);
    EXPECT_EQ(x1, 1);
    EXPECT_EQ(y1, 2);

    copy.setBox(0, 0, 1, 1);
    box = copy;
    box.getBox(x0, y0, x1, y1);
    EXPECT_EQ(x1, 1);
    // The argument is the dimension; a constructor returns no code, so the refusal of 3 is read
    // from getStatus.
    EXPECT_EQ(TUVIKAxisAlignedBox(3).getStatus(), TUVIKPP_3_12_0::TUVIKPlatformStatus::GEOM_BAD_DIMENSION);
}
