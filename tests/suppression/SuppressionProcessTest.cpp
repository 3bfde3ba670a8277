/*
 * Runs the suppression from source to result on small surveys and compares the kept identifiers,
 * or the returned status, with values worked out by hand. A test fills a MemorySoundingSource,
 * chooses a mode, calls process() and only then reads the result. The budget given to the
 * suppression steers the partitioning: 100 where the competition itself is tested, 0 together with
 * two far corner soundings where partitions must meet at an edge. Later tests stop the run through
 * the progress object or a failing fetch, and check that what was kept before the stop can still
 * be read.
 */
#include "SuppressionFixtures.h"

#include <tqtools3d/partition/TUVIKPartitionStatus.h>
#include <tqtools3d/platform/display/TUVIKFont2.h>
#include <tqtools3d/platform/display/TUVIKSoundingAttributes.h>
#include <tqtools3d/platform/display/TUVIKSoundingRounding.h>
#include <tqtools3d/platform/display/TUVIKSymbolSet.h>
#include <tqtools3d/suppression/TUVIKSuppressionStatus.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace TQTIN_3_12_0;
using namespace TUVIKPP_3_12_0;
using tqtest::keptIds;
using tqtest::MemorySoundingSource;
using tqtest::metresWithScaler;
using tqtest::radiusTable;
using Ids = std::vector<std::int64_t>;

namespace {

using Bias = TUVIKSoundingSuppression::Bias_Type;
const Bias LOW = TUVIKSoundingSuppression::LOW_Z_BIAS;
const Bias HIGH = TUVIKSoundingSuppression::HIGH_Z_BIAS;

// An aggregate, so that the case tables can list a sounding as x, y, z, id, group.
struct Sounding {
    double x, y, z;
    std::int64_t id;
    unsigned long group;
};

// Adds in list order, which the case with a bias of neither kind relies on: there the first
// sounding listed wins.
void addAll(MemorySoundingSource &source, const std::vector<Sounding> &soundings)
{
    for (const Sounding &s : soundings)
        source.add(s.x, s.y, s.z, s.id, s.group);
}

// Runs the radius mode (ground radii in metres) on one partition.
Ids runRadius(const std::vector<Sounding> &soundings, const TUVIKArray<TUVIKArray<double>> &table, Bias bias)
{
    MemorySoundingSource source(metresWithScaler());
    addAll(source, soundings);
    TUVIKSoundingSuppression suppression(source, bias, 100, nullptr);
    // The checks here are EXPECT because ASSERT macros need a function returning void. A failed
    // setup is therefore reported and the run goes on.
    EXPECT_EQ(suppression.setRadiusMode(table, 1.0, true), 0);
    EXPECT_EQ(suppression.process(), 0);
    // With a single partition, the results of the cases depend on the competition alone and not on
    // partition edges.
    EXPECT_EQ(suppression.getNumPartitions(), 1u);
    return keptIds(suppression);
}

// Corners of a 60.2 by 30 m extent that a budget of 0 and a buffer of 40 m
// cut into two partitions along x, at EDGE. The corner soundings lie far from
// everything else and are always kept. The odd values make the two fragments'
// scalers round a sounding on the edge differently.
const double EDGE = (60.3 - 0.1) * 0.5 + 0.1;

// The corners span x from 0.1 to 60.3, which puts EDGE at 30.2. Soundings added by a test should
// stay inside this extent, or the edge moves, and more than 10 m from both corners, or 901 and 902
// may drop out of the expected lists.
void addCorners(MemorySoundingSource &source)
{
    source.add(0.1, 0, 50, 901);
    source.add(60.3, 30, 50, 902);
}

// Radius 10 m for every z: a buffer of 40 m.
TUVIKArray<TUVIKArray<double>> tenMetres() { return radiusTable({{-1000, 1000, 10}}); }

// Labels of 20 m by 15 m a digit at 1 : 10 000 in metres.
struct OverplotSetting {
    TUVIKDefaultSymbolSet symbols;
    TUVIKSoundingRounding rounding;
    TUVIKSoundingAttributes attributes;
    // Height first, then width of a digit: 2 mm and 1.5 mm on paper at 1 : 10 000 are 20 m and 15
    // m on the ground.
    TUVIKFont2 font{2.0, 1.5};

