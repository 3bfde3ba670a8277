// Selection, validation and repair of the real surveys of the sample data
// folder (skipped when it is absent), at two scales, in one partition and
// under a budget that makes many: after repair no test fails.

#include "ValidationFixtures.h"

#include <tqtools3d/platform/display/TUVIKFont2.h>
#include <tqtools3d/platform/display/TUVIKSoundingAttributes.h>
#include <tqtools3d/platform/display/TUVIKSoundingRounding.h>
#include <tqtools3d/platform/display/TUVIKSymbolSet.h>
#include <tqtools3d/suppression/TUVIKSoundingSuppression.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace TQTIN_3_12_0;
using tqtest::SANITIZED;
using Sounding = TUVIKSoundingSource::SoundingStruct;
using Report = TUVIKValidationReport;

namespace {

// "x y z" lines separated by spaces or semicolons; a header line is skipped.
void readSurvey(const std::string &path, tqtest::MemorySoundingSource &source)
{
    // A path that cannot be opened adds nothing, since the first getline already fails. The tests
    // therefore check the file before they call this.
    std::ifstream in(path);
    std::string line;
    // Ids count the accepted lines only, from 0 in file order, because the increment runs only
    // when all three numbers were read.
    std::int64_t id = 0;
    while (std::getline(in, line)) {
        // Turning semicolons into spaces lets one stream extraction read both formats: "1;2;3"
        // becomes "1 2 3". Commas are left alone, so they would not work as separators.
        for (char &c : line)
            if (c == ';')
                c = ' ';
        // A header fails at its first word, and blank or short lines fail for want of a number, so
        // all are passed over without an error. Fields after the third are ignored.
        std::istringstream fields(line);
        double x, y, z;
        if (fields >> x >> y >> z)
            source.add(x, y, z, id++);
    }
}

// The file name is relative to TQTOOLS3D_DATA_DIR. The bias goes with the file because the two
// surveys have their shoal side at opposite ends of z; selection and validation must both be given
// it.
struct Survey {
    const char *file;
    TUVIKSoundingSuppression::Bias_Type bias; ///< the shoal side of z
};

// Legibility conflicts are counted from their own list and not from numFailures: a report can pass
// while some are left.
std::string print(const Report &r)
{
    std::ostringstream out;
    out << r.numKeptSoundings << " kept, triangle " << r.numFailures[Report::TRIANGLE_FAILURE] << ", edge "
        << r.numFailures[Report::EDGE_FAILURE] << ", uncovered " << r.numFailures[Report::UNCOVERED] << ", inversions "
        << r.numFailures[Report::SHOAL_INVERSION] << ", legibility conflicts " << r.legibilityConflicts.size();
    return out.str();
}

// The radius selection of `source` under a budget of `budgetMB`, and the
// number of partitions it made.
void selectByRadius(TUVIKSoundingSource &source, TUVIKSoundingSuppression::Bias_Type bias, unsigned int budgetMB,
                    const TUVIKPP_3_12_0::TUVIKArray<TUVIKPP_3_12_0::TUVIKArray<double>> &table, double scale,
                    std::vector<Sounding> &kept, std::size_t &partitions)
{
    // The mode has to be set before process(), and the soundings and the partition count are read
    // after it. A failing ASSERT returns from this helper only and leaves both outputs unfilled,
    // so callers wrap the call in ASSERT_NO_FATAL_FAILURE.
    TUVIKSoundingSuppression suppression(source, bias, budgetMB, nullptr);
    ASSERT_EQ(suppression.setRadiusMode(table, scale, false), 0);
    ASSERT_EQ(suppression.process(), 0);
    suppression.getAllSoundings(kept);
    partitions = suppression.getNumPartitions();
}

// Repairs `kept` without and with thinning: after either no test fails, and
// the figures are printed, named by `what`.
void expectRepairsPass(TUVIKSelectionValidator &validator, const std::vector<Sounding> &kept, const Report &before,
                       const std::string &what)
{
    // Both runs start from the same untouched `kept`, so the thinned result does not build on the
    // unthinned one.
    for (const bool thin : {false, true}) {
        TUVIKRepairReport repaired;
        ASSERT_EQ(validator.repair(kept, thin, repaired), 0);
        EXPECT_TRUE(repaired.validation.passes());
        EXPECT_TRUE(repaired.validation.shoalestKept);
        // The counts are printed and not asserted: how many soundings are added, dropped or left
        // in conflict depends on the survey, the scale and the partitions.
        std::cout << what << (thin ? ", thin" : "") << ": before " << print(before) << "; added "
                  << repaired.added.size() << ", dropped " << repaired.dropped.size() << ", after "
                  << print(repaired.validation) << "\n";
    }
}

// Runs two surveys at two scales under two budgets, eight selections in all. A sanitized build
// keeps only the second survey at 1 : 5000, under both budgets.
TEST(RealSurveyValidation, RepairLeavesNoFailureOnEitherSurvey)
{
    const Survey surveys[] = {{"sloehaven-10m.xyz", TUVIKSoundingSuppression::HIGH_Z_BIAS},
                              {"hdwest.csv", TUVIKSoundingSuppression::LOW_Z_BIAS}};
    // Depth bands: 2.5 mm on the shoal side of 10 m, 4 mm beyond, either way of z.
    const auto table = tqtest::radiusTable({{-1e9, -10, 4}, {-10, 10, 2.5}, {10, 1e9, 4}});
    for (const Survey &survey : surveys) {
        // Moves on to the next survey instead of skipping the test, so that a sanitized build
        // still has one to run.
        if (SANITIZED && survey.bias == TUVIKSoundingSuppression::HIGH_Z_BIAS)
            continue;
        const std::string path = std::string(TQTOOLS3D_DATA_DIR) + "/" + survey.file;
        // GTEST_SKIP returns from the whole test, so one absent file also leaves out the surveys
        // after it.
        if (!std::ifstream(path))
            GTEST_SKIP() << "no sample data at " << path;
        tqtest::MemorySoundingSource source(tqtest::metresWithScaler());
        readSurvey(path, source);
        // Guards against a file that opens but does not parse: with hardly any soundings the
        // expectations below would hold without testing anything.
        ASSERT_GT(source.soundings.size(), 1000u);
        // The table is in millimetres on the chart, so the scale sets the reach on the ground: 2.5
        // mm is 50 m at 1 : 20000 and 12.5 m at 1 : 5000.
        for (const double scale : {20000.0, 5000.0})
            for (const unsigned int budgetMB : {100u, 1u}) {
                if (SANITIZED && scale != 5000.0)
                    continue;
                std::vector<Sounding> kept;
                std::size_t partitions = 0;
                ASSERT_NO_FATAL_FAILURE(selectByRadius(source, survey.bias, budgetMB, table, scale, kept, partitions));
                // Set only after the selection, because the partition count it reports is not
                // known earlier.
                SCOPED_TRACE(testing::Message()
                             << survey.file << " at 1 : " << scale << ", " << partitions << " partitions");

                // The validator must get the bias, scale and table of the selection; with other
                // radii it would judge coverage and conflicts by a different rule.
                TUVIKSelectionValidator validator(source, survey.bias, scale);
                ASSERT_EQ(validator.setRadiusMode(table, false), 0);
                Report before;
                ASSERT_EQ(validator.validate(kept, before), 0);
                EXPECT_EQ(before.numUnmatchedKept, 0u);
                // Expected for any number of partitions, unlike in the overplot test, where only a
                // single partition promises it.
                EXPECT_EQ(before.legibilityConflicts.size(), 0u);
                // Asks for the partitions actually made, not for the budget. Triangle and edge
                // failures go unasserted even here, since selecting by radius does not look at the
                // triangulation; removing them is left to repair.
                if (partitions == 1) {
                    // In one partition every dropped sounding yields to a kept one no deeper.
                    EXPECT_EQ(before.numFailures[Report::UNCOVERED], 0u);
                    EXPECT_EQ(before.numFailures[Report::SHOAL_INVERSION], 0u);
                }
                std::ostringstream what;
                what << survey.file << " 1:" << scale << ", " << partitions << " partitions";
                expectRepairsPass(validator, kept, before, what.str());
            }
    }
}

TEST(RealSurveyValidation, DozensOfPartitionsRepairAndThinAsOne)
{
    // Each survey laid out side by side, so often that a budget of 1 MiB
    // makes dozens of partitions, whose edges leave soundings no kept one
    // covers. After repair every test passes, and after thinning the
    // many-partition selection is about as legible as the one-partition one.
    if (SANITIZED)
        GTEST_SKIP() << "the single surveys cover the sanitizers";
    // The side is squared: 2 gives 4 copies of the first survey and 3 gives 9 of the second.
    const struct {
        Survey survey;
        int side; ///< copies along each axis
    } layouts[] = {{{"sloehaven-10m.xyz", TUVIKSoundingSuppression::HIGH_Z_BIAS}, 2},
                   {{"hdwest.csv", TUVIKSoundingSuppression::LOW_Z_BIAS}, 3}};
    const auto table = tqtest::radiusTable({{-1e9, -10, 4}, {-10, 10, 2.5}, {10, 1e9, 4}});
    for (const auto &layout : layouts) {
        const std::string path = std::string(TQTOOLS3D_DATA_DIR) + "/" + layout.survey.file;
        if (!std::ifstream(path))
            GTEST_SKIP() << "no sample data at " << path;
        tqtest::MemorySoundingSource one(tqtest::metresWithScaler());
        readSurvey(path, one);
        TUVIKPP_3_12_0::TUVIKnBox<double, 2> extent;
        one.getExtent(extent);
        // The step is the survey's extent plus a gap of 1000 m, far beyond the largest radius in
        // use (4 mm at 1 : 20000 is 80 m), so no copy covers or conflicts with soundings of
        // another. A survey 3000 m wide would repeat every 4000 m.
        const double stepX = extent.getMax(0) - extent.getMin(0) + 1000.0;
        const double stepY = extent.getMax(1) - extent.getMin(1) + 1000.0;
        tqtest::MemorySoundingSource tiled(tqtest::metresWithScaler());
        // Numbered afresh across all copies, as the ids of `one` would repeat in each copy.
        std::int64_t id = 0;
        for (int i = 0; i < layout.side; ++i)
            for (int j = 0; j < layout.side; ++j)
                for (const Sounding &s : one.soundings)
                    tiled.add(s.position.x + i * stepX, s.position.y + j * stepY, s.position.z, id++);

        for (const double scale : {20000.0, 5000.0}) {
            // Indexed like `budgets`: 0 for the single partition, 1 for the many. Both are filled
            // before the comparison after the loop.
            std::size_t thinnedConflicts[2] = {0, 0};
            const unsigned int budgets[2] = {100u, 1u};
            for (int b = 0; b < 2; ++b) {
                std::vector<Sounding> kept;
                std::size_t partitions = 0;
                ASSERT_NO_FATAL_FAILURE(
                    selectByRadius(tiled, layout.survey.bias, budgets[b], table, scale, kept, partitions));
                SCOPED_TRACE(testing::Message()
                             << layout.survey.file << " at 1 : " << scale << ", " << partitions << " partitions");
                // Checks both ways at once: the large budget must give exactly one partition and
                // the small one must not. Otherwise the comparison below would set like against
                // like.
                EXPECT_EQ(partitions == 1, b == 0);
                if (b == 1) {
                    EXPECT_GE(partitions, 24u);
                }

                TUVIKSelectionValidator validator(tiled, layout.survey.bias, scale);
                ASSERT_EQ(validator.setRadiusMode(table, false), 0);
                Report before;
                ASSERT_EQ(validator.validate(kept, before), 0);
                TUVIKRepairReport thinned;
                // Only the thinning repair is run, as its remaining conflicts are what the two
                // budgets are compared on.
                ASSERT_EQ(validator.repair(kept, true, thinned), 0);
                EXPECT_TRUE(thinned.validation.passes());
                thinnedConflicts[b] = thinned.validation.legibilityConflicts.size();
                std::cout << layout.survey.file << " " << layout.side * layout.side << " times 1:" << scale << ", "
                          << partitions << " partitions, thin: before " << print(before) << "; added "
                          << thinned.added.size() << ", dropped " << thinned.dropped.size() << ", after "
                          << print(thinned.validation) << "\n";
            }
            // One-sided, so fewer conflicts are welcome. The 5 % allows for large counts and the
            // 10 for small ones: 200 conflicts in one partition allow 220 in many, and none allow
            // 10.
            EXPECT_LE(static_cast<double>(thinnedConflicts[1]), 1.05 * static_cast<double>(thinnedConflicts[0]) + 10.0);
        }
    }
}

TEST(RealSurveyValidation, OverplotSelectionsPassAfterRepair)
{
    if (SANITIZED)
        GTEST_SKIP() << "the radius runs cover the sanitizers";
    const Survey surveys[] = {{"sloehaven-10m.xyz", TUVIKSoundingSuppression::HIGH_Z_BIAS},
                              {"hdwest.csv", TUVIKSoundingSuppression::LOW_Z_BIAS}};
    // The labels select draws by default: 2 mm by 1.4 mm, one decimal below 31.
    const TUVIKPP_3_12_0::TUVIKDefaultSymbolSet symbols;
    // Symbols, rounding, attributes and font are shared by the selection and the validator below,
    // so that both work with labels of the same size and text.
    const TUVIKPP_3_12_0::TUVIKSoundingRounding rounding({{31.0, 1}});
    const TUVIKPP_3_12_0::TUVIKSoundingAttributes attributes;
    const TUVIKPP_3_12_0::TUVIKFont2 font(2.0, 1.4);
    constexpr double SCALE = 20000.0;
    for (const Survey &survey : surveys) {
        const std::string path = std::string(TQTOOLS3D_DATA_DIR) + "/" + survey.file;
        if (!std::ifstream(path))
            GTEST_SKIP() << "no sample data at " << path;
        tqtest::MemorySoundingSource source(tqtest::metresWithScaler());
        readSurvey(path, source);
        for (const unsigned int budgetMB : {100u, 1u}) {
            TUVIKSoundingSuppression suppression(source, survey.bias, budgetMB, nullptr);
            // The scale is passed with the mode here, whereas the validator takes it in its
            // constructor; both must be SCALE.
            ASSERT_EQ(suppression.setOverplotMode(SCALE, symbols, rounding, attributes, font), 0);
            ASSERT_EQ(suppression.process(), 0);
            std::vector<Sounding> kept;
            suppression.getAllSoundings(kept);
            const std::size_t partitions = suppression.getNumPartitions();
            SCOPED_TRACE(testing::Message() << survey.file << ", " << partitions << " partitions");

            TUVIKSelectionValidator validator(source, survey.bias, SCALE);
            ASSERT_EQ(validator.setOverplotMode(symbols, rounding, attributes, font), 0);
            Report before;
            ASSERT_EQ(validator.validate(kept, before), 0);
            EXPECT_EQ(before.numUnmatchedKept, 0u);
            // Labels on either side of a partition edge may overlap, so with several partitions
            // even legibility is left unasserted before repair.
            if (partitions == 1) {
                // In one partition no kept labels overlap, and every dropped
                // sounding lies under a kept label no deeper.
                EXPECT_EQ(before.legibilityConflicts.size(), 0u);
                EXPECT_EQ(before.numFailures[Report::UNCOVERED], 0u);
                EXPECT_EQ(before.numFailures[Report::SHOAL_INVERSION], 0u);
            }
            std::ostringstream what;
            what << survey.file << " overplot 1:" << SCALE << ", " << partitions << " partitions";
            // Being the last step of the loop body, a fatal failure inside the helper ends only
            // this configuration, and the next budget or survey still runs.
            expectRepairsPass(validator, kept, before, what.str());
        }
    }
}

} // namespace
