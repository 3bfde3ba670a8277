/*
 * Checks how a sounding partitioner divides an extent into covers that hold few enough soundings
 * for a memory budget. The tests feed it from a source in memory that records the boxes it is
 * asked to count, so they can follow the course of the division as well as its result. A partition
 * is accepted if its count, buffer included, is below the maximum, if both sides are shorter than
 * the buffer, or if it can't be halved any more; otherwise its longer side is cut. Single rules
 * are tested on small layouts with known cuts. A separate recursive version then confirms the
 * whole on random data.
 */
#include "support/MemorySoundingSource.h"

#include <tqtools3d/partition/TUVIKPartitionStatus.h>
#include <tqtools3d/partition/TUVIKSoundingPartition.h>

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

using tqtest::MemorySoundingSource;
using TQTIN_3_12_0::TUVIKPartition;
using TQTIN_3_12_0::TUVIKSoundingPartition;
using TQTIN_3_12_0::TUVIKSoundingSource;
namespace Status = TQTIN_3_12_0::TUVIKPartitionStatus;
using Box = TUVIKPP_3_12_0::TUVIKnBox<double, 2>;
using Cover = std::array<double, 4>; // min x, min y, max x, max y

// Supplies the two values the base class asks of a derived one: the bytes needed for a sounding
// and the width of the buffer zone around a cover.
class TestPartitioner : public TUVIKSoundingPartition {
public:
    TestPartitioner(const TUVIKSoundingSource &source, unsigned int budgetMB, double elementSize, double bufferSize)
        : TUVIKSoundingPartition(source, budgetMB), m_ElementSize(elementSize), m_BufferSize(bufferSize)
    {
    }
    double getElementSize() const override { return m_ElementSize; }
    double getBufferSize() const override { return m_BufferSize; }

private:
    double m_ElementSize;
    double m_BufferSize;
};

// A partitioner whose maximum number of points is exactly `maxPoints`: one
// megabyte per point, one megabyte a sounding.
TestPartitioner withMaxPoints(const TUVIKSoundingSource &source, unsigned int maxPoints, double bufferSize)
{
    // With an element size of 1048576 bytes the budget in megabytes is also the number of points,
    // so a budget of 4 gives a maximum of 4.
    return TestPartitioner(source, maxPoints, 1048576.0, bufferSize);
}

Cover coverOf(const TUVIKPartition &partition)
{
    Cover cover;
    partition.getCover().getBox(cover[0], cover[1], cover[2], cover[3]);
    return cover;
}

std::vector<Cover> coversOf(const TUVIKSoundingPartition &partitioner)
{
    // Keeps the order of acceptance, which several tests compare along with the covers.
    std::vector<Cover> covers;
    for (const TUVIKPartition &partition : partitioner)
        covers.push_back(coverOf(partition));
    return covers;
}

// The box in which a partition's soundings are counted: its cover widened by the buffer on all
// four sides. With b = 0 it equals the cover.
Box grown(const Cover &cover, double b) { return Box(cover[0] - b, cover[1] - b, cover[2] + b, cover[3] + b); }

// Adds `count` soundings at uniform random positions of the square [0, side]², with identifiers 0 to count - 1.
void addUniform(MemorySoundingSource &source, std::uint64_t seed, int count, double side)
{
    // A fixed seed gives the same soundings on each run.
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, side);
    for (int i = 0; i < count; ++i)
        source.add(unit(rng), unit(rng), 0, i);
}

void useExtent(MemorySoundingSource &source, const Cover &extent)
{
    // Fixes the extent regardless of the soundings, so that the cuts fall at round coordinates a
    // test can write down.
    source.useExtentOverride = true;
    source.extentOverride = Box(extent[0], extent[1], extent[2], extent[3]);
}

TEST(SoundingPartition, NothingIsAskedBeforeInit)
{
    MemorySoundingSource source;
    source.add(1, 1, 1, 1);
    TestPartitioner partitioner(source, 100, 36.0, 5.0);
    // Construction alone computes no maximum and does not count anything; both are left to init.
    EXPECT_EQ(partitioner.getNumPartitions(), 0u);
    EXPECT_EQ(partitioner.getMaxNumPoints(), 0u);
    EXPECT_EQ(&partitioner.getSoundingSource(), &source);
    EXPECT_TRUE(source.countBoxes.empty());
}

