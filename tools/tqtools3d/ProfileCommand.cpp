// profile: the heights of a grid along a polyline, as CSV rows and a picture.
#include "ProfileCommand.h"

#include "ExitCode.h"
#include "LibraryStatus.h"
#include "LineText.h"
#include "NumberText.h"
#include "OutputFile.h"
#include "PictureFiles.h"
#include "ProfileSampling.h"
#include "RunProgress.h"
#include "pictures/PageText.h"
#include "pictures/ProfilePicture.h"

#include <tqtools3d/gdal/TUVIKGdalRastHeightSource.h>
#include <tqtools3d/gdal/TUVIKOgrPointWriter.h>
#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace tqcli {

namespace {

using TQTIN_3_12_0::TUVIKGdalRastHeightSource;
using TQTIN_3_12_0::TUVIKOgrPointWriter;

// The values the command line fills in. `line` and `lineFile` are alternatives, and an empty
// string means that the option was not given.
struct Options {
    std::string grid;
    std::string line;
    std::string lineFile;
    double step = 0.0;
    std::string interpolation = "bilinear";
    int band = 1;
    std::string output = "-";
    std::string crs;
    PictureFiles pictures;
    ProgressOptions progress;
};

// Positions without a height inside the library; they are written as empty fields.
constexpr double DUMMY_HEIGHT = -std::numeric_limits<double>::max();
// How many rows are written between two looks at Ctrl-C.
constexpr std::size_t ROWS_PER_CHECK = 1 << 16;

// The parser keeps references to these fields and fills them when it parses, so `options` must
// outlive the parsing.
void addOptions(CLI::App &app, Options &options)
{
    app.add_option("grid", options.grid, "height grid: any raster GDAL reads (GeoTIFF, netCDF, BAG, ESRI ASCII, ...)")
        ->required();
    app.add_option("--band", options.band, "the grid's band, from 1")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    auto *inline_ = app.add_option("--line", options.line,
                                   "the line as x1,y1,x2,y2,... in the grid's units (write --line=-1,... when the "
                                   "first value is negative)");
    auto *file = app.add_option("--line-file", options.lineFile, "the line from a file of \"x y\" vertex lines");
    // Giving both is refused by the parser. Giving neither passes it, and readLine() reports that
    // case.
    inline_->excludes(file);
    app.add_option("--step", options.step, "distance between positions along each segment, in the grid's units")
        ->required()
        ->check(CLI::PositiveNumber);
    // With only two names let through, the later comparisons with "bilinear" can take anything
    // else as nearest.
    app.add_option("--interpolation", options.interpolation, "bilinear between cell centres, or nearest cell")
        ->check(CLI::IsMember({"bilinear", "nearest"}))
        ->capture_default_str();
    app.add_option("-o,--output", options.output, "CSV file of distance,x,y,height rows, or - for standard output")
        ->capture_default_str();
    app.add_option("--crs", options.crs,
                   "coordinate system of the grid, for the picture's scale (EPSG:<code>, PROJ "
                   "string or WKT); metres when absent");
    addPictureOptions(app, options.pictures, "the profile");
    addProgressOptions(app, options.progress);
}

// Takes the line from the file when one is named, otherwise from the inline text. Messages about
// the file's content get the file name put in front, since readLineText() sees only a stream.
bool readLine(const Options &options, TQTIN_3_12_0::TUVIKHeightSource::Line2D &line, std::string &error)
{
    if (options.lineFile.empty()) {
        if (options.line.empty()) {
            error = "give the line with --line or --line-file";
            return false;
        }
        return parseInlineLine(options.line, line, error);
    }
    std::ifstream in(options.lineFile);
    if (!in) {
        error = options.lineFile + ": cannot be read";
        return false;
    }
    if (readLineText(in, line, error))
        return true;
    error = options.lineFile + ": " + error;
    return false;
}

// Rows as "distance,x,y,height", each number in its shortest exact form; an
// empty height where the grid has none. False when Ctrl-C stopped it.
bool writeRows(std::ostream &out, const std::vector<ProfileRow> &rows)
{
    out << "distance,x,y,height\n";
    std::string text;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Also true at row 0, so a Ctrl-C that came earlier stops the writing at once. After that
        // it is looked at every 65536 rows, which keeps the cost per row small.
        if (i % ROWS_PER_CHECK == 0 && interrupted())
            return false;
        const ProfileRow &row = rows[i];
        text.clear();
        appendNumber(text, row.distance);
        text += ',';
        appendNumber(text, row.x);
        text += ',';
        appendNumber(text, row.y);
        text += ',';
        // NaN marks a position without a height. Its row keeps the last comma, as in "12.5,3,4,",
        // so each row has four fields.
        if (!std::isnan(row.height))
            appendNumber(text, row.height);
        text += '\n';
        out << text;
    }
    return true;
}

