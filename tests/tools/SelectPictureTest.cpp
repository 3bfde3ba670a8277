// Pictures of a selection, read back as SVG, PDF and PNG.
#include "PictureCheck.h"
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <regex>
#include <string>

using tqtest::runTool;

namespace {

// Three soundings close together and one far off: at 1 : 10 000 the data is
// 3 000 m = 300 mm wide, so the page is 300 mm plus the label room (3 label
// heights each side) plus the margins: 332 mm = 941.1 pt.
const std::string SURVEY = "0 0 45 1\n5 0 46 2\n10 0 47 3\n3000 1000 48 4\n";
constexpr double PAGE_WIDTH_PT = 332.0 / 25.4 * 72.0;

tqtest::ToolRun selectWithPictures(const std::string &name, const std::string &options)
{
    const std::string base = tqtest::runBase(name);
    for (const char *extension : {".svg", ".pdf", ".png"})
        std::remove((base + extension).c_str());
    return runTool(name, {"select --scale 10000 --ground " + options + " {in} -o {out} --svg " + base + ".svg --pdf " +
                              base + ".pdf --png " + base + ".png",
                          SURVEY});
}

} // namespace

TEST(selectPicture, DrawsTheKeptSoundingsAtTheChartsScaleInEveryFormat)
{
    // Radius 2 m keeps all four soundings; 9 m drops the 46 between 45 and 47.
    // The legends have the same number of glyphs, so the two-digit label
    // dropped is the only difference.
    const tqtest::ToolRun all = selectWithPictures("picture_all", "--radius=-100:100:2");
    const tqtest::ToolRun fewer = selectWithPictures("picture_fewer", "--radius=-100:100:9");
    ASSERT_EQ(all.exitCode, 0) << all.errors;
    ASSERT_EQ(fewer.exitCode, 0) << fewer.errors;

    const tqtest::SvgSummary svg = tqtest::readSvg(all.base + ".svg");
    ASSERT_TRUE(svg.parsed);
    EXPECT_NEAR(svg.widthPt, PAGE_WIDTH_PT, 0.5);
    EXPECT_EQ(svg.images, 1); // the survey as one density image, not one mark a sounding
    EXPECT_EQ(svg.glyphs - tqtest::readSvg(fewer.base + ".svg").glyphs, 2);

    const tqtest::PngSummary rendered = tqtest::renderSvg(all.base + ".svg");
    ASSERT_TRUE(rendered.decoded);
    EXPECT_GT(rendered.darkPixels, 1000); // frame, labels, legend
    EXPECT_GT(rendered.nonWhitePixels, rendered.darkPixels);

    const tqtest::PdfSummary pdf = tqtest::readPdf(all.base + ".pdf");
    ASSERT_TRUE(pdf.parsed);
    EXPECT_EQ(pdf.pages, 1);
    EXPECT_NEAR(pdf.widthPt, svg.widthPt, 0.5);
    EXPECT_NEAR(pdf.heightPt, svg.heightPt, 0.5);

    // 200 pixels an inch.
    const tqtest::PngSummary png = tqtest::readPng(all.base + ".png");
    ASSERT_TRUE(png.decoded);
    EXPECT_NEAR(png.width, std::ceil(332.0 / 25.4 * 200.0), 1.0);
    EXPECT_GT(png.darkPixels, 1000);
}

