/*
 * Tests a growable sequence that stores its elements in equal blocks whose size is a power of two.
 * Checked appends and resizes may rebuild it with another block size as the count changes, and the
 * expected numbers follow from shiftFor plus the limits at which a rebuild is due. vectorFor gives
 * values that can be recomputed from the index, so contents can be verified after a rebuild.
 * Tracked counts in static fields, so tests that use it set alive to 0 first and put the copy
 * countdown back to -1 after a failure.
 */
#include <tqtools3d/import/TUVIKHat.h>
#include <tqtools3d/platform/foundation/TUVIKUString.h>
#include <tqtools3d/platform/geometry/TUVIKVector3D.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <random>
#include <stdexcept>
#include <vector>

using TUVIKCompGeom::TUVIKVector3D;
using TUVIKPP_3_12_0::TUVIKHat;
using TUVIKPP_3_12_0::TUVIKUString;

namespace {

// Counts live instances, so a test can see that every allocated block holds
// exactly B constructed elements and that nothing leaks; copies throw once a
// countdown runs out, to drive the failure paths.
struct Tracked {
    static long alive;
    static long copiesBeforeThrow; ///< negative: never throw
    int value = 0;

    Tracked() { ++alive; }
    explicit Tracked(int v) : value(v) { ++alive; }
    // countCopy runs before the count goes up, because an object whose constructor throws gets no
    // destructor call; the other order would leave alive one too high. With no move members
    // declared, moving from a Tracked also copies.
    Tracked(const Tracked &other) : value(other.value)
    {
        countCopy();
        ++alive;
    }
    Tracked &operator=(const Tracked &other)
    {
        countCopy();
        value = other.value;
        return *this;
    }
    ~Tracked() { --alive; }
    bool operator==(const Tracked &other) const { return value == other.value; }

    // A countdown of 4 lets four copies through and refuses the fifth. It then stays at 0, so
    // every later copy is refused too until a test sets it again.
    static void countCopy()
    {
        if (copiesBeforeThrow == 0)
            throw std::runtime_error("copy refused");
        if (copiesBeforeThrow > 0)
            --copiesBeforeThrow;
    }
};
long Tracked::alive = 0;
long Tracked::copiesBeforeThrow = -1;

TUVIKVector3D vectorFor(std::uint32_t i) { return TUVIKVector3D(i, 2.0 * i, -0.5 * i); }

void appendChecked(TUVIKHat<TUVIKVector3D> &hat, std::uint32_t count)
{
    for (std::uint32_t i = hat.size(); i < count; ++i)
        hat.append(vectorFor(i), true);
}

void expectValues(const TUVIKHat<TUVIKVector3D> &hat, std::uint32_t count)
{
    ASSERT_EQ(hat.size(), count);
    for (std::uint32_t i = 0; i < count; ++i)
        ASSERT_EQ(hat[i], vectorFor(i)) << "index " << i;
}

} // namespace

// The shift is the smallest s of at least 1 with 4^s >= n, which makes the block size 2^s at least
// the square root of n: 16 gives 2 and 17 gives 3. The two counts with the top bit set are
// expected to give 1.
TEST(TUVIKHat, ShiftRule)
{
    struct Case {
        std::uint32_t n;
        std::uint32_t shift;
    };
    const Case cases[] = {
        {0, 1},  {1, 1},   {4, 1},   {5, 2},         {16, 2},         {17, 3},         {64, 3},
        {65, 4}, {256, 4}, {257, 5}, {1u << 30, 15}, {0x80000000, 1}, {0xFFFFFFFF, 1}, {(1u << 30) + 1, 16}};
    for (const Case &c : cases)
        EXPECT_EQ(TUVIKHat<int>::shiftFor(c.n), c.shift) << "n = " << c.n;
}