// A GIS file of the positions that have a height, each numbered by its row.
long writePoints(const std::string &path, const TUVIKPP_3_12_0::TUVIKCoordSystem &system,
                 const std::vector<ProfileRow> &rows)
{
    // The number stored with a point is its index among all rows, counted from 0. Rows without a
    // height are left out but still counted, so if row 1 has none the points are numbered 0, 2, 3,
    // which keeps them matched to the CSV order.
    std::vector<TUVIKOgrPointWriter::Point> points;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!std::isnan(rows[i].height))
            points.push_back({rows[i].x, rows[i].y, rows[i].height, static_cast<std::int64_t>(i)});
    TUVIKOgrPointWriter::Options choice;
    choice.valueField = "HEIGHT";
    return TUVIKOgrPointWriter(choice).write(path.c_str(), system, points);
}

// Whether `path` names a GIS file that GDAL writes, rather than CSV text.
bool isGisFile(const std::string &path)
{
    // CSV is a format the point writer knows too, but it is excluded here so that such a path gets
    // the rows of writeRows(), including those without a height.
    std::string format;
    return TUVIKOgrPointWriter::formatForPath(path.c_str(), format) == 0 && format != "CSV";
}

// The unit of distances along the line. A grid without a coordinate system
// says nothing of its unit, and a projected one may be in feet: metres only
// when the system says so.
std::string distanceUnitName(const TUVIKPP_3_12_0::TUVIKCoordSystem &system)
{
    if (system.isGeographic())
        return "degrees";
    // A metre system has 0.001 units per millimetre, which times 1000 is 1. A foot system gives
    // about 3.28 and is named "grid units". A local system is never called metres, whatever its
    // factor.
    const bool metres = !system.isLocal() && std::fabs(system.mmOnGroundToUserFactor() * 1000.0 - 1.0) < 1e-9;
    return metres ? "m" : "grid units";
}

// Builds the picture's content from the sampled rows and draws it in the formats asked for. The
// content only points to `samples`, so both must live until writePictures() returns, as they do
// here.
bool drawProfile(const Options &options, const TQTIN_3_12_0::TUVIKHeightSource::Line2D &line,
                 const std::vector<ProfileRow> &rows, const TUVIKPP_3_12_0::TUVIKCoordSystem &system,
                 std::string &error)
{
    std::vector<ProfileSample> samples;
    samples.reserve(rows.size());
    for (const ProfileRow &row : rows)
        samples.push_back(ProfileSample{row.distance, row.height});
    ProfilePictureContent content;
    content.samples = &samples;
    // Running length of the line at its vertices, starting with 0 for the first: vertices (0,0),
    // (3,4), (3,10) give 0, 5, 11.
    double along = 0.0;
    content.vertexDistances.push_back(0.0);
    for (TQTIN_3_12_0::TUVIKHeightSource::Line2D::size_type i = 1; i < line.size(); ++i) {
        along += std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
        content.vertexDistances.push_back(along);
    }
    // Keeps what follows the last slash; a name without a slash is used whole.
    const std::size_t slash = options.grid.rfind('/');
    content.title = "Profile of " + options.grid.substr(slash == std::string::npos ? 0 : slash + 1);
    content.distanceUnit = distanceUnitName(system);
    // The step is shown with at most the precision asked of shortNumber, and the unit is the one
    // chosen for the distance axis, so note and axis agree.
    content.notes.push_back(
        "A position every " + shortNumber(options.step, 6) + " " + content.distanceUnit +
        " along each segment and at every vertex; heights " +
        (options.interpolation == "bilinear" ? "bilinear between cell centres" : "of the nearest cell centre"));
    return writePictures(
        options.pictures,
        [&content](PictureFormat format, std::ostream &out, std::string &message) {
            return drawProfilePicture(content, format, out, message);
        },
        error);
}

// Returns the code it is given, so that a caller can report and leave in one statement.
int fail(int code, const std::string &message)
{
    std::cerr << "tqtools3d profile: " << message << '\n';
    return code;
}

