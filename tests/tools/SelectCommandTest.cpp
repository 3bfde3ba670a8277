// The select subcommand, run on small files made here.
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using tqtest::idsOf;
using tqtest::runTool;

namespace {

// Runs `select ARGUMENTS` over `input`, written to the output file.
tqtest::ToolRun runSelect(const std::string &name, const std::string &input, const std::string &arguments,
                          const std::string &setUp = "")
{
    return runTool(name, {"select " + arguments + " {in} -o {out}", input, "", setUp});
}

} // namespace

TEST(select, KeepsTheSoundingsOfTheChosenMode)
{
    // Ground radius 5 m: sounding 2 lies within the radius of the shallower sounding 1.
    const std::string survey = "0 0 5 1\n3 0 6 2\n20 0 7 3\n";
    const struct {
        const char *name;
        std::string input;
        std::string arguments;
        std::vector<long long> kept;
    } cases[] = {
        {"radius", survey, "--ground --radius=-100:100:5", {1, 3}},
        {"high_bias", survey, "--ground --radius=-100:100:5 --bias high", {2, 3}},
        // 1 : 1000, characters 1.4 mm wide: one-digit labels 1.4 m wide; 2 and 1 overlap.
        {"overplot", "0 0 5 1\n1 0 6 2\n20 0 7 3\n", "--mode overplot --scale 1000", {1, 3}},
        {"none", survey, "--mode none", {}},
        {"full_identifiers",
         "0 0 5 -9223372036854775808\n50 0 5 9223372036854775807\n",
         "--ground --radius=-100:100:5",
         {INT64_MIN, INT64_MAX}},
        {"empty", "", "", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const tqtest::ToolRun run = runSelect(c.name, c.input, c.arguments);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(idsOf(run.output), c.kept);
    }
}

TEST(select, ReadsSeparatedTextWithAHeaderAndWritesCsv)
{
    const tqtest::ToolRun run =
        runSelect("csv", "x;y;depth\n0;0;5\n3;0;6\n20;0;7\n", "--ground --radius=-100:100:5 --csv");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.output.substr(0, 9), "x,y,z,id\n");
    EXPECT_EQ(idsOf(run.output, ','), (std::vector<long long>{0, 2}));    // numbered from 0 in file order
    EXPECT_NE(run.output.find("20.00,0.00,7.00,2\n"), std::string::npos); // to the 1 cm resolution
}

TEST(select, WritesPositionsAndDepthsToTheirResolutions)
{
    const struct {
        const char *name;
        std::string input;
        std::string arguments;
        std::string output;
    } cases[] = {
        {"planar_default", "20.004 -0.004 7.006 2\n", "", "20.00 0.00 7.01 2\n"},
        // Degrees keep about a centimetre by default, not 0.01 degrees.
        {"geographic_default", "-122.51234567 47.25 5.123 1\n", "--crs EPSG:4326", "-122.5123457 47.2500000 5.12 1\n"},
        {"both_given", "20.34 0.06 7.0612 2\n", "--resolution 0.1 --depth-resolution 0.001", "20.3 0.1 7.061 2\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const tqtest::ToolRun run = runSelect(c.name, c.input, c.arguments);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.output, c.output);
    }
}

TEST(select, ReportsBadInput)
{
    const struct {
        const char *name;
        std::string input;
        std::string arguments;
        int exitCode;
        std::string message;
    } cases[] = {
        {"short_line", "0 0 5\n1 2\n", "", 2, "line 2"},
        {"not_finite", "0 0 5\n1 2 nan\n", "", 2, "line 2"},
        {"bad_identifier", "0 0 5 12x\n", "", 2, "line 1"},
        {"bad_radius", "0 0 5\n", "--radius 1:2", 2, "FROM:TO:RADIUS"},
        {"negative_radius", "0 0 5\n", "--radius 0:10:-1", 3,
         "status 122602 (TUVIKSuppressionStatus::BAD_RADIUS_TABLE: "},
        {"infinite_scale", "0 0 5\n", "--scale inf", 2, "--scale"},
        {"unknown_option", "0 0 5\n", "--radiuses 1:2:3", 2, "--radiuses"},
        {"infinite_decimal_limit", "0 0 5\n", "--mode overplot --decimals-below inf", 2, "--decimals-below"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const tqtest::ToolRun run = runSelect(c.name, c.input, c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    }
}

TEST(select, EndsWithAMessageWhenMemoryRunsOut)
{
#ifdef TQTEST_SANITIZED
    GTEST_SKIP() << "the sanitizers' shadow memory does not fit under an address-space limit";
#else
    // The program starts in about 65 MiB of address space; two million
    // soundings need more than 150 MiB.
    std::string survey;
    for (int i = 0; i < 2000000; ++i)
        survey += "1 2 3\n";
    const tqtest::ToolRun run = runSelect("out_of_memory", survey, "", "ulimit -v 131072; ");
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_NE(run.errors.find("not enough memory"), std::string::npos) << run.errors;
#endif
}