// With block size B, a checked append rebuilds once the count passes 2 * B * B: B = 2 holds up to
// 8 elements, and the ninth moves to 4. The block count is the element count divided by B, rounded
// up, so 100000 elements in blocks of 256 need 391.
TEST(TUVIKHat, CheckedAppendsGrowTheBlockSizeAtTwiceItsSquare)
{
    TUVIKHat<TUVIKVector3D> hat;
    EXPECT_EQ(hat.size(), 0u);
    EXPECT_EQ(hat.blockSize(), 2u);
    EXPECT_EQ(hat.blockCount(), 0u);

    struct Step {
        std::uint32_t count;
        std::uint32_t blockSize;
        std::uint32_t blockCount;
    };
    const Step steps[] = {{1, 2, 1},     {8, 2, 4},      {9, 4, 3},      {32, 4, 8},
                          {33, 8, 5},    {128, 8, 16},   {129, 16, 9},   {512, 16, 32},
                          {513, 32, 17}, {2048, 32, 64}, {2049, 64, 33}, {100000, 256, 391}};
    for (const Step &step : steps) {
        appendChecked(hat, step.count);
        EXPECT_EQ(hat.blockSize(), step.blockSize) << step.count << " elements";
        EXPECT_EQ(hat.blockCount(), step.blockCount) << step.count << " elements";
        expectValues(hat, step.count);
    }
    EXPECT_EQ(hat.blockIndex(1000), 1000u / 256);
    EXPECT_EQ(hat.blockOffset(1000), 1000u % 256);
}

TEST(TUVIKHat, UncheckedAppendsKeepTheBlockSize)
{
    TUVIKHat<int> hat;
    for (int i = 0; i < 1000; ++i)
        hat.append(i, false);
    EXPECT_EQ(hat.blockSize(), 2u);
    EXPECT_EQ(hat.blockCount(), 500u);
    EXPECT_EQ(hat[999], 999);
}

TEST(TUVIKHat, ShrinkingRebuildsOnlyBelowHalfTheSquare)
{
    TUVIKHat<TUVIKVector3D> hat;
    appendChecked(hat, 100);
    ASSERT_EQ(hat.blockSize(), 8u);
    ASSERT_EQ(hat.blockCount(), 13u);

    TUVIKHat<TUVIKVector3D> toTen;
    appendChecked(toTen, 100);
    // For B = 8 the lower limit is 32. Ten is under it, so the blocks are rebuilt at 4, the size
    // shiftFor gives for 10; the 40 used further down is not, so all 13 blocks stay.
    toTen.resize(10);
    EXPECT_EQ(toTen.blockSize(), 4u);
    EXPECT_EQ(toTen.blockCount(), 3u);
    expectValues(toTen, 10);

    hat.resize(40);
    EXPECT_EQ(hat.blockSize(), 8u);
    EXPECT_EQ(hat.blockCount(), 13u); // spare blocks stay allocated
    expectValues(hat, 40);
    appendChecked(hat, 100); // and are reused when it grows again
    EXPECT_EQ(hat.blockCount(), 13u);
    expectValues(hat, 100);
}

// Resizing takes the size from shiftFor directly: 300 lies above 4^4 = 256, so B becomes 32.
// Reaching 300 by checked appends would stop at 16, which only gives way past 512.
TEST(TUVIKHat, ResizeGrowsWithTheBlockSizeForTheNewCount)
{
    TUVIKHat<TUVIKVector3D> hat;
    appendChecked(hat, 20);
    hat.resize(300);
    EXPECT_EQ(hat.blockSize(), 32u);
    EXPECT_EQ(hat.size(), 300u);
    for (std::uint32_t i = 0; i < 20; ++i)
        EXPECT_EQ(hat[i], vectorFor(i));
    EXPECT_EQ(hat[299], TUVIKVector3D());
    hat.resize(300); // same count: nothing
    EXPECT_EQ(hat.blockSize(), 32u);
}

TEST(TUVIKHat, ClearFreesEveryBlock)
{
    Tracked::alive = 0;
    {
        TUVIKHat<Tracked> hat;
        for (int i = 0; i < 1000; ++i)
            hat.append(Tracked(i), true);
        EXPECT_EQ(hat.blockSize(), 32u);
        // Unused slots hold constructed elements as well: 1000 elements take 32 blocks of 32, so
        // 1024 objects are alive.
        EXPECT_EQ(Tracked::alive, long(hat.blockCount()) * 32);
        hat.clear();
        EXPECT_EQ(hat.size(), 0u);
        EXPECT_EQ(hat.blockCount(), 0u);
        EXPECT_EQ(Tracked::alive, 0);
        hat.append(Tracked(7), true);
        EXPECT_EQ(hat.blockSize(), 2u);
        EXPECT_EQ(hat[0].value, 7);
    }
    EXPECT_EQ(Tracked::alive, 0);
}