// Reads the line, opens the grid, samples it, then writes the rows and after them the pictures.
// The output goes one of two ways: CSV through an OutputFile that is renamed at the commit, or a
// GIS file that the point writer creates by its path. Ctrl-C is looked at between the stages, and
// a cancelled run returns its own exit code without an error message.
int runProfile(const Options &options)
{
    catchInterrupt();
    std::string error;
    const bool gisOutput = isGisFile(options.output);
    // For a GIS file this object gets an empty path and is never opened; it exists only so that
    // the CSV branch below can use it.
    OutputFile output(gisOutput ? std::string() : options.output);
    if (!gisOutput && !output.open(error))
        return fail(ExitCode::BAD_INPUT, error);
    TQTIN_3_12_0::TUVIKHeightSource::Line2D line;
    // Reading a line file can itself be cut short by Ctrl-C, so a failure then counts as cancelled
    // and not as bad input.
    if (!readLine(options, line, error))
        return interrupted() ? ExitCode::CANCELLED : fail(ExitCode::BAD_INPUT, error);

    TUVIKGdalRastHeightSource::Options choice;
    choice.band = options.band;
    choice.interpolation =
        options.interpolation == "bilinear" ? TUVIKGdalRastHeightSource::BILINEAR : TUVIKGdalRastHeightSource::NEAREST;
    choice.dummyValue = DUMMY_HEIGHT;
    choice.coordSystem = options.crs;
    std::unique_ptr<TUVIKGdalRastHeightSource> surface;
    // Opening comes before the progress display is created, so an unusable grid is reported as a
    // plain message.
    const long opened = TUVIKGdalRastHeightSource::open(options.grid.c_str(), choice, surface);
    if (opened != 0)
        return fail(ExitCode::BAD_INPUT, options.grid + ": not a usable grid (" + describeStatus(opened) + ")");

    RunProgress progress(options.progress);
    std::vector<ProfileRow> rows;
    progress.setTitle("profile");
    const long status = sampleProfile(*surface, line, options.step, &progress, rows);
    progress.finish();
    // Tested before the general check, because this value is also nonzero and would otherwise be
    // reported as a library failure.
    if (status == PROFILE_CANCELLED)
        return ExitCode::CANCELLED;
    if (status != 0)
        return fail(ExitCode::LIBRARY_FAILED, "the line sampling failed with " + describeStatus(status));

    // A reference obtained from `surface`, which therefore has to stay alive until the pictures
    // are drawn.
    const TUVIKPP_3_12_0::TUVIKCoordSystem &system = surface->getCoordSystem();
    if (gisOutput) {
        const long written = writePoints(options.output, system, rows);
        if (written != 0)
            return fail(ExitCode::BAD_INPUT, options.output + ": cannot be written (" + describeStatus(written) + ")");
    } else {
        // writeRows() looks at Ctrl-C only now and then, so it is checked once more after the last
        // row. Returning here skips the commit, and an existing file of that name stays as it was.
        if (!writeRows(output.stream(), rows) || interrupted())
            return ExitCode::CANCELLED;
        if (!output.commit(error))
            return fail(ExitCode::BAD_INPUT, error);
    }
    // The rows are already written at this point, so a picture that fails or is cancelled leaves
    // them in place.
    if (options.pictures.any() && !drawProfile(options, line, rows, system, error))
        return interrupted() ? ExitCode::CANCELLED : fail(ExitCode::BAD_INPUT, error);
    if (interrupted())
        return ExitCode::CANCELLED;
    // Goes to standard error, so that it does not mix with rows written to standard output.
    if (progress.talks())
        std::cerr << "tqtools3d profile: " << rows.size() << " positions along " << line.size() << " vertices\n";
    return ExitCode::SUCCESS;
}

} // namespace

Command addProfileCommand(CLI::App &parent)
{
    CLI::App *app = parent.add_subcommand(
        "profile", "Samples a height grid along a polyline: every vertex and a position every --step along each "
                   "segment, with bilinear (or nearest) heights at the grid's cell centres. Writes "
                   "\"distance,x,y,height\" rows after a header; a position without a height has an empty height.");
    // Shared, because the parser fills the options after this function has returned; the copy held
    // by the callback keeps them alive until the command runs.
    auto options = std::make_shared<Options>();
    addOptions(*app, *options);
    app->footer("Example: tqtools3d profile seabed.asc --line 0,0,500,250,1000,0 --step 2 -o profile.csv "
                "--svg profile.svg");
    return Command{app, [options]() { return runProfile(*options); }};
}

} // namespace tqcli
