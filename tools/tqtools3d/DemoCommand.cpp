// demo: a made-up harbour approach surveyed, then selected, profiled and
// partitioned by the other subcommands, every result in one folder.
#include "DemoCommand.h"

#include "AsciiGridFile.h"
#include "DemoSeabed.h"
#include "DemoSurvey.h"
#include "ExitCode.h"
#include "NumberText.h"
#include "OutputFile.h"
#include "RunProgress.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace tqcli {

namespace {

// The parser writes straight into these fields, and the values they start with are also the
// defaults the help shows.
struct Options {
    std::string folder = "tqtools3d-demo";
    std::uint64_t seed = 20240611;
};

// Divides the 6000 m by 4500 m area evenly, into 600 columns and 450 rows; gridDemoSeabed cuts off
// a fraction, so an uneven size would leave a strip uncovered.
constexpr double GRID_CELL = 10.0; // metres
// Lies far below the heights of this seabed, so a cell in the berth cannot be mistaken for a real
// one.
constexpr float NO_DATA = -9999.0f;
// Has to be the system DemoSeabed's WEST and SOUTH are given in, since every step passes it on
// with those coordinates.
const char *const CRS = "EPSG:32631";
// The edge test's tolerance of the chart-safety steps, chart millimetres: 2.5 m
// on the ground, so that an edge catches the soundings of its own survey line
// rather than those of the lines beside it (25 m apart).
const char *const EDGE_TOLERANCE = "0.1";

// Accepts a folder that is already there, so the demo can run again into the same one. Only the
// last part of the path is created: a missing parent makes mkdir fail, and so does a plain file of
// that name.
bool makeFolder(const std::string &folder, std::string &error)
{
    struct stat info;
    if (::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return true;
    if (::mkdir(folder.c_str(), 0777) == 0)
        return true;
    error = folder + ": cannot be made (" + std::strerror(errno) + ")";
    return false;
}

// Success is decided by commit, not by the writing itself, so its result has to be returned.
bool writeSurvey(const std::string &path, const std::vector<DemoSounding> &soundings, std::string &error)
{
    OutputFile file(path);
    if (!file.open(error))
        return false;
    writeDemoSurvey(file.stream(), soundings);
    return file.commit(error);
}

// The origin is the area's corner and not the first cell's centre. gridDemoSeabed samples half a
// cell further in, so with 10 m cells the first value belongs to (545005, 5725005) while the
// header says 545000 and 5725000.
bool writeGrid(const std::string &path, const DemoSeabed &seabed, std::string &error)
{
    AsciiGrid grid;
    // The call also sets numCols and numRows, which writeAsciiGrid uses to index the values, so
    // the sizes and the data come from one place.
    grid.values = gridDemoSeabed(seabed, GRID_CELL, NO_DATA, grid.numCols, grid.numRows);
    grid.originX = DemoSeabed::WEST;
    grid.originY = DemoSeabed::SOUTH;
    grid.cellSize = GRID_CELL;
    grid.noDataValue = NO_DATA;
    OutputFile file(path);
    if (!file.open(error))
        return false;
    writeAsciiGrid(file.stream(), grid);
    return file.commit(error);
}

// A line of the profile, relative to the area's south-west corner: across
// the channel and the berth where a vessel lay (a gap without heights), then
// up onto the drying bank.
std::string profileLine()
{
    // The first point becomes 546000,5727450. The first leg meets the channel's centre line about
    // 2747 m north of the corner and then runs through the berth, and the second ends at the
    // bank's centre.
    const double points[][2] = {{1000.0, 2450.0}, {1030.0, 3300.0}, {2300.0, 3150.0}};
    std::string text;
    for (const auto &p : points) {
        if (!text.empty())
            text += ',';
        appendNumber(text, DemoSeabed::WEST + p[0]);
        text += ',';
        appendNumber(text, DemoSeabed::SOUTH + p[1]);
    }
    return text;
}

// The part the chart-safety pictures show, relative to the area's south-west
// corner: the drying bank and the channel beside it, at the chart's scale.
std::string bankWindow()
{
    // West, south, east, north, which gives 546200,5727500,548400,5728900. That is 2200 m by 1400
    // m, or 88 mm by 56 mm at 1 : 25 000.
    const double corners[] = {DemoSeabed::WEST + 1200.0, DemoSeabed::SOUTH + 2500.0, DemoSeabed::WEST + 3400.0,
                              DemoSeabed::SOUTH + 3900.0};
    std::string text;
    for (const double value : corners) {
        if (!text.empty())
            text += ',';
        appendNumber(text, value);
    }
    return text;
}

// One subcommand to run, together with what runDemo needs in order to judge its exit code and
// report its results.
struct Step {
    std::string what;
    std::vector<std::string> arguments;
    std::vector<std::string> files; ///< the files it writes, in the folder
    bool checkMayFail = false;      ///< exit code 1 (a chart test failed) is a result, not a fault
    std::string shown;              ///< a text file of the folder printed after the step
};

// The order matters: the first validate step reads the kept-radius.xyz written by the first select
// step, and the last step reads the kept-repaired.xyz written just before it.
std::vector<Step> steps(const std::string &folder)
{
    const std::string survey = folder + "/survey.xyz", grid = folder + "/seabed.asc";
    const auto in = [&folder](const std::string &name) { return folder + "/" + name; };
    // Shared by the tests and the repair, so that they apply the same rules as the first
    // selection: 3 mm is 75 m on the ground at 1 : 25 000, and 5 mm is 125 m. The equals sign
    // keeps a value that starts with a minus, such as -inf:20:3, from looking like an option of
    // its own.
    const std::vector<std::string> radii{"--crs", CRS, "--scale", "25000", "--radius=-inf:20:3", "--radius=20:inf:5"};
    // Takes the head by value, so it can be extended and returned while the shared list stays as
    // it is. Nested calls put the subcommand and its inputs first, then the shared rules, then the
    // step's own options.
    const auto with = [](std::vector<std::string> head, const std::vector<std::string> &tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    // Outputs appear twice, with the folder in the arguments and as bare names in the file list.
    // The two are not derived from each other, so an output added to a command must be added to
    // its list too, or the closing summary leaves it out.
    return {
        {"Soundings for a 1 : 25 000 chart, radius mode (3 mm shallower than 20 m, 5 mm deeper)",
         {"select", survey, "--crs", CRS, "--scale", "25000", "--radius=-inf:20:3", "--radius=20:inf:5", "-o",
          in("kept-radius.xyz"), "--svg", in("selection-radius.svg"), "--pdf", in("selection-radius.pdf"), "--png",
          in("selection-radius.png")},
         {"kept-radius.xyz", "selection-radius.svg", "selection-radius.pdf", "selection-radius.png"},
         false,
         ""},
        {"Soundings for a 1 : 25 000 chart, overplot mode (no two labels overlap)",
         {"select", survey, "--crs", CRS, "--scale", "25000", "--mode", "overplot", "-o", in("kept-overplot.xyz"),
          "--svg", in("selection-overplot.svg"), "--png", in("selection-overplot.png")},
         {"kept-overplot.xyz", "selection-overplot.svg", "selection-overplot.png"},
         false,
         ""},
        {"A profile across the channel and the berth onto the bank, every 2 m",
         {"profile", grid, "--crs", CRS, "--line=" + profileLine(), "--step", "2", "-o", in("profile.csv"), "--svg",
          in("profile.svg"), "--pdf", in("profile.pdf"), "--png", in("profile.png")},
         {"profile.csv", "profile.svg", "profile.pdf", "profile.png"},
         false,
         ""},
        {"The partitions a budget of 4 MiB gives the survey (select's radius of 5 mm at 1 : 25 000)",
         {"partitions", survey, "--crs", CRS, "--budget", "4", "--scale", "25000", "--radius", "5", "-o",
          in("partitions.csv"), "--svg", in("partitions.svg"), "--png", in("partitions.png")},
         {"partitions.csv", "partitions.svg", "partitions.png"},
         false,
         ""},
        {"Chart safety: the radius selection tested against the survey (triangle and edge tests, edges " +
             std::string(EDGE_TOLERANCE) + " mm; the pictures show the drying bank, a red ring a failed test)",
         with(with({"validate", survey, in("kept-radius.xyz")}, radii),
              {"--edge-tolerance", EDGE_TOLERANCE, "-o", in("validation-radius.txt"), "--json",
               in("validation-radius.json"), "--failures", in("failures-radius.xyz"), "--svg",
               in("validation-radius.svg"), "--png", in("validation-radius.png"), "--picture-window", bankWindow()}),
         {"validation-radius.txt", "validation-radius.json", "failures-radius.xyz", "validation-radius.svg",
          "validation-radius.png"},
         true,
         "validation-radius.txt"},
        {"The radius selection repaired: the failing soundings added back, shoalest first, then thinned (added "
         "soundings in blue)",
         with(with({"select", survey}, radii),
              {"--edge-tolerance", EDGE_TOLERANCE, "--repair", "thin", "-o", in("kept-repaired.xyz"), "--svg",
               in("selection-repaired.svg"), "--png", in("selection-repaired.png"), "--picture-window", bankWindow()}),
         {"kept-repaired.xyz", "selection-repaired.svg", "selection-repaired.png"},
         false,
         ""},
        {"The repaired selection tested against the survey",
         with(with({"validate", survey, in("kept-repaired.xyz")}, radii),
              {"--edge-tolerance", EDGE_TOLERANCE, "-o", in("validation-repaired.txt"), "--json",
               in("validation-repaired.json")}),
         {"validation-repaired.txt", "validation-repaired.json"},
         false,
         "validation-repaired.txt"},
    };
}

// A report the demo wrote, indented under its command line.
bool printFile(const std::string &path, std::string &error)
{
    std::ifstream file(path);
    if (!file) {
        error = path + ": cannot be read";
        return false;
    }
    std::string line;
    // A last line without a line break is still printed, and an empty file prints nothing and
    // counts as success.
    while (std::getline(file, line))
        std::cout << "    " << line << '\n';
    return true;
}

// For display only: the arguments are joined by spaces without quoting, while the step itself is
// run from the list.
std::string commandLine(const std::vector<std::string> &arguments)
{
    std::string line = "tqtools3d";
    for (const std::string &argument : arguments)
        line += ' ' + argument;
    return line;
}

// Writes the survey and the grid first, because each step reads at least one of them, then runs
// the steps in order and stops at the first one that fails, returning its exit code. Files already
// written by then stay in the folder.
int runDemo(const Options &options, const CommandLineRunner &run)
{
    catchInterrupt();
    std::string error;
    if (!makeFolder(options.folder, error)) {
        std::cerr << "tqtools3d demo: " << error << '\n';
        return ExitCode::BAD_INPUT;
    }
    const DemoSeabed seabed;
    const std::vector<DemoSounding> soundings = surveyDemoSeabed(seabed, options.seed);
    std::cout << "A made-up harbour approach, 6 km x 4.5 km (" << CRS << "): " << soundings.size()
              << " soundings on survey lines 25 m apart, and the seabed as a " << GRID_CELL << " m grid.\n";
    // The grid is not attempted once the survey has failed, so the error still describes the first
    // failure.
    if (!writeSurvey(options.folder + "/survey.xyz", soundings, error) ||
        !writeGrid(options.folder + "/seabed.asc", seabed, error)) {
        std::cerr << "tqtools3d demo: " << error << '\n';
        return ExitCode::BAD_INPUT;
    }
    // From here on Ctrl-C is not looked at directly; an exit code other than the accepted ones is
    // what ends the loop.
    if (interrupted())
        return ExitCode::CANCELLED;
    std::vector<std::string> written{"survey.xyz", "seabed.asc"};
    for (const Step &step : steps(options.folder)) {
        // Flushed so that the heading and the command are on screen before the step begins its own
        // work and output.
        std::cout << '\n' << step.what << ":\n  " << commandLine(step.arguments) << std::endl;
        const int code = run(step.arguments);
        // A failed check passes only where the step allows it. The radius selection may fail its
        // test and the demo goes on to repair it, but the same code from the last step, which
        // tests the repaired selection, ends the demo with that code.
        if (code != ExitCode::SUCCESS && !(step.checkMayFail && code == ExitCode::CHECK_FAILED))
            return code;
        written.insert(written.end(), step.files.begin(), step.files.end());
        // The report can only be read now, after the step that writes it has finished.
        if (!step.shown.empty() && !printFile(options.folder + "/" + step.shown, error)) {
            std::cerr << "tqtools3d demo: " << error << '\n';
            return ExitCode::BAD_INPUT;
        }
    }
    std::cout << "\nThe demo's files are in " << options.folder << ":\n";
    for (const std::string &name : written)
        std::cout << "  " << name << '\n';
    return ExitCode::SUCCESS;
}

} // namespace

Command addDemoCommand(CLI::App &parent, CommandLineRunner run)
{
    CLI::App *app = parent.add_subcommand(
        "demo", "Makes up a survey of a harbour approach (parallel lines over a seabed with a bank, a dredged "
                "channel and a wreck), then selects its soundings in both modes, draws a profile across the "
                "channel and the partitions of a small budget, tests the radius selection for chart safety and "
                "repairs it, and writes every result into one folder.");
    // Shared ownership keeps the options alive after this function returns: the parser fills them
    // later through references, and the returned callback reads them after that.
    auto options = std::make_shared<Options>();
    app->add_option("-o,--folder", options->folder, "folder for the demo's files")->capture_default_str();
    app->add_option("--seed", options->seed, "seed of the made-up survey")->capture_default_str();
    app->footer("Example: tqtools3d demo --folder demo-output");
    return Command{app, [options, run]() { return runDemo(*options, run); }};
}

} // namespace tqcli