TEST(SoundingPartition, EverythingThatFitsIsOnePartitionCountedWithItsBuffer)
{
    MemorySoundingSource source;
    // Nine soundings inside the extent, from (0, 0) to (8, 3).
    for (int i = 0; i < 9; ++i)
        source.add(i, i % 5, 0, i);
    source.add(-1.5, 2, 0, 100); // in the buffer band
    source.add(-5, 2, 0, 101);   // beyond it
    useExtent(source, {0, 0, 10, 5});
    TestPartitioner partitioner = withMaxPoints(source, 100, 2.0);
    ASSERT_EQ(partitioner.init(), 0);
    ASSERT_EQ(partitioner.getNumPartitions(), 1u);
    const TUVIKPartition &only = *partitioner.begin();
    EXPECT_EQ(coverOf(only), (Cover{0, 0, 10, 5}));
    // The nine inside plus the one at x = -1.5, which lies within 2 of the edge. The one at -5 is
    // beyond the band.
    EXPECT_EQ(only.getNumValidPoints(), 10u);
    EXPECT_EQ(only.getTotalPoints(), 10u);
    // Half the number of points, 10 / 2.
    EXPECT_EQ(only.getPixelRows(), 5u);
    // The axis a further cut would take: x, as the cover is 10 wide and 5 high.
    EXPECT_EQ(only.getSplitAxis(), 0);
    ASSERT_EQ(source.countBoxes.size(), 1u);
    EXPECT_EQ(source.countBoxes[0], Box(-2, -2, 12, 7));
    EXPECT_EQ(partitioner.getTotalNumPoints(), 10u);
}

