// The validator in the overplot mode: label footprints decide legibility
// and reach, as they decide what the suppression keeps.

#include "ValidationFixtures.h"
#include "suppression/LabelFootprints.h"

#include <tqtools3d/validation/TUVIKValidationStatus.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace TQTIN_3_12_0;
using tqtest::ValidationFixture;
using Point = ValidationFixture::Point;
using Report = TUVIKValidationReport;
using Bias = TUVIKSoundingSuppression::Bias_Type;
using Sounding = TUVIKSoundingSource::SoundingStruct;

namespace {

constexpr Bias BIASES[] = {TUVIKSoundingSuppression::LOW_Z_BIAS, TUVIKSoundingSuppression::HIGH_Z_BIAS};

// Labels 2.3 m high with digits 1.3 m wide at 1 : 1000, centred on the
// sounding: "40" spans x -1.3 to 1.3, y -1.15 to 1.15. Below 31 one decimal
// hangs to the lower right: the "5" of "12.5" spans x 1.3 to 2.275, y -2.0125
// to -0.2875. Positions match to 1 cm, the tolerance of an overlap.
long setLabels(TUVIKSelectionValidator &validator, const tqtest::Labels &labels)
{
    // The scale is not passed here because the validator took it in its constructor; the
    // suppression's own setOverplotMode takes it as an argument.
    return validator.setOverplotMode(labels.symbols, labels.rounding, labels.attributes, labels.font);
}

// Lets one table of cases serve both biases: the points are negated for the high bias, so the same
// sounding of a pair competes first and the expected indices stay as they are.
std::vector<Point> withBias(const std::vector<Point> &points, Bias bias)
{
    return bias == TUVIKSoundingSuppression::HIGH_Z_BIAS ? tqtest::negated(points) : points;
}

struct ConflictCase {
    const char *name;
    std::vector<Point> kept;
    // Pairs of indices into `kept`, in the order in which the report must list them.
    std::vector<Report::Conflict> conflicts; ///< first the one that competes first
};

const std::vector<ConflictCase> CONFLICT_CASES = {
    {"integer parts overlap", {{0, 0, 40}, {2.4, 0, 45}}, {{0, 1}}},
    {"the deeper one given first", {{0, 0, 45}, {2.4, 0, 40}}, {{1, 0}}},
    {"integer parts just apart", {{0, 0, 40}, {2.8, 0, 45}}, {}},
    {"overlap within the position tolerance", {{0, 0, 40}, {2.595, 0, 45}}, {}},
    {"a decimal overlaps", {{0, 0, 12.5}, {3.0, -1.5, 40}}, {{0, 1}}},
    {"no decimal, apart", {{0, 0, 40}, {3.0, -1.5, 45}}, {}},
    {"three in a row", {{0, 0, 40}, {2.4, 0, 41}, {4.8, 0, 42}}, {{0, 1}, {1, 2}}},
};

// Validates kept soundings with nothing dropped, so that only the labels of the kept ones matter,
// and compares the conflicts pair by pair, including which sounding of a pair competes first.
TEST(OverplotValidation, LegibilityConflictsAreOverlappingLabels)
{
    const tqtest::Labels labels;
    for (const ConflictCase &c : CONFLICT_CASES)
        for (const Bias bias : BIASES) {
            SCOPED_TRACE(std::string(c.name) + (bias == TUVIKSoundingSuppression::HIGH_Z_BIAS ? ", high" : ", low"));
            ValidationFixture fixture(withBias(c.kept, bias), {});
            TUVIKSelectionValidator validator(fixture.source, bias, labels.scale);
            // Must come before validate: a validator on which no labels were set is in the mode
            // SUPPRESS_NONE.
            ASSERT_EQ(setLabels(validator, labels), 0);
            EXPECT_EQ(validator.getMode(), TUVIKSoundingSuppression::SUPPRESS_OVERPLOT);
            Report report;
            ASSERT_EQ(validator.validate(fixture.kept, report), 0);
            // No radii were set; in this mode the labels alone give the reach.
            EXPECT_TRUE(report.reachTested);
            EXPECT_EQ(report.mode, TUVIKSoundingSuppression::SUPPRESS_OVERPLOT);
            // Stops the case here on a mismatch, as the loop below indexes both lists.
            ASSERT_EQ(report.legibilityConflicts.size(), c.conflicts.size());
            for (std::size_t i = 0; i < c.conflicts.size(); ++i) {
                EXPECT_EQ(report.legibilityConflicts[i].first, c.conflicts[i].first);
                EXPECT_EQ(report.legibilityConflicts[i].second, c.conflicts[i].second);
            }
        }
}

// A dropped sounding no kept label meets is uncovered; one that meets only deeper kept labels is
// an inversion. The two exclude each other, and both are false when a kept label no deeper meets
// it.
struct ReachCase {
    const char *name;
    Point dropped;
    bool uncovered;
    bool inversion;
};

// Kept "40" at (0, 0) and "45" at (20, 0), far apart.
const std::vector<Point> TWO_KEPT = {{0, 0, 40}, {20, 0, 45}};
// The "12.5" at (-3.0, 1.5) has its integer part end at x -1.7, 0.4 m short of the kept "40", but
// its decimal runs on to -0.725 and overlaps it. The 39 at the same place has no decimal and so
// meets nothing. The 42 and the 35 both overlap the "40" by 0.2 m, one deeper and one shoaler than
// it.
const std::vector<ReachCase> REACH_CASES = {
    {"overlaps a shoaler kept label", {2.4, 0, 42}, false, false},
    {"overlaps a deeper kept label only", {-2.4, 0, 35}, false, true},
    {"its decimal overlaps a deeper kept label only", {-3.0, 1.5, 12.5}, false, true},
    {"no decimal, overlaps none", {-3.0, 1.5, 39}, true, false},
    {"just apart from every kept label", {2.8, 0, 41}, true, false},
    {"far from every kept label", {0, 10, 50}, true, false},
};

// Validates one dropped sounding at a time against the same two kept labels, so each count is 0 or
// 1 and belongs to that sounding.
TEST(OverplotValidation, ReachIsWhereAKeptLabelWouldHaveSuppressed)
{
    const tqtest::Labels labels;
    for (const ReachCase &c : REACH_CASES)
        for (const Bias bias : BIASES) {
            SCOPED_TRACE(std::string(c.name) + (bias == TUVIKSoundingSuppression::HIGH_Z_BIAS ? ", high" : ", low"));
            ValidationFixture fixture(withBias(TWO_KEPT, bias), withBias({c.dropped}, bias));
            TUVIKSelectionValidator validator(fixture.source, bias, labels.scale);
            ASSERT_EQ(setLabels(validator, labels), 0);
            Report report;
            ASSERT_EQ(validator.validate(fixture.kept, report), 0);
            // Two kept soundings span no triangle, which leaves the outcome to the reach tests.
            EXPECT_EQ(report.numFailures[Report::TRIANGLE_FAILURE] + report.numFailures[Report::EDGE_FAILURE], 0u);
            EXPECT_EQ(report.numFailures[Report::UNCOVERED], c.uncovered ? 1u : 0u);
            EXPECT_EQ(report.numFailures[Report::SHOAL_INVERSION], c.inversion ? 1u : 0u);
            // An inversion must name the kept sounding 0, the "40", as the label it overlaps;
            // `kept` is read for inversions only.
            for (const Report::Failure &f : report.failures)
                EXPECT_TRUE(f.type != Report::SHOAL_INVERSION || f.kept[0] == 0u);
            EXPECT_TRUE(report.legibilityConflicts.empty());
        }
}

// Takes the suppression's own result as the kept soundings and checks that the validator measures
// labels the same way, then that it notices a sounding too many, and last that a repair mends the
// remaining failures. Depths from 0 to 45 lie on both sides of 31, so labels with and without a
// decimal take part.
TEST(OverplotValidation, FreshSelectionInOnePartitionPassesTheReachTests)
{
    const tqtest::Labels labels;
    for (unsigned int seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> coordinate(0.0, 120.0), depth(0.0, 45.0);
        tqtest::MemorySoundingSource source(tqtest::metresWithScaler());
        for (std::int64_t id = 0; id < 1500; ++id)
            source.add(coordinate(random), coordinate(random), depth(random), id);
        TUVIKSoundingSuppression suppression(source, TUVIKSoundingSuppression::LOW_Z_BIAS, 100, nullptr);
        ASSERT_EQ(
            suppression.setOverplotMode(labels.scale, labels.symbols, labels.rounding, labels.attributes, labels.font),
            0);
        ASSERT_EQ(suppression.process(), 0);
        // The reach expectations below are made for a run in one partition, so this is a
        // precondition of the test.
        ASSERT_EQ(suppression.getNumPartitions(), 1u);
        std::vector<Sounding> kept;
        suppression.getAllSoundings(kept);

        TUVIKSelectionValidator validator(source, TUVIKSoundingSuppression::LOW_Z_BIAS, labels.scale);
        ASSERT_EQ(setLabels(validator, labels), 0);
        Report report;
        ASSERT_EQ(validator.validate(kept, report), 0);
        EXPECT_EQ(report.numUnmatchedKept, 0u);
        EXPECT_TRUE(report.legibilityConflicts.empty());
        // Every dropped sounding yielded to a kept label no deeper that its own meets.
        EXPECT_EQ(report.numFailures[Report::UNCOVERED], 0u);
        EXPECT_EQ(report.numFailures[Report::SHOAL_INVERSION], 0u);
        // Labels say nothing about the surface between kept soundings, so these failures remain
        // and give the repair below something to add.
        EXPECT_GT(report.numFailures[Report::TRIANGLE_FAILURE] + report.numFailures[Report::EDGE_FAILURE], 0u);

        // A dropped sounding kept as well conflicts with the label that suppressed it.
        std::vector<bool> isKept(source.soundings.size(), false);
        // Ids were given as 0 to 1499 in the order of adding, so an id also serves as the index
        // into source.soundings.
        for (const Sounding &k : kept)
            isKept[static_cast<std::size_t>(k.id)] = true;
        // Ten dropped soundings a seed are enough; each one costs a full validation.
        for (std::size_t id = 0, tried = 0; id < isKept.size() && tried < 10; ++id) {
            if (isKept[id])
                continue;
            ++tried;
            std::vector<Sounding> more = kept;
            // Appended last, so its index in the conflicts is kept.size().
            more.push_back(source.soundings[id]);
            ASSERT_EQ(validator.validate(more, report), 0);
            bool suppressed = false;
            // The kept soundings have no conflict among themselves, so each one reported must
            // involve the newcomer. At least one must name it second, behind the kept label that
            // competes first.
            for (const Report::Conflict &conflict : report.legibilityConflicts) {
                EXPECT_TRUE(conflict.first == kept.size() || conflict.second == kept.size());
                suppressed = suppressed || conflict.second == kept.size();
            }
            EXPECT_TRUE(suppressed) << "sounding " << id;
        }

        for (const bool thin : {false, true}) {
            TUVIKRepairReport repaired;
            ASSERT_EQ(validator.repair(kept, thin, repaired), 0);
            EXPECT_TRUE(repaired.validation.passes());
            EXPECT_GT(repaired.added.size(), 0u);
            // The repair's own verdict is checked by a fresh validation. Conflicts are compared,
            // not required to be none: an added sounding is one a kept label had suppressed, so
            // its label can overlap that one.
            ASSERT_EQ(validator.validate(repaired.soundings, report), 0);
            EXPECT_TRUE(report.passes());
            EXPECT_EQ(report.legibilityConflicts.size(), repaired.validation.legibilityConflicts.size());
        }
    }
}

// A symbol set whose digit 7 has no usable width.
class BrokenSymbols : public TUVIKPP_3_12_0::TUVIKSymbolSet {
public:
    TUVIKPP_3_12_0::TUVIKType<TUVIKPP_3_12_0::TUVIKSymbolSet> copy() const override
    {
        // A copy has to be of this type too, or it would lose the unusable digit.
        return TUVIKPP_3_12_0::TUVIKType<TUVIKPP_3_12_0::TUVIKSymbolSet>(new BrokenSymbols);
    }
    double getDigitWidth(unsigned int digit) const override
    {
        // NaN compares false with every number, so a plain test for a width of zero or less would
        // let it through.
        return digit == 7 ? std::numeric_limits<double>::quiet_NaN() : 1.0;
    }
};

// Labels are refused at two points: bad sizes when they are set, and sizes or values that only
// turn out unusable on measuring, during validate.
TEST(OverplotValidation, RefusesLabelsItCannotMeasure)
{
    const tqtest::Labels labels;
    ValidationFixture fixture(TWO_KEPT, {});
    TUVIKSelectionValidator validator(fixture.source, TUVIKSoundingSuppression::LOW_Z_BIAS, labels.scale);
    const TUVIKPP_3_12_0::TUVIKFont2 badFont(-1.0, 1.0);
    const TUVIKPP_3_12_0::TUVIKSoundingAttributes badAttributes(-1.0, 0.75, 0.5);
    // Each of the three calls has one bad argument among good ones, so the refusal can only come
    // from that one.
    EXPECT_EQ(validator.setOverplotMode(labels.symbols, labels.rounding, labels.attributes, badFont),
              TUVIKValidationStatus::BAD_LABELS);
    EXPECT_EQ(validator.setOverplotMode(labels.symbols, labels.rounding, badAttributes, labels.font),
              TUVIKValidationStatus::BAD_LABELS);
    EXPECT_EQ(validator.setOverplotMode(BrokenSymbols(), labels.rounding, labels.attributes, labels.font),
              TUVIKValidationStatus::BAD_LABELS);
    // A refused call leaves the mode as it was.
    EXPECT_EQ(validator.getMode(), TUVIKSoundingSuppression::SUPPRESS_NONE);

    // Labels too large for user units, and a kept value with more integer
    // digits than a label shows.
    const TUVIKPP_3_12_0::TUVIKFont2 hugeFont(1e308, 1e308);
    // The font's sizes are finite and positive, so setting it succeeds and the error comes from
    // validate.
    ASSERT_EQ(validator.setOverplotMode(labels.symbols, labels.rounding, labels.attributes, hugeFont), 0);
    Report report;
    EXPECT_EQ(validator.validate(fixture.kept, report), TUVIKValidationStatus::LABEL_NOT_MEASURED);
    // Usable labels replace the huge ones, so the next error can only come from the added value,
    // 2e9 with its ten integer digits.
    ASSERT_EQ(setLabels(validator, labels), 0);
    std::vector<Sounding> kept = fixture.kept;
    kept.push_back({{5, 5, 2e9}, 7});
    EXPECT_EQ(validator.validate(kept, report), TUVIKValidationStatus::LABEL_NOT_MEASURED);
    // A failed validation does not spoil the validator: without the long value it succeeds again.
    EXPECT_EQ(validator.validate(fixture.kept, report), 0);
}

} // namespace
