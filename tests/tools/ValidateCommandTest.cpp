// The validate subcommand, run on small files made here, and on what select wrote.
#include "PictureCheck.h"
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

using tqtest::runTool;

namespace {

std::string contentOf(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// Runs `validate ARGUMENTS {in} <kept> -o {out}` with `survey` as {in} and
// `kept` written beside it; {kept}, {json} and {failures} in the arguments name
// the kept file and the two further outputs.
tqtest::ToolRun runValidate(const std::string &name, const std::string &survey, const std::string &kept,
                            std::string arguments)
{
    const std::string base = tqtest::runFolder() + "tqtools3d_" + name;
    std::ofstream(base + ".kept") << kept;
    std::remove((base + ".json").c_str());
    std::remove((base + ".failures").c_str());
    for (const std::string output : {"json", "failures"}) {
        const std::string key = "{" + output + "}";
        for (std::size_t at = arguments.find(key); at != std::string::npos; at = arguments.find(key))
            arguments.replace(at, key.size(), base + "." + output);
    }
    return runTool(name, {"validate " + arguments + " {in} " + base + ".kept -o {out}", survey, "", ""});
}

// Three deep kept soundings around a shoal at 5, and a deep one outside.
const std::string SURVEY = "0 0 10 0\n10 0 10 1\n0 10 10 2\n2 2 5 3\n30 30 12 4\n";

TEST(validate, ReportsTheFailingSoundingsAsTextJsonAndALayer)
{
    const tqtest::ToolRun run = runValidate("validate_fails", SURVEY, "0 0 10 0\n10 0 10 1\n0 10 10 2\n30 30 12 4\n",
                                            "--mode none --scale 1000 --json {json} --failures {failures}");
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_NE(run.output.find("triangle-test failures: 1 (25 per 100 kept)\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("shoalest sounding: 2 2 5 3, not kept\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("result: fails\n"), std::string::npos);
    EXPECT_EQ(run.output.find("uncovered"), std::string::npos); // no reach without radii
    EXPECT_EQ(contentOf(run.base + ".failures"), "2 2 5 3 triangle\n");
    const std::string json = contentOf(run.base + ".json");
    EXPECT_NE(json.find("\"passes\": false"), std::string::npos) << json;
    EXPECT_NE(json.find("\"test\": \"triangle\""), std::string::npos) << json;
}

TEST(validate, PassesWhatSelectKeptOnceTheShoalIsIn)
{
    // What select kept stands for the source soundings it came from.
    const std::string survey = "0 0 10.004 0\n10 0 10 1\n0 10 10 2\n2 2 5.123 3\n2.5 2 6 5\n";
    const tqtest::ToolRun selected =
        runTool("validate_select", {"select --ground --radius=-100:100:1 {in} -o {out}", survey, "", ""});
    ASSERT_EQ(selected.exitCode, 0) << selected.errors;
    const tqtest::ToolRun run =
        runValidate("validate_passes", survey, selected.output, "--ground --radius=-100:100:1 --scale 1000");
    EXPECT_EQ(run.exitCode, 0) << run.errors << run.output;
    EXPECT_NE(run.output.find("kept soundings matching no source sounding: 0\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("result: passes\n"), std::string::npos) << run.output;
}

TEST(validate, RadiiAreLengthsOnTheGroundInAProjection)
{
    // At 51.5 degrees north Web Mercator stretches ground lengths about 1.6
    // times: 4 projected metres are within a ground radius of 3 m, not in a
    // local system of metres.
    const std::string survey = "0 6711000 5 0\n4 6711000 7 1\n";
    const std::string arguments = "--ground --radius=-inf:inf:3 --scale 1000";
    const tqtest::ToolRun mercator =
        runValidate("validate_mercator", survey, "0 6711000 5 0\n", arguments + " --crs EPSG:3857");
    EXPECT_EQ(mercator.exitCode, 0) << mercator.errors << mercator.output;
    const tqtest::ToolRun local = runValidate("validate_local", survey, "0 6711000 5 0\n", arguments);
    EXPECT_EQ(local.exitCode, 1) << local.errors;
    EXPECT_NE(local.output.find("uncovered soundings: 1"), std::string::npos) << local.output;
}

TEST(validate, OverplotModeMeasuresTheLabelsSelectDraws)
{
    // At 1 : 1000 "40" spans 2.8 m by 2 m in the default font. Kept 40 and 45
    // lie 2.6 m apart, so their labels overlap; the dropped 35 overlaps the
    // deeper 40 only, and the dropped 50 overlaps no kept label. Digits 1 mm
    // wide leave the kept labels clear of each other and of the 35.
    const std::string survey = "0 0 40 0\n2.6 0 45 1\n-2.6 0 35 2\n0 20 50 3\n";
    const std::string kept = "0 0 40 0\n2.6 0 45 1\n";
    const struct {
        const char *name;
        const char *options;
        const char *counts;
    } cases[] = {
        {"default_font", "",
         "uncovered soundings: 1 (50 per 100 kept)\nshoal inversions: 1 (50 per 100 kept)\n"
         "legibility conflicts: 1\n"},
        {"narrow_font", "--font-width 1",
         "uncovered soundings: 2 (100 per 100 kept)\nshoal inversions: 0 (0 per "
         "100 kept)\nlegibility conflicts: 0\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const tqtest::ToolRun run = runValidate(std::string("validate_overplot_") + c.name, survey, kept,
                                                std::string("--mode overplot --scale 1000 --json {json} ") + c.options);
        EXPECT_EQ(run.exitCode, 1) << run.errors;
        EXPECT_EQ(run.output.rfind("mode: overplot\n", 0), 0u) << run.output;
        EXPECT_NE(run.output.find(c.counts), std::string::npos) << run.output;
        EXPECT_NE(contentOf(run.base + ".json").find("\"mode\": \"overplot\""), std::string::npos);
    }
}

TEST(validate, RefusesUnreadableInput)
{
    const tqtest::ToolRun bad = runValidate("validate_bad", SURVEY, "0 0 x 0\n", "");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.errors.find("tqtools3d validate: "), std::string::npos) << bad.errors;
    EXPECT_FALSE(bad.outputExists);
    const tqtest::ToolRun radius = runValidate("validate_bad_radius", SURVEY, "0 0 10 0\n", "--radius 1:2");
    EXPECT_EQ(radius.exitCode, 2);
}

TEST(validate, GeographicSelectionsAreTestedOnTheGround)
{
    // Near 60 N: the shoal 1 (2.5 m east of 0, which suppresses it with a 3 m
    // ground radius) lies 2.5 m from the edge of 2 and 3, within the edge
    // tolerance of 25 m at 1 : 50 000. What select writes matches its sources.
    const std::string survey = "5 60 1 0\n5.0000448029 60 2 1\n5.0000537634 59.9999820486 10 2\n"
                               "5.0000537634 60.0000179514 10 3\n5.0001075269 60 10 4\n";
    const std::string options = "--crs EPSG:4326 --ground --radius=-100:100:3 --scale 50000";
    for (const std::string repair : {"", "--repair"}) {
        SCOPED_TRACE(repair);
        const tqtest::ToolRun selected = runTool("validate_geographic_select" + repair,
                                                 {"select " + options + " {in} -o {out} " + repair, survey, "", ""});
        ASSERT_EQ(selected.exitCode, 0) << selected.errors;
        const tqtest::ToolRun run =
            runValidate("validate_geographic" + repair, survey, selected.output, options + " --failures {failures}");
        EXPECT_NE(run.output.find("kept soundings matching no source sounding: 0\n"), std::string::npos) << run.output;
        if (repair.empty()) {
            EXPECT_EQ(run.exitCode, 1) << run.errors;
            EXPECT_NE(run.output.find("edge-test failures: 1 "), std::string::npos) << run.output;
            EXPECT_EQ(contentOf(run.base + ".failures"), "5.0000448029 60 2 1 edge\n");
        } else {
            EXPECT_EQ(run.exitCode, 0) << run.errors << run.output;
            EXPECT_NE(run.output.find("result: passes\n"), std::string::npos) << run.output;
        }
    }
}

} // namespace

TEST(validate, DrawsEachFailureAsARedMarkOnTheSelection)
{
    // Two shoals inside the kept triangle, both out of reach of a kept
    // sounding: triangle and uncovered failures, one red ring each (and the
    // key's), as many as the failures layer has lines.
    const std::string survey = "0 0 10 0\n10 0 10 1\n0 10 10 2\n2 2 5 3\n3 3 6 5\n30 30 12 4\n";
    const std::string svg = tqtest::runFolder() + "tqtools3d_validate_picture.svg";
    const std::string png = tqtest::runFolder() + "tqtools3d_validate_picture.png";
    std::remove(svg.c_str());
    std::remove(png.c_str());
    const tqtest::ToolRun run =
        runValidate("validate_picture", survey, "0 0 10 0\n10 0 10 1\n0 10 10 2\n30 30 12 4\n",
                    "--ground --radius=-100:100:2 --scale 1000 --failures {failures} --svg " + svg + " --png " + png);
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    const std::string failures = contentOf(run.base + ".failures");
    EXPECT_NE(failures.find("triangle"), std::string::npos) << failures;
    EXPECT_NE(failures.find("uncovered"), std::string::npos) << failures;
    const long numFailures = std::count(failures.begin(), failures.end(), '\n');

    const tqtest::SvgSummary picture = tqtest::readSvg(svg);
    ASSERT_TRUE(picture.parsed);
    const auto red = picture.strokes.find("rgb(100%,0%,0%)");
    ASSERT_NE(red, picture.strokes.end());
    EXPECT_EQ(red->second, numFailures + 1);
    EXPECT_TRUE(tqtest::readPng(png).decoded);

    // A selection that passes draws no red at all.
    const std::string passingSvg = tqtest::runFolder() + "tqtools3d_validate_passing.svg";
    const tqtest::ToolRun passing = runValidate("validate_passing", survey, survey,
                                                "--ground --radius=-100:100:2 --scale 1000 --svg " + passingSvg);
    EXPECT_EQ(passing.exitCode, 0) << passing.output << passing.errors;
    const tqtest::SvgSummary clean = tqtest::readSvg(passingSvg);
    ASSERT_TRUE(clean.parsed);
    EXPECT_EQ(clean.strokes.count("rgb(100%,0%,0%)"), 0u);
}
