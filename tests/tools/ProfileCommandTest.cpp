// The profile subcommand, run on small grids made here, against the
// library's own line sampling of the same files.
#include "PictureCheck.h"
#include "ToolRun.h"

#include <tqtools3d/gdal/TUVIKGdalRastHeightSource.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using tqtest::runTool;
using TQTIN_3_12_0::TUVIKGdalRastHeightSource;

namespace {

// 4 columns x 3 rows of 10 m cells from (100, 200); the file's first row is
// the northernmost. The cell at column 2 of the middle row has no height.
const std::string GRID = "ncols 4\nnrows 3\nxllcorner 100\nyllcorner 200\ncellsize 10\nNODATA_value -9999\n"
                         "1 2 3 4\n"
                         "5 6 -9999 8\n"
                         "9 10 11 12.5\n";

// Writes `text` as the grid file of the run called `name` and returns its path.
std::string gridFile(const std::string &name, const std::string &text)
{
    const std::string path = tqtest::runBase(name) + ".asc";
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

struct Row {
    double distance, x, y, height; // height NaN when the field is empty
};

std::vector<Row> rowsOf(const std::string &csv, std::string &header)
{
    std::istringstream lines(csv);
    std::getline(lines, header);
    std::vector<Row> rows;
    std::string line;
    while (std::getline(lines, line)) {
        Row row{};
        char *end = nullptr;
        const char *at = line.c_str();
        double *fields[] = {&row.distance, &row.x, &row.y};
        for (double *field : fields) {
            *field = std::strtod(at, &end);
            at = end + 1; // past the comma
        }
        row.height = *at == '\0' ? NAN : std::strtod(at, nullptr);
        rows.push_back(row);
    }
    return rows;
}

} // namespace

TEST(profile, GivesTheLibrarysLineSamplingWithDistancesAndGaps)
{
    const struct {
        const char *interpolation;
        TUVIKGdalRastHeightSource::Interpolation_Type type;
    } cases[] = {{"bilinear", TUVIKGdalRastHeightSource::BILINEAR}, {"nearest", TUVIKGdalRastHeightSource::NEAREST}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.interpolation);
        // Two segments, through the cell without a height; a step that does not divide them.
        const std::string name = std::string("profile_") + c.interpolation;
        const std::string grid = gridFile(name, GRID);
        const tqtest::ToolRun run = runTool(name, {"profile " + grid + " --line 101,201,139,215,120,229 --step 3 " +
                                                   "--interpolation " + c.interpolation + " -o {out}"});
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        std::string header;
        const std::vector<Row> rows = rowsOf(run.output, header);
        EXPECT_EQ(header, "distance,x,y,height");

        TQTIN_3_12_0::TUVIKHeightSource::Line2D line;
        line.append({101, 201});
        line.append({139, 215});
        line.append({120, 229});
        // The library's sampling of the whole line in one call, over the same file.
        TUVIKGdalRastHeightSource::Options choice;
        choice.interpolation = c.type;
        choice.dummyValue = -1e300;
        std::unique_ptr<TUVIKGdalRastHeightSource> source;
        ASSERT_EQ(TUVIKGdalRastHeightSource::open(grid.c_str(), choice, source), 0);
        TQTIN_3_12_0::TUVIKHeightSource::Points3D expected;
        ASSERT_EQ(source->getLine(line, 3.0, expected), 0);
        ASSERT_EQ(rows.size(), expected.size());
        int gaps = 0;
        double along = 0.0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(rows[i].x, expected[static_cast<std::uint32_t>(i)].x);
            EXPECT_EQ(rows[i].y, expected[static_cast<std::uint32_t>(i)].y);
            const double height = expected[static_cast<std::uint32_t>(i)].z;
            if (height == -1e300) {
                EXPECT_TRUE(std::isnan(rows[i].height));
                ++gaps;
            } else {
                EXPECT_EQ(rows[i].height, height);
            }
            if (i > 0)
                along += std::hypot(rows[i].x - rows[i - 1].x, rows[i].y - rows[i - 1].y);
            EXPECT_NEAR(rows[i].distance, along, 1e-9);
        }
        EXPECT_GT(gaps, 0);
        EXPECT_NEAR(rows.back().distance, std::hypot(38.0, 14.0) + std::hypot(19.0, 14.0), 1e-9);
    }
}

TEST(profile, HeightsStandAtTheCellCentresOfEitherRegistration)
{
    // A grid given by its lower-left cell centre has its nodes at whole
    // coordinates; one given by its corner has them half a cell inside.
    const struct {
        const char *name;
        const char *origin;
        const char *line;
    } cases[] = {
        {"centre", "xllcenter 0\nyllcenter 0\n", "0,0,2,0"},
        {"corner", "xllcorner 0\nyllcorner 0\n", "0.5,0.5,2.5,0.5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string grid = std::string("ncols 3\nnrows 2\n") + c.origin + "cellsize 1\n7 8 9\n1 2 4\n";
        const tqtest::ToolRun run =
            runTool(std::string("profile_") + c.name,
                    {std::string("profile {in} --line ") + c.line + " --step 1 -o {out}", grid});
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        std::string header;
        const std::vector<Row> rows = rowsOf(run.output, header);
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0].height, 1.0);
        EXPECT_EQ(rows[1].height, 2.0);
        EXPECT_EQ(rows[2].height, 4.0);
    }
}