TEST(SoundingPartition, CutsTheLongerSideLowerHalfFirst)
{
    struct Case {
        const char *name;
        Cover extent;
        std::vector<Cover> expected;
        std::vector<int> axes;
    };
    // The axes in the last column belong to the finished halves and tell where each would be cut
    // next, not how it came about. The 1 by 2 extent yields squares, and a square is cut along x,
    // hence 0. The 2 by 2 extent yields halves 1 wide and 2 high, hence 1.
    const Case cases[] = {
        {"tall, cut along y", {0, 0, 1, 2}, {{0, 0, 1, 1}, {0, 1, 1, 2}}, {0, 0}},
        {"square, cut along x", {0, 0, 2, 2}, {{0, 0, 1, 2}, {1, 0, 2, 2}}, {1, 1}},
        {"wide, cut along x", {0, 0, 4, 1}, {{0, 0, 2, 1}, {2, 0, 4, 1}}, {0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MemorySoundingSource source;
        useExtent(source, c.extent);
        // Three soundings near the centre of each expected half.
        for (const Cover &half : c.expected)
            for (int i = 0; i < 3; ++i)
                source.add((half[0] + half[2]) / 2 + 0.01 * i, (half[1] + half[3]) / 2, 0, i);
        // Six soundings reach the maximum of 4 and force one cut. Each half then has three and is
        // accepted.
        TestPartitioner partitioner = withMaxPoints(source, 4, 0.0);
        ASSERT_EQ(partitioner.init(), 0);
        EXPECT_EQ(coversOf(partitioner), c.expected);
        std::vector<int> axes;
        for (const TUVIKPartition &partition : partitioner)
            axes.push_back(partition.getSplitAxis());
        EXPECT_EQ(axes, c.axes);
        // The whole extent and its two halves, one count apiece.
        EXPECT_EQ(source.countBoxes.size(), 3u);
    }
}

TEST(SoundingPartition, ACountEqualToTheMaximumIsDivided)
{
    struct Case {
        unsigned int maxPoints;
        unsigned long partitions;
    };
    // Four soundings, two in each half. They are accepted whole only if 4 is strictly below the
    // maximum, so a maximum of 5 keeps them together, while 4 and 3 lead to one cut.
    for (const Case c : {Case{4, 2}, Case{5, 1}, Case{3, 2}}) {
        MemorySoundingSource source;
        for (double x : {0.2, 0.4, 1.6, 1.8})
            source.add(x, 0.5, 0, 1);
        useExtent(source, {0, 0, 2, 1});
        TestPartitioner partitioner = withMaxPoints(source, c.maxPoints, 0.0);
        ASSERT_EQ(partitioner.init(), 0);
        EXPECT_EQ(partitioner.getNumPartitions(), c.partitions) << "maximum " << c.maxPoints;
    }
}

TEST(SoundingPartition, BufferZonesAreCountedInEveryPartitionTheyReach)
{
    MemorySoundingSource source;
    for (double x : {0.2, 0.4, 1.0, 1.6, 1.8})
        source.add(x, 0.5, 0, 1);
    useExtent(source, {0, 0, 2, 1});
    // Five soundings reach the maximum, so the extent is cut at x = 1. The lower half is counted
    // up to 1.1 and the upper half from 0.9.
    TestPartitioner partitioner = withMaxPoints(source, 5, 0.1);
    ASSERT_EQ(partitioner.init(), 0);
    ASSERT_EQ(partitioner.getNumPartitions(), 2u);
    // The sounding on the cut is in both halves.
    EXPECT_EQ(partitioner.begin()->getNumValidPoints(), 3u);
    // 3 + 3: the total adds up the partitions, so a sounding in a shared buffer zone counts twice
    // and the total can exceed the number of soundings.
    EXPECT_EQ(partitioner.getTotalNumPoints(), 6u);
}

TEST(SoundingPartition, APartitionSmallerThanTheBufferIsAcceptedHoweverCrowded)
{
    MemorySoundingSource source;
    addUniform(source, 11, 100, 1.0);
    useExtent(source, {0, 0, 1, 1});

    // Both sides of 1 are below the buffer of 2, so the extent is accepted with 100 soundings
    // against a maximum of 4.
    TestPartitioner wide = withMaxPoints(source, 4, 2.0);
    ASSERT_EQ(wide.init(), 0);
    ASSERT_EQ(wide.getNumPartitions(), 1u);
    EXPECT_EQ(wide.begin()->getNumValidPoints(), 100u);

    // Width and height must both be strictly below the buffer.
    TestPartitioner exact = withMaxPoints(source, 4, 1.0);
    ASSERT_EQ(exact.init(), 0);
    // A side of 1 is not below a buffer of 1, so the extent is cut along x and the halves, still 1
    // high, along y. The quarters of 0.5 by 0.5 are then accepted by size, though their buffers
    // still reach all 100 soundings.
    EXPECT_GT(exact.getNumPartitions(), 1u);
    for (const TUVIKPartition &partition : exact) {
        const Cover c = coverOf(partition);
        EXPECT_TRUE((c[2] - c[0] < 1.0 && c[3] - c[1] < 1.0) || partition.getNumValidPoints() < 4u);
    }
}

TEST(SoundingPartition, ABudgetOfZeroLeavesOnlyTheSizeRule)
{
    MemorySoundingSource source;
    source.add(0, 0, 0, 1);
    source.add(4, 4, 0, 2);
    TestPartitioner partitioner(source, 0, 36.0, 1.0);
    // With a maximum of 0 no count can lie below it, so pieces are cut until both sides are
    // shorter than the buffer of 1. A side of exactly 1 is cut once more.
    ASSERT_EQ(partitioner.init(), 0);
    EXPECT_EQ(partitioner.getMaxNumPoints(), 0u);
    // 4 -> 2 -> 1 -> 0.5 on both axes: an 8 x 8 grid, empty cells included.
    ASSERT_EQ(partitioner.getNumPartitions(), 64u);
    for (const TUVIKPartition &partition : partitioner) {
        const Cover c = coverOf(partition);
        EXPECT_EQ(c[2] - c[0], 0.5);
        EXPECT_EQ(c[3] - c[1], 0.5);
    }
}

TEST(SoundingPartition, ABudgetOfZeroWithoutABufferCannotAcceptAnything)
{
    MemorySoundingSource source;
    source.add(0, 0, 0, 1);
    source.add(4, 4, 0, 2);
    TestPartitioner partitioner(source, 0, 36.0, 0.0);
    // Without a buffer no side can be shorter than it, and no count is below 0. Init refuses this
    // combination before it counts anything, instead of halving down to the spacing of doubles.
    EXPECT_EQ(partitioner.init(), Status::BUDGET_TOO_SMALL);
    EXPECT_EQ(partitioner.getNumPartitions(), 0u);
    EXPECT_TRUE(source.countBoxes.empty());
}

TEST(SoundingPartition, MaximumFromTheBudgetAtThirtySixBytes)
{
    struct Case {
        unsigned int budgetMB;
        unsigned long maxPoints;
    };
    // The maximum is the budget in bytes divided by 36, rounded down and capped at 100000000. One
    // megabyte gives 1048576 / 36 = 29127.1, so 29127. 3433 MB stays just below the cap, while
    // 3434 MB would give 100022499 and is cut back. The last budget would wrap if the bytes were
    // computed in 32 bits.
    const Case cases[] = {{0, 0},
                          {1, 29127},
                          {100, 2912711},
                          {3433, 99993372},
                          {3434, 100000000},
                          {5000, 100000000},
                          {4294967295u, 100000000}};
    const MemorySoundingSource source;
    for (const Case &c : cases) {
        TestPartitioner partitioner(source, c.budgetMB, 36.0, 0.0);
        // Called directly, without init, so the empty source does not matter here.
        EXPECT_EQ(partitioner.calcMaxPartitionSize(), 0);
        EXPECT_EQ(partitioner.getMaxNumPoints(), c.maxPoints) << c.budgetMB << " MB";
    }
}

TEST(SoundingPartition, InitCallsTheDerivedMaximumAndStopsOnItsStatus)
{
    // Replaces the calculation with one that fails, which shows that init calls it virtually.
    class FailingMaximum : public TestPartitioner {
    public:
        using TestPartitioner::TestPartitioner;
        long calcMaxPartitionSize() override { return 77; }
    };
    MemorySoundingSource source;
    source.add(1, 1, 1, 1);
    FailingMaximum partitioner(source, 100, 36.0, 0.0);
    // The status of the override comes back unchanged, and init stops before the first count.
    EXPECT_EQ(partitioner.init(), 77);
    EXPECT_EQ(partitioner.getNumPartitions(), 0u);
    EXPECT_TRUE(source.countBoxes.empty());
}

TEST(SoundingPartition, UnusableElementSizesBuffersAndExtentsAreRefused)
{
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char *name;
        double elementSize;
        double buffer;
        Box extent;
        long status;
    };
    // Each row spoils one value and leaves the others usable, so the status can be traced to that
    // value. In the row from -DBL_MAX to DBL_MAX both edges are finite, but their distance
    // overflows to infinity.
    const Case cases[] = {
        {"zero element size", 0.0, 0.0, Box(0, 0, 1, 1), Status::ELEMENT_SIZE_INVALID},
        {"negative element size", -36.0, 0.0, Box(0, 0, 1, 1), Status::ELEMENT_SIZE_INVALID},
        {"element size NaN", nan, 0.0, Box(0, 0, 1, 1), Status::ELEMENT_SIZE_INVALID},
        {"element size infinite", inf, 0.0, Box(0, 0, 1, 1), Status::ELEMENT_SIZE_INVALID},
        {"extent NaN", 36.0, 0.0, Box(0, nan, 1, 1), Status::EXTENT_NOT_FINITE},
        {"extent infinite", 36.0, 0.0, Box(0, 0, inf, 1), Status::EXTENT_NOT_FINITE},
        {"extent wider than a double", 36.0, 0.0, Box(-DBL_MAX, 0, DBL_MAX, 1), Status::EXTENT_NOT_FINITE},
        {"empty extent of no soundings", 36.0, 0.0, Box(), Status::EXTENT_EMPTY},
        {"extent inverted in y", 36.0, 0.0, Box(0, 1, 1, 0), Status::EXTENT_EMPTY},
        // A NaN buffer would count nothing and a negative one miss the soundings near edges.
        {"buffer NaN", 36.0, nan, Box(0, 0, 1, 1), Status::BUFFER_INVALID},
        {"buffer negative", 36.0, -0.25, Box(0, 0, 1, 1), Status::BUFFER_INVALID},
        {"buffer minus infinity", 36.0, -inf, Box(0, 0, 1, 1), Status::BUFFER_INVALID},
    };
    for (const Case &c : cases) {
        MemorySoundingSource source;
        // The sounding lies in the middle of the unit square, so a refusal can't be put down to a
        // source without data.
        source.add(0.5, 0.5, 0, 1);
        useExtent(source, {c.extent.getMin(0), c.extent.getMin(1), c.extent.getMax(0), c.extent.getMax(1)});
        TestPartitioner partitioner(source, 1, c.elementSize, c.buffer);
        EXPECT_EQ(partitioner.init(), c.status) << c.name;
        EXPECT_EQ(partitioner.getNumPartitions(), 0u) << c.name;
        // The input is refused before the first count.
        EXPECT_TRUE(source.countBoxes.empty()) << c.name;
    }
}

TEST(SoundingPartition, ASecondInitAppendsTheSamePartitions)
{
    MemorySoundingSource source;
    addUniform(source, 5, 500, 100.0);
    TestPartitioner partitioner = withMaxPoints(source, 40, 1.0);
    ASSERT_EQ(partitioner.init(), 0);
    const std::vector<Cover> first = coversOf(partitioner);
    ASSERT_GT(first.size(), 1u);
    // Init does not clear earlier results. A caller that reuses a partitioner gets the same covers
    // again behind the first ones.
    ASSERT_EQ(partitioner.init(), 0);
    std::vector<Cover> twice = first;
    twice.insert(twice.end(), first.begin(), first.end());
    EXPECT_EQ(coversOf(partitioner), twice);
}

TEST(SoundingPartition, ASourceFailureEndsTheRunAndKeepsWhatWasAccepted)
{
    MemorySoundingSource source;
    addUniform(source, 9, 300, 100.0);
    TestPartitioner complete = withMaxPoints(source, 30, 0.0);
    ASSERT_EQ(complete.init(), 0);
    const std::vector<Cover> all = coversOf(complete);
    // A copy of the boxes counted in the undisturbed run. It serves as the script for the failing
    // runs, which take the same course up to the failure.
    const std::vector<Box> examined = source.countBoxes;
    ASSERT_GT(examined.size(), 8u);

    // The failure hits the first, the fifth and the last count in turn.
    for (std::size_t failing : {std::size_t{1}, std::size_t{5}, examined.size()}) {
        // The source is shared between the runs, so its record must be emptied before each one.
        source.countBoxes.clear();
        source.failAtCount = failing;
        source.countFailure = 4711;
        TestPartitioner partitioner = withMaxPoints(source, 30, 0.0);
        EXPECT_EQ(partitioner.init(), 4711);
        // The failing count is itself recorded, and no further count follows it.
        EXPECT_EQ(source.countBoxes.size(), failing);
        // With no buffer the count box of an accepted partition is its cover.
        std::size_t acceptedBefore = 0;
        // Counts the partitions accepted before the failure. The bound leaves out the failing
        // call: for the fifth count only boxes 0 to 3 are looked up, and for the first none are.
        for (std::size_t call = 0; call + 1 < failing; ++call)
            for (const Cover &cover : all)
                if (grown(cover, 0.0) == examined[call])
                    ++acceptedBefore;
        const std::vector<Cover> kept = coversOf(partitioner);
        // Partitions are accepted in the same order in both runs, so what was kept must be the
        // beginning of the complete list.
        EXPECT_EQ(kept, std::vector<Cover>(all.begin(), all.begin() + static_cast<long>(acceptedBefore)));
    }
}

// Expected partitions by direct recursion: the depth-first order, lower half first.
void expectedPartitions(const MemorySoundingSource &source, const Cover &c, int axis, unsigned long maxPoints, double b,
                        std::vector<Cover> &out)
{
    const unsigned long n = source.countInside(grown(c, b));
    // The covers are later compared for exact equality, so this must round just as the
    // partitioner's midpoint does. Another form of the same formula could differ in the last bit.
    const double m = axis == 1 ? (c[3] - c[1]) * 0.5 + c[1] : (c[2] - c[0]) * 0.5 + c[0];
    // False once the midpoint coincides with an edge, which happens when the edges are equal or
    // neighbouring doubles. Without this test, soundings at one place would make the recursion
    // endless.
    const bool halvable = axis == 1 ? (c[1] < m && m < c[3]) : (c[0] < m && m < c[2]);
    if ((c[2] - c[0] < b && c[3] - c[1] < b) || n < maxPoints || !halvable) {
        out.push_back(c);
        return;
    }
    const Cover lower = axis == 1 ? Cover{c[0], c[1], c[2], m} : Cover{c[0], c[1], m, c[3]};
    const Cover upper = axis == 1 ? Cover{c[0], m, c[2], c[3]} : Cover{m, c[1], c[2], c[3]};
    // Each half chooses its own next axis: y only if it is strictly higher than wide, otherwise x.
    // The lower half is finished completely before the upper one starts, which gives the expected
    // order.
    for (const Cover &half : {lower, upper})
        expectedPartitions(source, half, half[3] - half[1] > half[2] - half[0] ? 1 : 0, maxPoints, b, out);
}

TEST(SoundingPartition, RandomSourcesAgainstBruteForce)
{
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937_64 rng(seed);
        MemorySoundingSource source;
        const int count = 50 + static_cast<int>(rng() % 1500);
        // A power of two from 2^-5 to 2^14 times 3.1, so the extents range from about a tenth to
        // about fifty thousand. The height is between 0.2 and 3.2 times the width, which brings
        // cuts along both axes.
        const double spanX = std::ldexp(1.0, static_cast<int>(rng() % 20) - 5) * 3.1;
        const double spanY = spanX * (0.2 + 3.0 * std::uniform_real_distribution<double>(0, 1)(rng));
        std::uniform_real_distribution<double> ux(-spanX, spanX), uy(-spanY, spanY);
        std::normal_distribution<double> spread(0.0, spanX * 0.02);
        double cx = ux(rng), cy = uy(rng);
        for (int i = 0; i < count; ++i) {
            // About half the soundings are spread evenly, four in ten crowd around one centre and
            // one in ten sits exactly on it. The last group forces very small partitions when
            // there is no buffer.
            const unsigned kind = static_cast<unsigned>(rng() % 10);
            if (kind < 5)
                source.add(ux(rng), uy(rng), 0, i); // uniform
            else if (kind < 9)
                source.add(cx + spread(rng), cy + spread(rng), 0, i); // a cluster
            else
                source.add(cx, cy, 0, i); // repeated position
        }
        const unsigned int maxPoints = 1u + static_cast<unsigned int>(rng() % 60);
        const double buffers[] = {0.0, spanX * 0.001, spanX * 0.05};
        // No buffer, a thin one or one of a twentieth of spanX, so that all three ways of
        // accepting a partition can occur.
        const double b = buffers[rng() % 3];
        TestPartitioner partitioner = withMaxPoints(source, maxPoints, b);
        ASSERT_EQ(partitioner.init(), 0);

        Box extentBox;
        source.getExtent(extentBox);
        const Cover extent{extentBox.getMin(0), extentBox.getMin(1), extentBox.getMax(0), extentBox.getMax(1)};
        std::vector<Cover> expected;
        expectedPartitions(source, extent, extent[3] - extent[1] > extent[2] - extent[0] ? 1 : 0, maxPoints, b,
                           expected);
        const std::vector<Cover> covers = coversOf(partitioner);
        // Compared exactly and in order. ASSERT stops here, as the checks below would mean little
        // with wrong covers.
        ASSERT_EQ(covers, expected);
        // One count per examined partition of a binary division.
        EXPECT_EQ(source.countBoxes.size(), 2 * covers.size() - 1);

        unsigned long total = 0;
        for (const TUVIKPartition &partition : partitioner) {
            const Cover c = coverOf(partition);
            const unsigned long n = source.countInside(grown(c, b));
            EXPECT_EQ(partition.getNumValidPoints(), n);
            EXPECT_EQ(partition.getTotalPoints(), n);
            EXPECT_EQ(partition.getPixelRows(), n / 2);
            const bool small = c[2] - c[0] < b && c[3] - c[1] < b;
            // Otherwise no double lies strictly between the edges across the cut.
            const int splitAxis = partition.getSplitAxis();
            ASSERT_TRUE(splitAxis == 0 || splitAxis == 1);
            const auto axis = static_cast<std::size_t>(splitAxis);
            // The lower edge on an axis is c[axis] and the upper one c[axis + 2]. If the next
            // double above the lower edge already reaches the upper one, no cut fits between them.
            const bool atSpacing = std::nextafter(c[axis], DBL_MAX) >= c[axis + 2];
            // At least one of the three reasons for accepting a partition must hold.
            EXPECT_TRUE(n < maxPoints || small || atSpacing) << n;
            total += n;
        }
        EXPECT_EQ(partitioner.getTotalNumPoints(), total);

        // Every sounding in exactly one core, taking cores as half open except
        // on the extent's upper edges: the covers tile the extent.
        for (const TUVIKSoundingSource::SoundingStruct &s : source.soundings) {
            const double x = s.position.x, y = s.position.y;
            int holders = 0;
            for (const Cover &c : covers) {
                // A sounding on a cut belongs to the upper neighbour, whose lower edge is closed.
                // At the outer edge there is no such neighbour, so the last cover takes it.
                const bool inX = c[0] <= x && (x < c[2] || (x == c[2] && c[2] == extent[2]));
                const bool inY = c[1] <= y && (y < c[3] || (y == c[3] && c[3] == extent[3]));
                holders += inX && inY ? 1 : 0;
            }
            // 0 holders would mean a gap between the covers, and 2 an overlap.
            EXPECT_EQ(holders, 1) << x << ' ' << y;
        }
    }
}