// The hint only chooses the block size and allocates nothing. 100 gives 16, but the first checked
// append starts over at 2, while an unchecked one keeps the hint.
TEST(TUVIKHat, CountHintLastsUntilTheFirstCheckedAppend)
{
    TUVIKHat<TUVIKVector3D> hinted(100);
    EXPECT_EQ(hinted.blockSize(), 16u);
    EXPECT_EQ(hinted.blockCount(), 0u);
    hinted.append(vectorFor(0), true);
    EXPECT_EQ(hinted.blockSize(), 2u);

    TUVIKHat<TUVIKVector3D> unchecked(100);
    unchecked.append(vectorFor(0), false);
    EXPECT_EQ(unchecked.blockSize(), 16u);

    EXPECT_EQ(TUVIKHat<int>(0xFFFFFFFF).blockSize(), 1u << 15); // clamped to the data model
}

TEST(TUVIKHat, AssignmentTakesTheBlockSizeForTheOthersCount)
{
    TUVIKHat<TUVIKVector3D> big;
    appendChecked(big, 1000);
    TUVIKHat<TUVIKVector3D> five;
    appendChecked(five, 5);
    // five still has blocks of 2, yet the target gets 4: the size comes from shiftFor(5), not from
    // either operand.
    big = five;
    EXPECT_EQ(big.blockSize(), 4u);
    expectValues(big, 5);
    const TUVIKHat<TUVIKVector3D> &same = big;
    big = same;
    expectValues(big, 5);

    TUVIKHat<TUVIKVector3D> moved(std::move(big));
    expectValues(moved, 5);
    EXPECT_EQ(big.size(), 0u);
    EXPECT_EQ(big.blockSize(), 2u);
    big = std::move(moved);
    expectValues(big, 5);

    TUVIKHat<TUVIKVector3D> hinted(100);
    const TUVIKHat<TUVIKVector3D> empty;
    hinted = empty;
    EXPECT_EQ(hinted.blockSize(), 16u); // resizing an empty sequence to 0 does nothing
}

TEST(TUVIKHat, ContainsComparesStrings)
{
    TUVIKHat<TUVIKUString> strings;
    EXPECT_FALSE(strings.contains(TUVIKUString("")));
    for (const char *text : {"depth", "VALSOU", "depth", "Ärmelkanal"})
        strings.append(TUVIKUString(text), true);
    EXPECT_TRUE(strings.contains(TUVIKUString("depth")));
    EXPECT_TRUE(strings.contains(TUVIKUString("Ärmelkanal")));
    EXPECT_FALSE(strings.contains(TUVIKUString("valsou")));
    EXPECT_FALSE(strings.contains(TUVIKUString("")));
}

// The argument refers into the sequence itself, and rebuilds happen on the 9th, 33rd and 129th
// append. An append that read its argument only after freeing the old blocks would read a
// destroyed string.
TEST(TUVIKHat, AppendingAnElementOfItselfAcrossARebuild)
{
    TUVIKHat<TUVIKUString> strings;
    strings.append(TUVIKUString("first"), true);
    for (int i = 1; i < 200; ++i)
        strings.append(strings[0], true); // the reference is moved by the rebuilds
    for (std::uint32_t i = 0; i < strings.size(); ++i)
        ASSERT_EQ(strings[i], TUVIKUString("first")) << i;
}