    // Tests call this on a temporary, so the symbols, rounding, attributes and font are destroyed
    // before process() runs. The tests thus depend on the mode not needing these objects after it
    // has been set.
    long apply(TUVIKSoundingSuppression &suppression) const
    {
        return suppression.setOverplotMode(10000.0, symbols, rounding, attributes, font);
    }
};

} // namespace

// Soundings compete by group, then by z, y and x in the direction of the bias. One that is kept
// suppresses later ones up to and including the radius of its own depth band.
TEST(TUVIKSoundingSuppressionProcess, RadiusCompetitionCases)
{
    // The cases with this table place two soundings 5 m apart, between the radii 3 and 7. Whether
    // the second survives therefore tells which row the first one took.
    const auto rows = radiusTable({{0, 10, 3}, {10, 20, 7}});
    // Both cases with this table have depths in the first row, so the winner's radius is 0: a
    // sounding at the same place is at distance 0 and goes, one 0.5 m away stays.
    const auto zeroRow = radiusTable({{0, 10, 0}, {10, 20, 5}});
    const auto five = radiusTable({{0, 100, 5}});
    const struct {
        const char *what;
        std::vector<Sounding> soundings;
        TUVIKArray<TUVIKArray<double>> table;
        Bias bias;
        Ids kept;
    } cases[] = {
        {"same place, radius 0", {{0, 0, 1, 1, 0}, {0, 0, 2, 2, 0}}, zeroRow, LOW, {1}},
        {"zero radius suppresses no neighbour", {{0, 0, 1, 1, 0}, {0.5, 0, 2, 2, 0}}, zeroRow, LOW, {1, 2}},
        {"exactly at the radius", {{0, 0, 1, 1, 0}, {5, 0, 2, 2, 0}}, five, LOW, {1}},
        {"diagonal at the radius", {{0, 0, 1, 1, 0}, {3, 4, 2, 2, 0}}, five, LOW, {1}},
        {"just beyond the radius", {{0, 0, 1, 1, 0}, {5.01, 0, 2, 2, 0}}, five, LOW, {1, 2}},
        // The kept sounding's radius counts: z 10 takes row 2 (7 m), z 5 row 1 (3 m).
        {"z from is inclusive", {{0, 0, 10, 1, 0}, {5, 0, 11, 2, 0}}, rows, LOW, {1}},
        {"z to is exclusive", {{0, 0, 5, 1, 0}, {5, 0, 11, 2, 0}}, rows, LOW, {1, 2}},
        {"z above every row takes the last", {{0, 0, 25, 1, 0}, {5, 0, 26, 2, 0}}, rows, LOW, {1}},
        {"z below every row takes the last", {{0, 0, -1, 1, 0}, {5, 0, 0, 2, 0}}, rows, LOW, {1}},
        {"candidate's own radius does not count", {{0, 0, 5, 1, 0}, {5, 0, 15, 2, 0}}, rows, LOW, {1, 2}},
        {"low bias keeps the smaller z", {{0, 0, 3.2, 1, 0}, {1, 0, 3.1, 2, 0}}, five, LOW, {2}},
        {"high bias keeps the larger z", {{0, 0, 3.2, 1, 0}, {1, 0, 3.1, 2, 0}}, five, HIGH, {1}},
        {"another bias keeps the source order", {{0, 0, 3.2, 1, 0}, {1, 0, 3.1, 2, 0}}, five, Bias(7), {1}},
        {"equal z: low bias takes the smaller y", {{0, 1, 3, 1, 0}, {0, 0, 3, 2, 0}}, five, LOW, {2}},
        {"equal z: high bias takes the larger y", {{0, 1, 3, 1, 0}, {0, 0, 3, 2, 0}}, five, HIGH, {1}},
        {"equal z and y: low bias takes the smaller x", {{1, 0, 3, 1, 0}, {0, 0, 3, 2, 0}}, five, LOW, {2}},
        {"equal z and y: high bias takes the larger x", {{1, 0, 3, 1, 0}, {0, 0, 3, 2, 0}}, five, HIGH, {1}},
        {"an earlier group wins whatever its z", {{0, 0, 5, 1, 0}, {1, 0, 1, 2, 1}}, five, LOW, {1}},
        {"full 64-bit identifiers",
         {{0, 0, 1, std::numeric_limits<std::int64_t>::min(), 0}, {50, 0, 1, -2, 0}, {90, 0, 1, INT64_MAX, 0}},
         five,
         LOW,
         {std::numeric_limits<std::int64_t>::min(), -2, INT64_MAX}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Sounding> soundings = c.soundings;
        EXPECT_EQ(runRadius(soundings, c.table, c.bias), c.kept);
    }
}

// Soundings beyond the core compete but are not reported. With z 1 at x = 35 and z 2 at x = 28,
// the first suppresses the second, 7 m away, and the result is empty; with the depths exchanged,
// the one at 28 wins and is reported.
TEST(TUVIKSoundingSuppressionProcess, CoreEdgeToleranceAndBufferBand)
{
    // One partition held to [0, 30] by the extent the source reports; the
    // buffer band reaches 40 m beyond it.
    const struct {
        const char *what;
        std::vector<Sounding> soundings;
        Ids kept;
    } cases[] = {
        {"on the core edge", {{30, 15, 1, 1, 0}}, {1}},
        {"outside by less than the tolerance", {{30 + 1e-8, 15, 1, 1, 0}}, {1}},
        {"in the buffer band", {{30.01, 15, 1, 1, 0}}, {}},
        {"a band sounding suppresses a core one", {{35, 15, 1, 1, 0}, {28, 15, 2, 2, 0}}, {}},
        {"a core winner suppresses a band one", {{35, 15, 2, 1, 0}, {28, 15, 1, 2, 0}}, {2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        MemorySoundingSource source(metresWithScaler());
        addAll(source, c.soundings);
        // The extent must be fixed by hand: taken from the soundings, it would grow to include
        // those past x = 30 and none would lie in the band.
        source.useExtentOverride = true;
        source.extentOverride = TUVIKnBox<double, 2>(0, 0, 30, 30);
        TUVIKSoundingSuppression suppression(source, LOW, 100, nullptr);
        ASSERT_EQ(suppression.setRadiusMode(tenMetres(), 1.0, true), 0);
        ASSERT_EQ(suppression.process(), 0);
        EXPECT_EQ(keptIds(suppression), c.kept);
    }
}

// A sounding on the shared edge is seen by both partitions and must be reported by exactly one. In
// the band case the edge is at 30.2: the sounding at 35 suppresses the one at 28 inside the first
// partition, but it belongs to the second, which reports it.
TEST(TUVIKSoundingSuppressionProcess, NeighbouringPartitionsShareTheirEdge)
{
    const struct {
        const char *what;
        std::vector<Sounding> soundings;
        TUVIKArray<TUVIKArray<double>> table;
        Ids kept;
    } cases[] = {
        {"edge sounding reported once", {{EDGE, 15.37, 1, 1, 0}}, tenMetres(), {1, 901, 902}},
        {"edge sounding of radius 0 reported once",
         {{EDGE, 15.37, 1, 1, 0}},
         radiusTable({{0, 10, 0}, {10, 1000, 10}}),
         {1, 901, 902}},
        // Kept in the first partition's band, the winner is reported from the second.
        {"band winner reported by its own partition",
         {{35, 15, 1, 1, 0}, {28, 15, 2, 2, 0}},
         tenMetres(),
         {1, 901, 902}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        MemorySoundingSource source(metresWithScaler());
        addCorners(source);
        addAll(source, c.soundings);
        TUVIKSoundingSuppression suppression(source, LOW, 0, nullptr);
        ASSERT_EQ(suppression.setRadiusMode(c.table, 1.0, true), 0);
        ASSERT_EQ(suppression.process(), 0);
        // Guards the setup: with one partition there would be no shared edge and the cases would
        // pass without testing it.
        EXPECT_EQ(suppression.getNumPartitions(), 2u);
        EXPECT_EQ(keptIds(suppression), c.kept);
    }
}

// A one-digit label at x = 0 reaches from -7.5 to 7.5. At x = 15 the next begins at 7.5 and
// touches, which counts as overlap; at 15.01 a gap of 1 cm remains. The three digits of 123 are 45
// m wide, so at x = 30 they also begin at 7.5. The label at (23, -20) begins at x = 15.5, clear of
// the integer part of 5.5, so only the subscript can meet it.
TEST(TUVIKSoundingSuppressionProcess, OverplotLabels)
{
    // Integer parts are 15 m wide a digit and 20 m high, centred on the sounding.
    const struct {
        const char *what;
        std::vector<Sounding> soundings;
        Ids kept;
    } cases[] = {
        {"labels that only touch", {{0, 0, 5, 1, 0}, {15, 0, 6, 2, 0}}, {1}},
        {"labels just apart", {{0, 0, 5, 1, 0}, {15.01, 0, 6, 2, 0}}, {1, 2}},
        {"two footprints reported once", {{0, 0, 5.5, 1, 0}}, {1}},
        {"the subscript overplots", {{0, 0, 5.5, 1, 0}, {23, -20, 6, 2, 0}}, {1}},
        {"a wider label touching", {{0, 0, 5, 1, 0}, {30, 0, 123, 2, 0}}, {1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        MemorySoundingSource source(metresWithScaler());
        addAll(source, c.soundings);
        TUVIKSoundingSuppression suppression(source, LOW, 100, nullptr);
        ASSERT_EQ(OverplotSetting().apply(suppression), 0);
        ASSERT_EQ(suppression.process(), 0);
        std::vector<TUVIKSoundingSource::SoundingStruct> kept;
        // The list is read here and again through keptIds, so reading must not use it up. The
        // count shows that a sounding with two footprints gives one entry.
        suppression.getAllSoundings(kept);
        EXPECT_EQ(keptIds(suppression), c.kept);
        EXPECT_EQ(kept.size(), c.kept.size());
    }
}

TEST(TUVIKSoundingSuppressionProcess, ProgressSteppedThreeTimesPerGroupAndPartition)
{
    // Mode 0 switches suppression off, 1 keeps the radius mode set below, and 2 replaces it with
    // overplot.
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(mode);
        MemorySoundingSource source(metresWithScaler());
        addCorners(source);
        source.numGroups = 3; // group 2 delivers nothing; group 1 only in the second partition
        source.add(45, 15, 1, 1, 1);
        tqtest::CountingProgress progress;
        TUVIKSoundingSuppression suppression(source, LOW, 0, &progress);
        ASSERT_EQ(suppression.setRadiusMode(tenMetres(), 1.0, true), 0);
        if (mode == 0)
            suppression.setNoSuppressionMode();
        if (mode == 2) {
            ASSERT_EQ(OverplotSetting().apply(suppression), 0);
        }
        // The overplot buffer differs; the partitions follow it.
        ASSERT_EQ(suppression.process(), 0);
        const unsigned long partitions = suppression.getNumPartitions();
        ASSERT_GE(partitions, 1u);
        // A vector of one element, so the total must be announced exactly once. Three steps for 3
        // groups in 2 partitions would be 18.
        EXPECT_EQ(progress.announced, std::vector<unsigned long>{3 * 3 * partitions});
        // Without suppression the total is still announced, but no step is made.
        EXPECT_EQ(progress.steps, mode == 0 ? 0 : 3 * 3 * partitions);
    }
}

TEST(TUVIKSoundingSuppressionProcess, CancellationAtEveryStepKeepsWhatWasKept)
{
    // Shared by the reference run and the cancelled runs, so that their kept sets can be compared.
    const auto build = [](MemorySoundingSource &source) {
        addCorners(source);
        source.numGroups = 2;
        source.add(10, 10, 1, 1, 0);
        source.add(50, 20, 1, 2, 1);
    };
    MemorySoundingSource full(metresWithScaler());
    build(full);
    TUVIKSoundingSuppression reference(full, LOW, 0, nullptr);
    ASSERT_EQ(reference.setRadiusMode(tenMetres(), 1.0, true), 0);
    ASSERT_EQ(reference.process(), 0);
    const Ids all = keptIds(reference);
    // No two of the four lie within 10 m of each other, so a sounding absent from a cancelled run
    // is absent because of the cancellation and not through suppression.
    ASSERT_EQ(all, (Ids{1, 2, 901, 902}));

    // Three steps for each of 2 groups in each partition, which makes 12 with two partitions.
    const unsigned long total = 3 * 2 * reference.getNumPartitions();
    Ids previous;
    // Starts at 1 because 0 tells the progress object not to cancel.
    for (unsigned long cancelAt = 1; cancelAt <= total; ++cancelAt) {
        SCOPED_TRACE(cancelAt);
        MemorySoundingSource source(metresWithScaler());
        build(source);
        tqtest::CountingProgress progress;
        progress.cancelAt = cancelAt;
        TUVIKSoundingSuppression suppression(source, LOW, 0, &progress);
        ASSERT_EQ(suppression.setRadiusMode(tenMetres(), 1.0, true), 0);
        // Refusing the very last step also counts as cancelled, although no further step would
        // follow.
        EXPECT_EQ(suppression.process(), TUVIKSuppressionStatus::CANCELLED);
        EXPECT_EQ(progress.steps, cancelAt); // nothing runs after the refusing step
        const Ids kept = keptIds(suppression);
        // std::includes needs sorted ranges, which keptIds provides.
        EXPECT_TRUE(std::includes(all.begin(), all.end(), kept.begin(), kept.end()));
        // Cancelling one step later may add soundings but must not lose one that an earlier
        // cancellation had already kept.
        EXPECT_TRUE(std::includes(kept.begin(), kept.end(), previous.begin(), previous.end()));
        previous = kept;
    }
}

namespace {

// Fails the n-th getSoundings call with a status of its own.
class FailingFetchSource : public MemorySoundingSource {
public:
    FailingFetchSource() : MemorySoundingSource(metresWithScaler()) {}
    // Passes the call on to the memory source first and then replaces the status, so a failing
    // call may still have filled the set. The caller has to go by the status, not by the content.
    long getSoundings(unsigned long &group, const TUVIKnBox<double, 2> &box,
                      TUVIKSuppressedSoundings::SoundingSet &set) const override
    {
        const long status = MemorySoundingSource::getSoundings(group, box, set);
        // The count is raised before the comparison, so the first call is number 1 and a failAt of
        // 0 matches no call.
        return ++calls == failAt ? 4242 : status;
    }
    std::size_t failAt = 0;
    // Mutable because getSoundings is const and still has to count its calls.
    mutable std::size_t calls = 0;
};

} // namespace

// The expected lists fix the order of fetches: both groups of the first partition, then both of
// the second. A failure in fetch 3 thus leaves 901 from group 0 and 1 from group 1 of the first
// partition, and 902 is added once fetch 3 succeeds. Sounding 2 would come with fetch 4, so it
// appears in no list.
TEST(TUVIKSoundingSuppressionProcess, SourceFailuresEndTheRunAndKeepWhatWasKept)
{
    const struct {
        std::size_t failAt;
        Ids kept;
    } cases[] = {{1, {}}, {2, {901}}, {3, {1, 901}}, {4, {1, 901, 902}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.failAt);
        FailingFetchSource source;
        addCorners(source);
        source.numGroups = 2;
        source.add(10, 10, 1, 1, 1);
        source.add(50, 20, 1, 2, 1);
        source.failAt = c.failAt;
        TUVIKSoundingSuppression suppression(source, LOW, 0, nullptr);
        ASSERT_EQ(suppression.setRadiusMode(tenMetres(), 1.0, true), 0);
        // The status of the source comes back unchanged, not translated into one of the
        // suppression's own.
        EXPECT_EQ(suppression.process(), 4242);
        EXPECT_EQ(keptIds(suppression), c.kept);
    }
}

// An infinite position already spoils the extent and is reported as such, while a bad depth leaves
// the extent in x and y finite and is reported for the sounding itself.
TEST(TUVIKSoundingSuppressionProcess, UnusableValuesFromTheSourceAreReported)
{
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char *what;
        Sounding bad;
        long status;
    } cases[] = {
        {"NaN depth", {5, 5, nan, 3, 0}, TUVIKPartitionStatus::SOUNDING_OUT_OF_RANGE},
        {"infinite depth", {5, 5, inf, 3, 0}, TUVIKPartitionStatus::SOUNDING_OUT_OF_RANGE},
        {"depth beyond the 32-bit grid", {5, 5, 1e6, 3, 0}, TUVIKPartitionStatus::SOUNDING_OUT_OF_RANGE},
        {"infinite position", {5, -inf, 1, 3, 0}, TUVIKPartitionStatus::EXTENT_NOT_FINITE},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        MemorySoundingSource source(metresWithScaler());
        // These two give a finite extent from 0 to 10 that contains (5, 5), so in the depth cases
        // the depth is the only unusable value.
        source.add(0, 0, 1, 1);
        source.add(10, 10, 1, 2);
        source.add(c.bad.x, c.bad.y, c.bad.z, c.bad.id);
        TUVIKSoundingSuppression suppression(source, LOW, 100, nullptr);
        ASSERT_EQ(suppression.setRadiusMode(radiusTable({{0, 100, 1}}), 1.0, true), 0);
        EXPECT_EQ(suppression.process(), c.status);
    }

    MemorySoundingSource source(metresWithScaler());
    source.add(0, 0, 1, 1);
    source.useExtentOverride = true;
    // Here the sounding is usable and the NaN comes from the reported extent alone; the status
    // must be the same as for an infinite position.
    source.extentOverride = TUVIKnBox<double, 2>(nan, 0, 10, 10);
    TUVIKSoundingSuppression suppression(source, LOW, 100, nullptr);
    ASSERT_EQ(suppression.setRadiusMode(radiusTable({{0, 100, 1}}), 1.0, true), 0);
    EXPECT_EQ(suppression.process(), TUVIKPartitionStatus::EXTENT_NOT_FINITE);
}

TEST(TUVIKSoundingSuppressionProcess, OuterBoxWithoutWidthOrHeight)
{
    // With radii of 0 the buffer is 0: soundings on one line, or all at one
    // place, give an outer box of no width.
    const auto zero = radiusTable({{0, 10, 0}, {10, 20, 0}});
    const struct {
        const char *what;
        std::vector<Sounding> soundings;
        Ids kept;
    } cases[] = {
        {"one vertical line", {{100, 0, 1, 1, 0}, {100, 25, 2, 2, 0}, {100, 50, 3, 3, 0}}, {1, 2, 3}},
        {"one horizontal line", {{0, 7, 1, 1, 0}, {25, 7, 2, 2, 0}}, {1, 2}},
        {"one place", {{100, 7, 2, 1, 0}, {100, 7, 1, 2, 0}}, {2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        MemorySoundingSource source(metresWithScaler());
        addAll(source, c.soundings);
        TUVIKSoundingSuppression suppression(source, LOW, 100, nullptr);
        ASSERT_EQ(suppression.setRadiusMode(zero, 1.0, true), 0);
        // The box has no width only while the buffer is 0; a buffer would widen it and the cases
        // would no longer test this.
        ASSERT_EQ(suppression.getBufferSize(), 0.0);
        ASSERT_EQ(suppression.process(), 0);
        EXPECT_EQ(keptIds(suppression), c.kept);
        std::vector<TUVIKSoundingSource::SoundingStruct> kept;
        suppression.getAllSoundings(kept);
        for (const auto &sounding : kept) {
            // Identifiers in these cases run from 1 in list order, so id - 1 is the index of the
            // sounding as given. New cases must keep to this.
            const Sounding &given = c.soundings[static_cast<std::size_t>(sounding.id - 1)];
            // Positions return through scaled integers and match only to the resolution, which is
            // looser for z. A box without width must not turn them into NaN or shift them.
            EXPECT_NEAR(sounding.position.x, given.x, 1e-6);
            EXPECT_NEAR(sounding.position.y, given.y, 1e-6);
            EXPECT_NEAR(sounding.position.z, given.z, 1e-4);
        }
    }
}

// One suppression object runs twice on the same source. Both modes keep the same three soundings,
// so whatever the order of modes, a remainder of the first run would show in the second.
TEST(TUVIKSoundingSuppressionProcess, SecondRunsAndModeChangesReportEachSoundingOnce)
{
    // Soundings 1 to 3 have labels with a decimal subscript (two footprints).
    const auto fill = [](MemorySoundingSource &source) {
        source.add(0, 0, 5.5, 1);
        source.add(100, 0, 6.5, 2);
        source.add(0, 100, 7.5, 3);
        source.add(3, 3, 8, 4);
    };
    const int orders[][2] = {{1, 1}, {2, 2}, {2, 1}, {1, 2}}; // 1 radius, 2 overplot
    for (const auto &order : orders) {
        SCOPED_TRACE(testing::Message() << order[0] << " then " << order[1]);
        MemorySoundingSource source(metresWithScaler());
        fill(source);
        TUVIKSoundingSuppression suppression(source, LOW, 100, nullptr);
        for (int run = 0; run < 2; ++run) {
            // The mode is set again before each run, even when it does not change.
            const long status = order[run] == 1 ? suppression.setRadiusMode(tenMetres(), 1.0, true)
                                                : OverplotSetting().apply(suppression);
            ASSERT_EQ(status, 0);
            ASSERT_EQ(suppression.process(), 0);
            // keptIds sorts but does not remove duplicates, so a sounding carried over from the
            // first run would appear twice and fail the comparison.
            EXPECT_EQ(keptIds(suppression), (Ids{1, 2, 3})); // 4 lies within 10 m and on the label of 1
        }
    }
}