TEST(SoundingPartition, CoincidentSoundingsWithoutABufferEndTheHalving)
{
    struct Case {
        const char *name;
        int coincident;
        double x, y, buffer;
        bool withCorners;
    };
    // In these cases the count at the crowded place can't fall below 1000 by cutting, so halving
    // must end for lack of room between the edges. In the first, the extent is a single point and
    // is accepted at once. In the last, adding 1e-300 to coordinates near a million changes
    // nothing, so the buffer neither widens a count nor helps to accept a cover by size.
    const Case cases[] = {
        {"a million at one place, zero extent", 1000000, 3.0, 3.0, 0.0, false},
        {"a million at one place inside a wider extent", 1000000, 3.0, 3.0, 0.0, true},
        {"buffer below the coordinate spacing", 20000, 1e6 + 0.3, -7e5 - 0.1, 1e-300, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MemorySoundingSource source;
        source.soundings.reserve(static_cast<std::size_t>(c.coincident) + 2);
        for (int i = 0; i < c.coincident; ++i)
            source.add(c.x, c.y, 0, i);
        // The corners stretch the extent to 10 by 10 with the crowded place off centre, so many
        // cuts are needed to close in on it.
        if (c.withCorners) {
            source.add(c.x - 3, c.y - 3, 0, -1);
            source.add(c.x + 7, c.y + 7, 0, -2);
        }
        TestPartitioner partitioner = withMaxPoints(source, 1000, c.buffer);
        ASSERT_EQ(partitioner.init(), 0);
        // Cutting narrows in on one place and leaves the nearly empty side behind at each step, so
        // the number of partitions grows with the depth of the division and not with the number of
        // soundings.
        EXPECT_LT(partitioner.getNumPartitions(), 5000u);
        EXPECT_EQ(source.countBoxes.size(), 2 * partitioner.getNumPartitions() - 1);
        // The partitions holding the crowded place carry all of its soundings.
        bool found = false;
        for (const TUVIKPartition &partition : partitioner) {
            const Cover cover = coverOf(partition);
            // Edges count as inside here. If the crowded place lies on a cut, the partitions on
            // both sides hold it, and each must report the full number.
            if (cover[0] <= c.x && c.x <= cover[2] && cover[1] <= c.y && c.y <= cover[3]) {
                found = true;
                EXPECT_GE(partition.getNumValidPoints(), static_cast<unsigned int>(c.coincident));
            }
        }
        EXPECT_TRUE(found);
    }
}

} // namespace
