// The select subcommand, run on small files made here.
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using tqtest::idsOf;
using tqtest::runTool;

namespace {

constexpr double PI = 3.14159265358979323846;

// Runs `select ARGUMENTS` over `input`, written to the output file, unless
// the arguments name the input and output themselves.
tqtest::ToolRun runSelect(const std::string &name, const std::string &input, const std::string &arguments,
                          const std::string &oldOutput = "", const std::string &setUp = "")
{
    const bool named = arguments.find("-o {out}") != std::string::npos;
    return runTool(name, {"select " + arguments + (named ? "" : " {in} -o {out}"), input, oldOutput, setUp});
}

const std::string OLD = "an earlier output\n";

} // namespace

TEST(select, KeepsTheSoundingsOfTheChosenMode)
{
    // Ground radius 5 m: sounding 2 lies within the radius of the shoaler sounding 1.
    const std::string survey = "0 0 5 1\n3 0 6 2\n20 0 7 3\n";
    const std::string elevations = "0 0 -5 1\n3 0 -6 2\n20 0 -7 3\n";
    const struct {
        const char *name;
        std::string input;
        std::string arguments;
        std::vector<long long> kept;
    } cases[] = {
        {"radius", survey, "--ground --radius=-100:100:5", {1, 3}},
        {"elevation", elevations, "--ground --radius=-100:100:5 --z elevation", {1, 3}},
        {"expert_high_bias", survey, "--ground --radius=-100:100:5 --bias high", {2, 3}},
        // 1 : 1000, characters 1.4 mm wide: one-digit labels 1.4 m wide; 2 and 1 overlap.
        {"overplot", "0 0 5 1\n1 0 6 2\n20 0 7 3\n", "--mode overplot --scale 1000", {1, 3}},
        {"none_passes_all", survey, "--mode none", {1, 2, 3}},
        {"radius_0_passes_all", survey, "--ground --radius=-inf:inf:0", {1, 2, 3}},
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

TEST(select, WritesPositionsAndDepthsAsRead)
{
    // 2 to 9 decimals, far coordinates, exponents: every kept value as read,
    // in input order.
    const std::string input = "500000.12 5200000.5 1.25 4\n"
                              "500100.123 5200000.1234 12.12345 3\n"
                              "500200.12345 5200000.123456 7.1234567 2\n"
                              "500300.12345678 5200000.123456789 0.000123456 1\n";
    const tqtest::ToolRun near = runSelect("round_trip", input, "--ground --radius=-inf:inf:5");
    ASSERT_EQ(near.exitCode, 0) << near.errors;
    EXPECT_EQ(near.output, input);

    const tqtest::ToolRun far =
        runSelect("far", "1 1 5 1\n5000000000 5000000000 6 2\n", "--ground --radius=-inf:inf:5 --resolution 10");
    ASSERT_EQ(far.exitCode, 0) << far.errors;
    EXPECT_EQ(far.output, "1 1 5 1\n5000000000 5000000000 6 2\n");

    const tqtest::ToolRun csv =
        runSelect("csv", "x;y;depth\n0;0;5\n3;0;6\n20.5;0;7\n", "--ground --radius=-100:100:5 --csv");
    ASSERT_EQ(csv.exitCode, 0) << csv.errors;
    EXPECT_EQ(csv.output, "x,y,z,id\n0,0,5,0\n20.5,0,7,2\n");
}

TEST(select, RadiiAreGroundDistancesInWebMercator)
{
    // 8 m and 12 m apart on the ground at 60 N, against a radius of 10 m.
    const double y = 6378137.0 * std::log(std::tan(PI / 4.0 + 60.0 * PI / 360.0));
    for (const double metres : {8.0, 12.0}) {
        const std::string input = "1000 " + std::to_string(y) + " 5 1\n" + std::to_string(1000.0 + 2.0 * metres) + " " +
                                  std::to_string(y) + " 6 2\n";
        const tqtest::ToolRun run = runSelect("mercator_" + std::to_string(int(metres)), input,
                                              "--crs EPSG:3857 --ground --radius=-inf:inf:10");
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(idsOf(run.output), (metres < 10.0 ? std::vector<long long>{1} : std::vector<long long>{1, 2}));
        EXPECT_NE(run.errors.find("radii scaled by 1.99"), std::string::npos) << run.errors;
    }
}

// Each case: the exit code, a fragment of standard error, and the output
// afterwards (an earlier one kept whole on failure, the soundings on success).
TEST(select, TellsWhatItDidAndLosesNothingSilently)
{
    const struct {
        const char *name;
        std::string input;
        std::string arguments;
        int exitCode;
        std::string message;
        std::string output;
    } cases[] = {
        {"folder_input", "", "--mode none . -o {out}", 2, "a folder", OLD},
        {"byte_order_mark",
         "\xEF\xBB\xBF"
         "0 0 5\n1000 0 6\n",
         "", 0, "read 2 soundings", "0 0 5 0\n1000 0 6 1\n"},
        {"nul_bytes", std::string(100000, '\0'), "", 2, "binary", OLD},
        {"invalid_utf8", "0 0 5\n\xff\xfe\xfd 0 5\n", "", 2, "line 2: bytes that are not UTF-8", OLD},
        {"header_of_words", "x y z\n0 0 5\n", "", 0, "skipped 1 header line(s)", "0 0 5 0\n"},
        {"numeric_line_that_fails", "0 0 5x\n", "", 2, "line 1: a coordinate or depth that is not a number", OLD},
        {"short_line", "0 0 5\n1 2\n", "", 2, "line 2", OLD},
        {"gis_export_columns", "X,Y,Z,DEPTH\n0,0,-5,5\n", "--columns X,Y,DEPTH", 0, "kept 1", "0 0 5 0\n"},
        {"missing_column", "X,Y,Z\n0,0,-5\n", "--columns X,Y,DEPTH", 2, "--columns X,Y,DEPTH", OLD},
        {"no_data_dropped", "0 0 5\n100 0 1000000\n", "--nodata 1e6", 0, "1 no-data sounding(s)", "0 0 5 0\n"},
        {"no_data_coarsens", "0 0 5\n1000 0 1000000\n", "", 0, "pass --nodata", "0 0 5 0\n1000 0 1000000 1\n"},
        {"no_data_in_labels", "0 0 5\n100 0 1000000\n", "--mode overplot", 2, "line 2: depth 1000000", OLD},
        {"depth_step_too_fine", "0 0 1000000\n", "--depth-resolution 0.0001", 2, "pass --depth-resolution 0.001", OLD},
        {"mostly_negative_depths", "0 0 -5\n1000 0 -6\n", "", 0, "pass --z elevation", "0 0 -5 0\n1000 0 -6 1\n"},
        {"far_apart", "1 1 5\n1e12 1e12 6\n", "", 2, "pass --resolution 1000", OLD},
        {"unit_with_crs", "0 0 5\n", "--crs EPSG:32631 --unit 0.3048", 2, "excludes", OLD},
        {"band_gap", "0 0 5\n", "--radius=-inf:10:6 --radius 20:inf:6", 2, "--radius 20:inf:6: a gap before this band",
         OLD},
        {"band_overlap", "0 0 5\n", "--radius=-inf:10:6 --radius 5:inf:6", 2,
         "(status 122630 (TUVIKSelectionStatus::RADIUS_BANDS_OVERLAP", OLD},
        {"negative_radius", "0 0 5\n", "--radius=-inf:inf:-1", 2, "TUVIKSelectionStatus::RADIUS_BAND_BAD", OLD},
        {"depth_outside_bands", "0 0 5\n0 9 50\n", "--radius=-inf:10:6", 2, "line 2: depth 50 lies in no", OLD},
        {"bad_radius", "0 0 5\n", "--radius 1:2", 2, "FROM:TO:RADIUS", OLD},
        {"infinite_scale", "0 0 5\n", "--scale inf", 2, "--scale", OLD},
        {"unknown_option", "0 0 5\n", "--radiuses 1:2:3", 2, "--radiuses", OLD},
        {"quiet", "0 0 5\n", "--quiet", 0, "", "0 0 5 0\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const tqtest::ToolRun run = runSelect(c.name, c.input, c.arguments, OLD);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        EXPECT_EQ(run.output, c.output);
    }
    EXPECT_EQ(runSelect("quiet", "0 0 5\n", "--quiet").errors, "");
}

TEST(select, EndsWithAMessageWhenMemoryRunsOut)
{
#ifdef TQTEST_SANITIZED
    GTEST_SKIP() << "the sanitizers' shadow memory does not fit under an address-space limit";
#else
    // The program starts in about 170 MiB of address space (GDAL's libraries
    // among them); four million soundings need more than 256 MiB.
    std::string survey;
    for (int i = 0; i < 4000000; ++i)
        survey += "1 2 3\n";
    const tqtest::ToolRun run = runSelect("out_of_memory", survey, "", "", "ulimit -v 262144; ");
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_NE(run.errors.find("not enough memory"), std::string::npos) << run.errors;
#endif
}

TEST(select, RepairAddsBackWhatTheChartTestsFailAndThinDrops)
{
    // Ground radius 3 m: the shoal 0 suppresses 1, which then lies within the
    // edge tolerance (25 m at 1 : 50 000) of the edge from 2 to 3, both deeper.
    // Once 1 is back, 2 and 3 lie within its radius and can go. The same
    // soundings near 60 N in degrees are repaired alike, on the ground.
    const std::string survey = "0 0 1\n2.5 0 2\n3 -2 10\n3 2 10\n6 0 10\n";
    const std::string degrees = "5 60 1\n5.0000448029 60 2\n5.0000537634 59.9999820486 10\n"
                                "5.0000537634 60.0000179514 10\n5.0001075269 60 10\n";
    const struct {
        const char *name;
        const char *crs;
        const std::string &survey;
    } inputs[] = {{"local", "", survey}, {"geographic", "--crs EPSG:4326 ", degrees}};
    const struct {
        const char *name;
        const char *repair;
        std::vector<long long> kept;
        const char *summary;
    } cases[] = {
        {"no_repair", "", {0, 2, 3, 4}, ""},
        {"repair", "--repair", {0, 1, 2, 3, 4}, "repair: 1 added, 0 dropped, 5 kept"},
        {"repair_thin", "--repair thin", {0, 1, 4}, "repair: 1 added, 2 dropped, 3 kept"},
        // 0.005 mm is 0.25 m: 1 is half a metre off the edge, out of reach.
        {"repair_narrow_edges", "--repair --edge-tolerance 0.005", {0, 2, 3, 4}, "repair: 0 added, 0 dropped, 4 kept"},
    };
    for (const auto &input : inputs)
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(input.name) + " " + c.name);
            // --repair takes an optional word, so it follows the input.
            const tqtest::ToolRun run =
                runTool(std::string("repair_") + input.name + "_" + c.name,
                        {std::string("select ") + input.crs + "--ground --radius=-100:100:3 {in} -o {out} " + c.repair,
                         input.survey, "", ""});
            EXPECT_EQ(run.exitCode, 0) << run.errors;
            EXPECT_EQ(idsOf(run.output), c.kept);
            EXPECT_NE(run.errors.find(c.summary), std::string::npos) << run.errors;
            // The summary's seconds count the repair's own when it ran.
            EXPECT_EQ(run.errors.find(", repair ") != std::string::npos, *c.repair != '\0') << run.errors;
        }
    EXPECT_EQ(runTool("repair_bad", {"select {in} -o {out} --repair sideways", survey, "", ""}).exitCode, 2);
}

TEST(select, RepairInTheOverplotModeTestsTheLabels)
{
    // At 1 : 50 000 a digit is 70 m wide and 100 m high. The label of 2 at
    // (65, 0) overlaps that of the shoal 1 and is dropped; it then lies 20 m,
    // within the edge tolerance of 25 m, from the edge between the deep 2 and 3.
    const std::string survey = "0 0 1\n65 0 2\n85 -150 10\n85 150 10\n";
    const tqtest::ToolRun plain =
        runTool("repair_overplot_none", {"select --mode overplot {in} -o {out}", survey, "", ""});
    EXPECT_EQ(idsOf(plain.output), (std::vector<long long>{0, 2, 3}));
    // The added 2 still overlaps the shoal 1, which competes first: thinning
    // never drops it, and repair leaves the conflict in its summary.
    for (const std::string repair : {"--repair", "--repair thin"}) {
        SCOPED_TRACE(repair);
        const tqtest::ToolRun repaired =
            runTool("repair_overplot", {"select --mode overplot {in} -o {out} " + repair, survey, "", ""});
        EXPECT_EQ(repaired.exitCode, 0) << repaired.errors;
        EXPECT_EQ(idsOf(repaired.output), (std::vector<long long>{0, 1, 2, 3}));
        EXPECT_NE(repaired.errors.find("repair: 1 added, 0 dropped, 4 kept, 1 legibility conflicts remain"),
                  std::string::npos)
            << repaired.errors;
    }
}
