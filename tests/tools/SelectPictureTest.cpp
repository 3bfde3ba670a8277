// Pictures of a selection, read back as SVG, PDF and PNG.
#include "PictureCheck.h"
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <cmath>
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
