// validate: whether a selection written by select is fit for a chart, tested
// against the survey it was selected from.
#include "ValidateCommand.h"

#include "ExitCode.h"
#include "LibraryStatus.h"
#include "MatchResolution.h"
#include "NumberText.h"
#include "OutputFile.h"
#include "PictureFiles.h"
#include "SelectOptions.h"
#include "SelectPictures.h"
#include "SoundingText.h"
#include "ValidationReportText.h"
#include "ValidatorLabels.h"

#include <tqtools3d/partition/TUVIKMemorySoundingSource.h>
#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>
#include <tqtools3d/platform/coord/TUVIKScaler.h>
#include <tqtools3d/selection/TUVIKSoundingTextReader.h>
#include <tqtools3d/validation/TUVIKSelectionValidator.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace tqcli {

namespace {

using TQTIN_3_12_0::TUVIKSelectionValidator;
using TQTIN_3_12_0::TUVIKSoundingSuppression;
using TQTIN_3_12_0::TUVIKValidationReport;
using TUVIKPP_3_12_0::TUVIKArray;

// CLI11 writes the parsed values straight into these fields, and the initial values double as the
// defaults shown in the help. Sizes, radii and depths stay in the units the user typed;
// runValidate converts what the validator needs.
struct Options {
    std::string survey;
    std::string selection;
    std::string output = "-";
    std::string json;
    std::string failures;
    std::string mode = "radius";
    std::string z = "depth";
    std::vector<std::string> radii{"-inf:inf:6"};
    bool groundRadii = false;
    double scale = 50000.0;
    double edgeTolerance = 0.5;
    std::string crs;
    double metresPerUnit = 1.0;
    double resolution = 0.0; ///< 0: the default for the system
    double depthResolution = 0.01;
    LabelOptions labels;
    PictureFiles pictures;
};

// An empty string tells CLI11 that the text is accepted, and any other string is shown as the
// error. The finite test is there because "inf" and "nan" can be read as numbers, and an infinite
// scale or resolution would spoil every length derived from it.
CLI::Validator positiveNumber()
{
    return CLI::Validator(
        [](std::string &text) {
            double value = 0.0;
            if (CLI::detail::lexical_cast(text, value) && std::isfinite(value) && value > 0.0)
                return std::string();
            return std::string("must be a finite number above 0");
        },
        "POSITIVE");
}

// "from:to:radius" depth bands (inf allowed) into rows of z; elevations are
// depths turned over, so their bands are too.
bool parseRadii(const std::vector<std::string> &rows, bool elevation, TUVIKArray<TUVIKArray<double>> &table,
                std::string &error)
{
    // Rows are appended to the table in the order given. A bad row ends the parse with the rows
    // before it already appended, so the table is of use only after a true result.
    for (const std::string &row : rows) {
        double values[3];
        const char *at = row.c_str();
        bool valid = true;
        // For "-inf:inf:6", strtod reads -inf and stops at the first colon, reads inf and stops at
        // the second, then reads 6 and must stop at the end of the text. A field where strtod
        // consumes nothing, as in "0::6", leaves end equal to at and is turned down, and so is
        // trailing text such as "0:10:6mm".
        for (int i = 0; i < 3 && valid; ++i) {
            char *end = nullptr;
            values[i] = std::strtod(at, &end);
            valid = end != at && (i == 2 ? *end == '\0' : *end == ':');
            // Steps over the colon. After a bad field the pointer may lie just past the
            // terminator, but valid is then false and the loop ends before it is read.
            at = end + (i == 2 ? 0 : 1);
        }
        if (!valid) {
            error = "--radius " + row + ": expected FROM:TO:RADIUS";
            return false;
        }
        // Negating a band swaps its ends, so they are exchanged to keep the lower z first: depths
        // 10:20:6 become elevations -20:-10:6.
        if (elevation)
            table.append(TUVIKArray<double>{-values[1], -values[0], values[2]});
        else
            table.append(TUVIKArray<double>{values[0], values[1], values[2]});
    }
    return true;
}

// The path - reads standard input. The caller's soundings are replaced only on success; on failure
// error holds a message without the program's name, which runValidate puts in front.
bool readFile(const std::string &path, std::vector<Sounding> &soundings, std::string &error)
{
    using TQTIN_3_12_0::TUVIKSoundingTextReader;
    TUVIKSoundingTextReader::Result read;
    const long status = path == "-" ? TUVIKSoundingTextReader::readStream(stdin, {}, read)
                                    : TUVIKSoundingTextReader::readFile(path, {}, read);
    if (status != 0) {
        // The message grows from what the reader knows: the path, then the line when one is
        // recorded (0 means none), then the reader's own words or, lacking those, the description
        // of the status.
        error = path + (read.problemLine != 0 ? ": line " + std::to_string(read.problemLine) : std::string()) + ": " +
                (read.problem.empty() ? describeStatus(status) : read.problem);
        return false;
    }
    // Takes over the reader's vector without copying a survey that may be large.
    soundings.swap(read.soundings);
    return true;
}

// Each option keeps a reference to its field, so options has to stay at the same address until
// parsing is over. The checks registered here are what runValidate relies on for a known mode and
// z and for a scale above 0.
void addOptions(CLI::App &app, Options &options)
{
    app.add_option("survey", options.survey, "the survey the selection was made from")->required();
    app.add_option("selection", options.selection, "the kept soundings, as select writes them")->required();
    app.add_option("-o,--output", options.output, "report as text, or - for standard output")->capture_default_str();
    app.add_option("--json", options.json, "report as JSON, with every failure");
    app.add_option("--failures", options.failures,
                   "the failing soundings as \"x y z id test\" lines, one for each test failed");
    app.add_option("--mode", options.mode,
                   "the mode select ran in: radius or overplot also test reach and legibility, by the radius bands "
                   "or by the labels' footprints; none tests triangles and edges only")
        ->check(CLI::IsMember({"radius", "overplot", "none"}))
        ->capture_default_str();
    app.add_option("--z", options.z, "depth: z is positive down; elevation: z is negative down")
        ->check(CLI::IsMember({"depth", "elevation"}))
        ->capture_default_str();
    // A vector option would otherwise go on collecting the words after it. With one value per
    // --radius, the file names that follow still reach survey and selection, and several bands are
    // given by repeating the option.
    app.add_option("--radius", options.radii,
                   "FROM:TO:RADIUS depth bands as given to select, in chart millimetres (metres on the ground with "
                   "--ground)")
        ->allow_extra_args(false)
        ->capture_default_str();
    app.add_flag("--ground", options.groundRadii, "radii are metres on the ground");
    addLabelOptions(app, options.labels);
    app.add_option("--scale", options.scale, "chart scale denominator")->check(positiveNumber())->capture_default_str();
    app.add_option("--edge-tolerance", options.edgeTolerance, "edge-test tolerance in chart millimetres")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    app.add_option("--crs", options.crs, "coordinate system of the inputs; a local system of metres when absent");
    app.add_option("--unit", options.metresPerUnit, "metres per coordinate unit of the local system")
        ->check(positiveNumber())
        ->capture_default_str();
    // No default is captured because 0 stands for "not given". The check refuses a typed 0, so
    // runValidate can take 0 as the sign to choose a default from the coordinate system.
    app.add_option("--resolution", options.resolution,
                   "resolution to which kept positions match source positions, in the system's unit; by default "
                   "0.01, or 1e-7 in a geographic system (degrees)")
        ->check(positiveNumber());
    app.add_option("--depth-resolution", options.depthResolution, "resolution to which kept depths match source depths")
        ->check(positiveNumber())
        ->capture_default_str();
    addPictureOptions(app, options.pictures, "the selection at the chart's scale with its failing soundings in red");
}

// A sounding that failed two tests has two failure records and so gets two lines. The commit comes
// last, after every line has been streamed, and its result is the function's result.
bool writeFailures(OutputFile &file, const TUVIKValidationReport &report, std::string &error)
{
    if (!file.open(error))
        return false;
    std::string line;
    for (const TUVIKValidationReport::Failure &f : report.failures) {
        line.clear();
        appendNumber(line, f.sounding.position.x);
        line += ' ';
        appendNumber(line, f.sounding.position.y);
        line += ' ';
        appendNumber(line, f.sounding.position.z);
        line += ' ' + std::to_string(f.sounding.id) + ' ' + failureName(f.type) + '\n';
        file.stream() << line;
    }
    return file.commit(error);
}

// The selection at the chart's scale, each failure a red mark on its source sounding.
bool drawPictures(const Options &options, const TUVIKPP_3_12_0::TUVIKCoordSystem &system,
                  const TQTIN_3_12_0::TUVIKMemorySoundingSource &survey, const std::vector<Sounding> &kept,
                  const std::vector<SelectPictureInput::Band> &bands, const TUVIKValidationReport &report,
                  std::string &error)
{
    // Drawn on the ground as the validator measures: the system's unit times
    // the projection's scale at the survey's centre; geographic soundings in
    // degrees of the local latitude, as select draws them.
    TUVIKPP_3_12_0::TUVIKnBox<double, 2> extent;
    survey.getExtent(extent);
    double meridional = 1.0, parallel = 1.0;
    // An empty survey has no centre, so the scale factors are not asked for. When the query fails,
    // both factors are set back to 1, whatever it may have stored in them.
    if (extent.isEmpty() ||
        system.getScaleFactors(0.5 * (extent.getMin(0) + extent.getMax(0)), 0.5 * (extent.getMin(1) + extent.getMax(1)),
                               meridional, parallel) != 0)
        meridional = parallel = 1.0;
    // The geometric mean stands for both directions where they differ. With a unit factor of 0.001
    // and both scales at 0.9996, this gives 0.9996 units per ground metre, and metresPerUnit below
    // becomes about 1.0004.
    const double unitsPerGroundMetre = std::sqrt(meridional * parallel) * system.mmOnGroundToUserFactor() * 1000.0;
    // The labels show depths, positive down.
    const double toDepth = options.z == "elevation" ? -1.0 : 1.0;
    // A copy is turned over, because kept belongs to the caller and stays in the sign of the
    // input.
    std::vector<Sounding> keptDepths = kept;
    for (Sounding &s : keptDepths)
        s.position.z *= toDepth;
    // The picture holds plain pointers to the system, the survey and keptDepths, so these must
    // live until writeSelectionPictures returns.
    SelectPictureInput picture;
    picture.system = &system;
    picture.survey = &survey.soundings();
    picture.kept = &keptDepths;
    // A geographic system keeps the picture's own default, since one figure cannot describe
    // degrees in both directions. The test above 0 also keeps the division from a zero factor.
    if (!system.isGeographic() && unitsPerGroundMetre > 0.0)
        picture.metresPerUnit = 1.0 / unitsPerGroundMetre;
    picture.scale = options.scale;
    picture.mode = options.mode;
    picture.radii = bands;
    picture.groundRadii = options.groundRadii;
    picture.fontHeight = options.labels.fontHeight;
    picture.fontWidth = options.labels.fontWidth;
    picture.decimalsBelow = options.labels.decimalsBelow;
    std::string counts;
    // The index serves both as position in numFailures and, by the cast, as the test's type, so
    // the enumerators must run from 0 without gaps. Two failed triangle tests add "2 triangle" to
    // the note.
    for (std::size_t type = 0; type < TUVIKValidationReport::NUM_FAILURE_TYPES; ++type) {
        counts += (type == 0 ? "" : ", ") + std::to_string(report.numFailures[type]) + ' ' +
                  failureName(static_cast<TUVIKValidationReport::Failure_Type>(type));
    }
    for (const TUVIKValidationReport::Failure &f : report.failures)
        picture.failures.push_back(f.sounding);
    picture.notes.push_back("Failed tests: " + counts);
    return writeSelectionPictures(options.pictures, picture, error);
}

// Works in three stages: read and check the inputs, validate, then write the outputs. Unreadable
// input, a bad coordinate system and outputs that cannot be written give BAD_INPUT, a failing
// library call gives LIBRARY_FAILED, and a selection that fails its tests gives CHECK_FAILED.
int runValidate(const Options &options)
{
    const std::string name = "tqtools3d validate: ";
    std::string error;
    std::vector<Sounding> survey, kept;
    TUVIKArray<TUVIKArray<double>> table;
    // The chain stops at the first failure, so error describes that one alone.
    if (!readFile(options.survey, survey, error) || !readFile(options.selection, kept, error) ||
        !parseRadii(options.radii, options.z == "elevation", table, error)) {
        std::cerr << name << error << '\n';
        return ExitCode::BAD_INPUT;
    }
    TUVIKPP_3_12_0::TUVIKCoordSystem system = options.crs.empty()
                                                  ? TUVIKPP_3_12_0::TUVIKCoordSystem::makeLocal(options.metresPerUnit)
                                                  : TUVIKPP_3_12_0::TUVIKCoordSystem(options.crs.c_str());
    if (system.getStatus() != 0) {
        std::cerr << name << "--crs " << options.crs << ": not a coordinate system ("
                  << describeStatus(system.getStatus()) << ")\n";
        return ExitCode::BAD_INPUT;
    }
    const double resolution = options.resolution > 0.0 ? options.resolution
                              : system.isGeographic()  ? DEGREE_MATCH_RESOLUTION
                                                       : GROUND_MATCH_RESOLUTION;
    // Set before the source is built from the system, so that kept and source soundings are
    // matched at the resolution chosen here.
    system.setScaler(TUVIKPP_3_12_0::TUVIKScaler(0.0, 0.0, 0.0, resolution, resolution, options.depthResolution));

    // The survey vector is moved from here on; later code reads the soundings through source.
    const TQTIN_3_12_0::TUVIKMemorySoundingSource source(system, std::move(survey));
    // Must be filled before the next loop changes the radii: the picture wants them as typed, the
    // validator in ground metres. At 1:50000 a radius of 6 mm becomes 6 * 50000 / 1000 = 300 m.
    // For elevations the swap made by parseRadii is undone, so -20:-10 is 10:20 again.
    std::vector<SelectPictureInput::Band> bands; // depths, as given
    for (const TUVIKArray<double> &row : table)
        bands.push_back(options.z == "elevation" ? SelectPictureInput::Band{-row[1], -row[0], row[2]}
                                                 : SelectPictureInput::Band{row[0], row[1], row[2]});
    // Radii are given to the validator in metres on the ground, as select measures them.
    for (TUVIKArray<double> &row : table)
        row[2] = options.groundRadii ? row[2] : row[2] * options.scale / 1000.0;
    // The bias names the end of z where the shoal soundings lie: low z when z is a depth, high z
    // when it is an elevation.
    const TUVIKSoundingSuppression::Bias_Type bias =
        options.z == "depth" ? TUVIKSoundingSuppression::LOW_Z_BIAS : TUVIKSoundingSuppression::HIGH_Z_BIAS;
    // Each step runs only while the status is still 0, so the first failure is the one reported.
    // In mode none neither reach setting is made, and the validator goes on with the triangle and
    // edge tests.
    TUVIKSelectionValidator validator(source, bias, options.scale);
    long status = validator.getStatus();
    if (status == 0)
        status = validator.setEdgeTolerance(options.edgeTolerance);
    if (status == 0 && options.mode == "radius")
        status = validator.setRadiusMode(table, true);
    if (status == 0 && options.mode == "overplot")
        status = setOverplotLabels(validator, options.labels);
    TUVIKValidationReport report;
    if (status == 0)
        status = validator.validate(kept, report);
    if (status != 0) {
        std::cerr << name << "the validation failed with " << describeStatus(status) << '\n';
        return ExitCode::LIBRARY_FAILED;
    }

    // Every output appears whole or not at all.
    OutputFile text(options.output);
    // The main report is opened first but committed last. An error in the JSON, the failures or
    // the pictures returns before that commit, whereas outputs committed earlier in the run
    // remain.
    if (!text.open(error)) {
        std::cerr << name << error << '\n';
        return ExitCode::BAD_INPUT;
    }
    writeValidationText(text.stream(), report);
    if (!options.json.empty()) {
        OutputFile json(options.json);
        if (!json.open(error)) {
            std::cerr << name << error << '\n';
            return ExitCode::BAD_INPUT;
        }
        writeValidationJson(json.stream(), report, kept);
        if (!json.commit(error)) {
            std::cerr << name << error << '\n';
            return ExitCode::BAD_INPUT;
        }
    }
    if (!options.failures.empty()) {
        OutputFile failures(options.failures);
        if (!writeFailures(failures, report, error)) {
            std::cerr << name << error << '\n';
            return ExitCode::BAD_INPUT;
        }
    }
    // Pictures come after the validation because they mark its failures, and the work is skipped
    // when none was asked for.
    if (options.pictures.any() && !drawPictures(options, system, source, kept, bands, report, error)) {
        std::cerr << name << error << '\n';
        return ExitCode::BAD_INPUT;
    }
    if (!text.commit(error)) {
        std::cerr << name << error << '\n';
        return ExitCode::BAD_INPUT;
    }
    // passes() alone is not enough: a selection without failed tests still gives CHECK_FAILED when
    // the shoalest sounding was dropped. Both reports state their result by the same condition, so
    // a change here belongs there too.
    return report.passes() && report.shoalestKept ? ExitCode::SUCCESS : ExitCode::CHECK_FAILED;
}

} // namespace

Command addValidateCommand(CLI::App &parent)
{
    CLI::App *app = parent.add_subcommand(
        "validate", "Tests whether a selection is fit for a chart: no dropped sounding shoaler than the kept ones "
                    "around it (triangle and edge tests on the kept soundings' triangulation), none out of reach "
                    "of a kept one no deeper, the shoalest one kept. Exits with 1 when a test fails.");
    // The options must outlive this function, since CLI11 fills them during the later parse and
    // the command reads them after that. The lambda's shared pointer keeps them alive as long as
    // the returned Command exists.
    auto options = std::make_shared<Options>();
    addOptions(*app, *options);
    // The equals sign ties the band to --radius although its text starts with a dash.
    app->footer("Example: tqtools3d validate --scale 50000 --radius=-inf:inf:6 survey.xyz kept.xyz --json report.json");
    return Command{app, [options]() { return runValidate(*options); }};
}

} // namespace tqcli