TEST(selectPicture, AFailedRunLeavesNoPicture)
{
    const std::string base = tqtest::runBase("picture_bad");
    std::remove((base + ".svg").c_str());
    const tqtest::ToolRun run =
        runTool("picture_bad", {"select {in} -o {out} --svg " + base + ".svg", "0 0 5\n1 x 6\n"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("line 2"), std::string::npos) << run.errors;
    EXPECT_TRUE(tqtest::filesStartingWith(base + ".svg").empty());
    EXPECT_TRUE(tqtest::filesStartingWith(tqtest::temporaryPrefix(base + ".svg")).empty());
}

TEST(selectPicture, DrawsEachPartitionAsAThinOutline)
{
    // 60 000 soundings over 2 km square against a budget of 1 MiB (29 127
    // soundings a partition): several partitions, each one magenta outline.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> position(0.0, 2000.0), depth(5.0, 50.0);
    std::string survey;
    for (int i = 0; i < 60000; ++i) {
        const double x = position(random);
        survey +=
            std::to_string(x) + ' ' + std::to_string(position(random)) + ' ' + std::to_string(depth(random)) + '\n';
    }
    const std::string base = tqtest::runBase("picture_partitions");
    std::remove((base + ".svg").c_str());
    std::remove((base + ".png").c_str());
    const tqtest::ToolRun run =
        runTool("picture_partitions", {"select --scale 25000 --ground --radius=-100:100:5 --budget 1 {in} -o {out} "
                                       "--svg " +
                                           base + ".svg --png " + base + ".png",
                                       survey});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::smatch found;
    ASSERT_TRUE(std::regex_search(run.errors, found, std::regex("; ([0-9]+) partition\\(s\\)"))) << run.errors;
    const int partitions = std::stoi(found[1]);
    EXPECT_GT(partitions, 1);

    const tqtest::SvgSummary svg = tqtest::readSvg(base + ".svg");
    ASSERT_TRUE(svg.parsed);
    // One outline a partition and the key's swatch.
    const auto magenta = svg.strokes.find("rgb(75%,0%,55%)");
    ASSERT_NE(magenta, svg.strokes.end());
    EXPECT_EQ(magenta->second, partitions + 1);
    EXPECT_TRUE(tqtest::readPng(base + ".png").decoded);
}

TEST(selectPicture, DrawsTheSoundingsARepairAddedBackInBlue)
{
    // The shoal 0 suppresses 1, which fails the edge test of the edge from 2
    // to 3: the repair adds it back, its label "2" and the key's sample
    // "12 5" in blue; without a repair nothing is blue.
    const std::string survey = "0 0 1\n2.5 0 2\n3 -2 10\n3 2 10\n6 0 10\n";
    const std::string blue = "rgb(0%,35%,90%)";
    const struct {
        const char *name;
        const char *repair;
        int blueGlyphs;
    } cases[] = {{"picture_unrepaired", "", 0}, {"picture_repaired", "--repair", 1 + 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string base = tqtest::runBase(c.name);
        std::remove((base + ".svg").c_str());
        const tqtest::ToolRun run = runTool(
            c.name, {"select --ground --radius=-100:100:3 {in} -o {out} --svg " + base + ".svg " + c.repair, survey});
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        const tqtest::SvgSummary svg = tqtest::readSvg(base + ".svg");
        ASSERT_TRUE(svg.parsed);
        const auto found = svg.glyphFills.find(blue);
        EXPECT_EQ(found == svg.glyphFills.end() ? 0 : found->second, c.blueGlyphs);
    }
}

TEST(selectPicture, AWindowShowsThatPartAtTheChartsScale)
{
    // At 1 : 10 000 a window 100 m taller is 10 mm taller on the page; the
    // page keeps the legend's width however narrow the window.
    const auto pageOf = [](const std::string &name, const std::string &window) {
        const tqtest::ToolRun run = selectWithPictures(name, "--radius=-100:100:2 --picture-window " + window);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        return tqtest::readSvg(run.base + ".svg");
    };
    const tqtest::SvgSummary low = pageOf("picture_window_low", "0,-50,100,50");
    const tqtest::SvgSummary high = pageOf("picture_window_high", "100,150,0,-50"); // any two opposite corners
    ASSERT_TRUE(low.parsed && high.parsed);
    EXPECT_NEAR(high.heightPt - low.heightPt, 10.0 / 25.4 * 72.0, 0.01);
    EXPECT_NEAR(low.widthPt, 190.0 / 25.4 * 72.0, 0.01);
    // Inside the one partition's outline no outline shows, nor its key.
    const tqtest::SvgSummary inside = pageOf("picture_window_inside", "1,1,2,2");
    ASSERT_TRUE(inside.parsed);
    EXPECT_EQ(inside.strokes.count("rgb(75%,0%,55%)"), 0u);

    for (const char *bad : {"1,2,3", "0,0,0,5", "0,0,a,1", "0,0,1,1,5", "0,0,1,inf"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(runTool("picture_window_bad", {std::string("select {in} -o {out} --picture-window ") + bad, SURVEY})
                      .exitCode,
                  2);
    }
}
