/*
 * Checks the plain data held by a partition: its cover, split axis and counts, and the rule that
 * copying leaves the status out. One helper fills a partition with known values and another
 * verifies them, so the copy and assignment tests share the same expectations. A derived class
 * opens up the status, which the tests set to different numbers on both sides to see whose
 * survives.
 */
#include <tqtools3d/partition/TUVIKPartition.h>

#include <gtest/gtest.h>

namespace {

using TQTIN_3_12_0::TUVIKPartition;
using TUVIKPP_3_12_0::TUVIKArray;

// A partition whose status a test can set.
class StatusPartition : public TUVIKPartition {
public:
    using TUVIKPartition::TUVIKPartition;
    void fail(long status) { setStatus(status); }
};

TUVIKPartition filled()
{
    // The numbers all differ, so two mixed-up members would show. The cover's corners are exact in
    // binary and can be compared without a tolerance.
    TUVIKPartition partition;
    partition.setCover(TUVIKArray<double>{1.5, -2.0}, TUVIKArray<double>{10.25, 7.0});
    partition.setSplitAxis(0);
    partition.setNumValidPoints(11);
    partition.setTotalPoints(12);
    partition.setPixelRows(5);
    return partition;
}

void expectFilled(const TUVIKPartition &partition)
{
    // The arrays get their two elements before getCover fills them. The status is left out here,
    // because the callers expect different values for it.
    TUVIKArray<double> lower(2), upper(2);
    partition.getCover(lower, upper);
    EXPECT_EQ(lower[0], 1.5);
    EXPECT_EQ(lower[1], -2.0);
    EXPECT_EQ(upper[0], 10.25);
    EXPECT_EQ(upper[1], 7.0);
    EXPECT_EQ(partition.getSplitAxis(), 0);
    EXPECT_EQ(partition.getNumValidPoints(), 11u);
    EXPECT_EQ(partition.getTotalPoints(), 12u);
    EXPECT_EQ(partition.getPixelRows(), 5u);
}

TEST(Partition, DefaultsToSplitAlongYWithNoCounts)
{
    const TUVIKPartition partition;
    EXPECT_EQ(partition.getStatus(), 0);
    // Axis 0 is x and axis 1 is y.
    EXPECT_EQ(partition.getSplitAxis(), 1);
    EXPECT_EQ(partition.getNumValidPoints(), 0u);
    EXPECT_EQ(partition.getTotalPoints(), 0u);
    EXPECT_EQ(partition.getPixelRows(), 0u);
    EXPECT_EQ(partition.getCover().getDimensions(), 2u);
}

TEST(Partition, CopyCarriesEverythingButTheStatus)
{
    StatusPartition source;
    // Assigned through the base class, because filled returns a plain TUVIKPartition. The status
    // is set afterwards.
    static_cast<TUVIKPartition &>(source) = filled();
    source.fail(42);
    const TUVIKPartition copy(source);
    expectFilled(copy);
    // A new copy starts with status 0, not with the 42 of its source.
    EXPECT_EQ(copy.getStatus(), 0);
}

TEST(Partition, AssignmentCarriesEverythingButTheStatus)
{
    StatusPartition target;
    target.fail(7);
    StatusPartition source;
    static_cast<TUVIKPartition &>(source) = filled();
    source.fail(42);
    target = source;
    expectFilled(target);
    // The target keeps its own 7: the 42 is not taken over, nor is the status reset to 0.
    EXPECT_EQ(target.getStatus(), 7);
    // Assigns the object to itself by way of a second name. The values must survive, which they
    // would not if the assignment cleared the target before reading the source.
    const TUVIKPartition &alias = target;
    static_cast<TUVIKPartition &>(target) = alias;
    expectFilled(target);
    EXPECT_EQ(target.getStatus(), 7);
}

TEST(Partition, CoverReadsBackCornerByCornerAndSettersTakeAnyValue)
{
    TUVIKPartition partition = filled();
    expectFilled(partition);
    double x0, y0, x1, y1;
    // getBox gives the lower corner first and then the upper one.
    partition.getCover().getBox(x0, y0, x1, y1);
    EXPECT_EQ(x0, 1.5);
    EXPECT_EQ(y1, 7.0);
    // Neither setter checks its argument: an axis that doesn't exist and the largest 32-bit count
    // are kept as given.
    partition.setSplitAxis(-3);
    partition.setNumValidPoints(4294967295u);
    EXPECT_EQ(partition.getSplitAxis(), -3);
    EXPECT_EQ(partition.getNumValidPoints(), 4294967295u);
}

} // namespace