TEST(profile, ReadsTheLineFromAFileAndDrawsItsPicture)
{
    const std::string base = tqtest::runBase("profile_picture");
    const std::string lineFile = base + ".line";
    std::ofstream(lineFile) << "# x y\n101 201\n139,215\n\n120 229\n";
    for (const char *extension : {".svg", ".pdf", ".png"})
        std::remove((base + extension).c_str());
    const tqtest::ToolRun run =
        runTool("profile_picture",
                {"profile " + gridFile("profile_picture", GRID) + " --line-file " + lineFile +
                 " --step 0.5 -o {out} --svg " + base + ".svg --pdf " + base + ".pdf --png " + base + ".png"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::string header;
    // 3 vertices, 80 positions inside the first segment (40.5 long), 47 inside the second (23.6).
    EXPECT_EQ(rowsOf(run.output, header).size(), 3u + 80u + 47u);

    const tqtest::SvgSummary svg = tqtest::readSvg(base + ".svg");
    ASSERT_TRUE(svg.parsed);
    const tqtest::PngSummary rendered = tqtest::renderSvg(base + ".svg");
    ASSERT_TRUE(rendered.decoded);
    EXPECT_GT(rendered.darkPixels, 1000);
    const tqtest::PdfSummary pdf = tqtest::readPdf(base + ".pdf");
    EXPECT_EQ(pdf.pages, 1);
    EXPECT_NEAR(pdf.widthPt, svg.widthPt, 0.5);
    const tqtest::PngSummary png = tqtest::readPng(base + ".png");
    ASSERT_TRUE(png.decoded);
    EXPECT_GT(png.nonWhitePixels, png.darkPixels);
}

TEST(profile, RefusesBadInputAndLeavesNoOutput)
{
    const struct {
        const char *name;
        std::string grid;
        std::string lineFile; ///< written to the run's .line file when not empty
        std::string options;
        const char *message;
    } cases[] = {
        {"bad_line_file", GRID, "0 0\n1 1\n2 x\n", "--line-file {line}", ".line: line 3: expected \"x y\""},
        {"short_line_file", GRID, "0 0\n", "--line-file {line}", "two vertices or more"},
        {"odd_line", GRID, "", "--line 0,0,1", "--line 0,0,1: expected x1,y1,x2,y2"},
        {"no_line", GRID, "", "", "give the line"},
        {"not_a_grid", "0 0 5 x\n", "", "--line 0,0,1,1", "not a usable grid"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("profile_") + c.name;
        const std::string lineFile = tqtest::runBase(name) + ".line";
        if (!c.lineFile.empty())
            std::ofstream(lineFile) << c.lineFile;
        std::string options = c.options;
        const std::size_t at = options.find("{line}");
        if (at != std::string::npos)
            options.replace(at, 6, lineFile);
        const tqtest::ToolRun run =
            runTool(name, {"profile " + gridFile(name, c.grid) + " " + options + " --step 1 -o {out}"});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        EXPECT_FALSE(run.outputExists);
        EXPECT_TRUE(tqtest::filesStartingWith(tqtest::temporaryPrefix(run.base)).empty());
    }
}

TEST(profile, CtrlCEndsTheRunWithCode130AndNoOutput)
{
    // The line comes through a pipe that is held open part way: the run is
    // then certainly reading it (its interrupt handler is set before it
    // opens the line file) when Ctrl-C arrives. The pipe is closed right
    // after Ctrl-C, so a run that had not reached the read yet finds the
    // line cut short instead of waiting.
    const std::string base = tqtest::runBase("profile_cancel");
    const std::string pipe = base + ".pipe";
    std::remove(pipe.c_str());
    const std::string setUp = "mkfifo " + pipe + " && { " + std::string(TQTOOLS3D_PATH) + " profile " +
                              gridFile("profile_cancel", GRID) + " --line-file " + pipe + " --step 1 -o " + base +
                              ".out & pid=$!; exec 3>" + pipe +
                              "; printf '101 201\\n' >&3; kill -INT $pid; exec 3>&-; wait $pid; exit $?; }; ";
    const tqtest::ToolRun run = runTool("profile_cancel", {"", "", "", setUp});
    EXPECT_EQ(run.exitCode, 130) << run.errors;
    EXPECT_FALSE(run.outputExists);
    EXPECT_TRUE(tqtest::filesStartingWith(tqtest::temporaryPrefix(base)).empty());
}