// Appends, resizes, assignments, copies and clears checked against a std::vector
// model; every block holds B constructed elements, so the live-instance count
// tracks the allocated blocks exactly.
TEST(TUVIKHat, RandomOperationsMatchAVectorModel)
{
    // Fixed seeds and a plain remainder give the same draws on every platform; the standard
    // distributions may differ between libraries, which would make a failing step hard to repeat.
    for (std::uint32_t seed : {1u, 2u, 3u, 20261222u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        // A draw in [0, bound): the engine yields 32-bit values, so it fits.
        const auto below = [&random](std::uint32_t bound) { return static_cast<std::uint32_t>(random() % bound); };
        Tracked::alive = 0;
        {
            TUVIKHat<Tracked> hat;
            std::vector<int> model;
            int next = 0;
            for (int step = 0; step < 3000; ++step) {
                const std::uint32_t op = below(100);
                if (op < 70) {
                    const bool check = below(8) != 0;
                    hat.append(Tracked(next), check);
                    model.push_back(next++);
                } else if (op < 85) {
                    // The range reaches about twice the current size, so both growing and
                    // shrinking occur. Added elements are 0 in the model because a default Tracked
                    // has value 0.
                    const std::uint32_t n = below(2 * hat.size() + 50);
                    hat.resize(n);
                    model.resize(n, 0);
                } else if (op < 92) {
                    TUVIKHat<Tracked> other(below(500));
                    const std::uint32_t n = below(300);
                    std::vector<int> otherModel;
                    for (std::uint32_t i = 0; i < n; ++i) {
                        // Mixing checked and unchecked appends gives other a block size that need
                        // not fit its count, which assignment must not take over.
                        other.append(Tracked(next), below(2) == 0);
                        otherModel.push_back(next++);
                    }
                    hat = other;
                    model = otherModel;
                    ASSERT_EQ(hat.blockSize(), std::uint32_t(1) << TUVIKHat<Tracked>::shiftFor(n));
                } else if (op < 97) {
                    TUVIKHat<Tracked> copy(hat);
                    hat = copy;
                } else {
                    hat.clear();
                    model.clear();
                    ASSERT_EQ(hat.blockCount(), 0u);
                }
                ASSERT_EQ(hat.size(), model.size()) << "step " << step;
                ASSERT_GE(std::uint64_t(hat.blockCount()) * hat.blockSize(), hat.size());
                // Holds only with every temporary gone, so other and copy have to stay local to
                // their branches.
                ASSERT_EQ(Tracked::alive, long(hat.blockCount()) * hat.blockSize()) << "step " << step;
                for (std::uint32_t i = 0; i < model.size(); ++i)
                    ASSERT_EQ(hat[i].value, model[i]) << "step " << step << " index " << i;
            }
        }
        EXPECT_EQ(Tracked::alive, 0);
    }
}

TEST(TUVIKHat, FailedRebuildLeavesAnEmptyUsableSequence)
{
    Tracked::alive = 0;
    {
        TUVIKHat<Tracked> hat;
        for (int i = 0; i < 8; ++i)
            hat.append(Tracked(i), true);
        Tracked::copiesBeforeThrow = 4; // fails inside the rebuild to block size 4
        // Four copies succeed and the fifth throws. The eight old elements are given up as a
        // whole, and no partly filled block remains.
        EXPECT_THROW(hat.append(Tracked(8), true), std::runtime_error);
        Tracked::copiesBeforeThrow = -1;
        EXPECT_EQ(hat.size(), 0u);
        EXPECT_EQ(hat.blockCount(), 0u);
        EXPECT_EQ(Tracked::alive, 0);
        hat.append(Tracked(1), true);
        EXPECT_EQ(hat[0].value, 1);
    }
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(TUVIKHat, FailedCopyConstructionLeaksNothing)
{
    Tracked::alive = 0;
    {
        TUVIKHat<Tracked> hat;
        for (int i = 0; i < 20; ++i)
            hat.append(Tracked(i), true);
        const long held = Tracked::alive;
        Tracked::copiesBeforeThrow = 10; // fails part way through copying the elements
        // The destructor of copy does not run when its constructor throws, so the blocks made so
        // far have to be released during construction. Twenty elements in blocks of 4 make held
        // 20.
        EXPECT_THROW(TUVIKHat<Tracked> copy(hat), std::runtime_error);
        Tracked::copiesBeforeThrow = -1;
        EXPECT_EQ(Tracked::alive, held); // the blocks of the unfinished copy are gone
    }
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(TUVIKHat, CountsBeyondTheDataModelAreRefused)
{
    TUVIKHat<char> hat;
    hat.append('x', true);
    EXPECT_THROW(hat.resize(TUVIKHat<char>::maxSize() + 1), std::bad_alloc);
    EXPECT_THROW(hat.resize(0xFFFFFFFF), std::bad_alloc);
    ASSERT_EQ(hat.size(), 1u);
    EXPECT_EQ(hat[0], 'x');
    EXPECT_EQ(hat.blockSize(), 2u);
}

#ifndef NDEBUG
TEST(TUVIKHatDeathTest, DebugBuildsAssertOnIndexesPastTheEnd)
{
    TUVIKHat<int> hat;
    hat.append(1, true);
    hat.append(2, true);
    hat.append(3, true);
    // Three elements occupy two blocks of 2, so index 3 names an allocated slot; the assertion
    // compares with the count, not the capacity.
    EXPECT_DEATH(static_cast<void>(hat[3]), "out of range");
    const TUVIKHat<int> &constant = hat;
    EXPECT_DEATH(static_cast<void>(constant[7]), "out of range");
}
#endif
