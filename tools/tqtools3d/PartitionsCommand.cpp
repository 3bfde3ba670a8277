// partitions: the partitions a memory budget gives a survey in select's
// radius mode, as a table and a picture over the soundings' density.
#include "PartitionsCommand.h"

#include "ExitCode.h"
#include "LibraryStatus.h"
#include "NumberText.h"
#include "OutputFile.h"
#include "PictureFiles.h"
#include "RunProgress.h"
#include "pictures/PageText.h"
#include "pictures/PartitionsPicture.h"

#include <tqtools3d/gdal/TUVIKSoundingFileReader.h>
#include <tqtools3d/partition/TUVIKMemorySoundingSource.h>
#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>
#include <tqtools3d/platform/coord/TUVIKScaler.h>
#include <tqtools3d/suppression/TUVIKSoundingSuppression.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace tqcli {

namespace {

using TQTIN_3_12_0::TUVIKSoundingSuppression;
using TUVIKPP_3_12_0::TUVIKArray;
using Sounding = TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct;

// The values the command line fills in; the initial values are the defaults that the help shows
// where capture_default_str is used.
struct Options {
    std::string input;
    std::string output = "-";
    unsigned int budget = 100;
    double scale = 50000.0;
    double radius = 6.0;
    bool groundRadius = false;
    std::string layer;
    std::string crs;
    PictureFiles pictures;
    ProgressOptions progress;
};

// Depths beyond these have no radius; only the buffer the radius gives matters here.
constexpr double ALL_DEPTHS = 1e9;

// The parser keeps references to these fields and fills them when it parses, so `options` must
// outlive the parsing.
void addOptions(CLI::App &app, Options &options)
{
    app.add_option("input", options.input,
                   "sounding file: x y z text, a point layer (S-57 cell, GeoPackage, Shapefile, GeoJSON, CSV) or a "
                   "raster, as GDAL reads it")
        ->required();
    app.add_option("--layer", options.layer,
                   "the vector layer, where the file has several (SOUNDG of an S-57 cell "
                   "by default)");
    app.add_option("-o,--output", options.output,
                   "CSV table of the partitions (number, core box, soundings in the core and with the buffer), "
                   "or - for standard output")
        ->capture_default_str();
    app.add_option("--budget", options.budget, "memory budget in MiB, as select takes it")->capture_default_str();
    app.add_option("--scale", options.scale, "chart scale denominator")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--radius", options.radius,
                   "select's largest radius, chart millimetres (metres on the ground with --ground): the buffer "
                   "is four times it")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_flag("--ground", options.groundRadius, "the radius is metres on the ground");
    app.add_option("--crs", options.crs,
                   "coordinate system of the input (EPSG:<code>, PROJ string or WKT); "
                   "metres when absent");
    addPictureOptions(app, options.pictures, "the partitions over the soundings' density");
    addProgressOptions(app, options.progress);
}

// The soundings of `options.input` as GDAL's readers find them, and their coordinate system.
bool readSoundings(const Options &options, std::vector<Sounding> &soundings, TUVIKPP_3_12_0::TUVIKCoordSystem &system,
                   std::string &error)
{
    TQTIN_3_12_0::TUVIKSoundingFileReader::Options choice;
    choice.layer = options.layer;
    choice.coordSystem = options.crs;
    TQTIN_3_12_0::TUVIKSoundingFileReader reader(choice);
    std::unique_ptr<TQTIN_3_12_0::TUVIKMemorySoundingSource> read;
    const long status = reader.read(options.input.c_str(), read);
    if (status != 0) {
        error = options.input + ": " + describeStatus(status);
        // A failed line of 0 means that the failure belongs to no particular line, so none is
        // named.
        if (reader.getSummary().failedLine != 0)
            error += " at line " + std::to_string(reader.getSummary().failedLine);
        return false;
    }
    // The soundings are copied out, since the source that the reader made is destroyed when this
    // function returns.
    soundings = read->soundings();
    system = read->getCoordSystem();
    return true;
}

// Numbers the partitions from 1 in the order given. Without partitions the table is the header
// alone.
void writeTable(std::ostream &out, const std::vector<PartitionBox> &partitions)
{
    out << "partition,min_x,min_y,max_x,max_y,core,buffered\n";
    std::string text;
    for (std::size_t i = 0; i < partitions.size(); ++i) {
        const PartitionBox &p = partitions[i];
        text = std::to_string(i + 1);
        for (const double value : {p.core.minX, p.core.minY, p.core.maxX, p.core.maxY}) {
            text += ',';
            appendNumber(text, value);
        }
        text += ',' + std::to_string(p.coreCount) + ',' + std::to_string(p.bufferedCount) + '\n';
        out << text;
    }
}

// Returns the code it is given, so that a caller can report and leave in one statement.
int fail(int code, const std::string &message)
{
    std::cerr << "tqtools3d partitions: " << message << '\n';
    return code;
}

// Reads the survey, lets the library partition it, counts the soundings of each partition, then
// writes the table and after it the pictures. A return before the commit leaves an existing table
// file untouched, because the destructor of `output` discards the temporary one. Once the table is
// committed, a failed picture changes the exit code but not the table.
int runPartitions(const Options &options)
{
    catchInterrupt();
    std::string error;
    // Opened before the survey is read, so an output that cannot be written is reported before the
    // long work starts.
    OutputFile output(options.output);
    if (!output.open(error))
        return fail(ExitCode::BAD_INPUT, error);
    std::vector<Sounding> soundings;
    // Only a starting value: readSoundings() replaces it when it succeeds, and the run ends when
    // it does not.
    TUVIKPP_3_12_0::TUVIKCoordSystem system = TUVIKPP_3_12_0::TUVIKCoordSystem::makeLocal(1.0);
    if (!readSoundings(options, soundings, system, error))
        return fail(ExitCode::BAD_INPUT, error);
    // The partitioner works on stored integers: a centimetre, or 1e-7 degrees.
    const double resolution = system.isGeographic() ? 1e-7 : 0.01;
    // The scaler must be set before the source is built below, since the source is given this
    // system. The two horizontal steps equal those in MatchResolution.h.
    system.setScaler(TUVIKPP_3_12_0::TUVIKScaler(0.0, 0.0, 0.0, resolution, resolution, 0.01));

    PartitionsPictureContent content;
    // Counted before the vector is moved into the source; afterwards its size could no longer be
    // relied on.
    const std::size_t numRead = soundings.size();
    const TQTIN_3_12_0::TUVIKMemorySoundingSource source(system, std::move(soundings));
    if (source.getStatus() != 0)
        return fail(ExitCode::BAD_INPUT, options.input + ": " + describeStatus(source.getStatus()));
    // An input without soundings skips the partitioner and still gives a valid result: a table
    // with only its header, and a count of zero partitions.
    if (numRead != 0) {
        // Radius mode sets the buffer; without suppression the run then only partitions.
        RunProgress progress(options.progress);
        progress.setTitle("partitions");
        TUVIKSoundingSuppression partitioner(source, TUVIKSoundingSuppression::LOW_Z_BIAS, options.budget, &progress);
        // One row covers depths from -1e9 to 1e9, so a single radius holds for the whole survey.
        const TUVIKArray<TUVIKArray<double>> table{TUVIKArray<double>{-ALL_DEPTHS, ALL_DEPTHS, options.radius}};
        // Each later step runs only while the status is 0, so the status reported below is that of
        // the first step that failed.
        long status = partitioner.setRadiusMode(table, options.scale, options.groundRadius);
        if (status == 0)
            status = partitioner.setNoSuppressionMode();
        if (status == 0)
            status = partitioner.process();
        progress.finish();
        // Looked at before the status, so that a run stopped by Ctrl-C ends as cancelled and is
        // not reported as a library failure.
        if (interrupted())
            return ExitCode::CANCELLED;
        if (status != 0)
            return fail(ExitCode::LIBRARY_FAILED, "the partitioning failed with " + describeStatus(status));
        // In coordinate units of the survey. With the defaults, 6 mm at 1 : 50000 is 300 m on the
        // ground, and four times that makes 1200 units in a metre system.
        content.buffer = partitioner.getBufferSize();
        for (const TQTIN_3_12_0::TUVIKPartition &partition : partitioner) {
            PartitionBox box;
            partition.getCover().getBox(box.core.minX, box.core.minY, box.core.maxX, box.core.maxY);
            // The box is grown on all four sides: with a buffer of 1200, a core from 0 to 1000 is
            // counted from -1200 to 2200.
            const double b = content.buffer;
            const TUVIKPP_3_12_0::TUVIKnBox<double, 2> core(box.core.minX, box.core.minY, box.core.maxX, box.core.maxY);
            const TUVIKPP_3_12_0::TUVIKnBox<double, 2> grown(box.core.minX - b, box.core.minY - b, box.core.maxX + b,
                                                             box.core.maxY + b);
            // The second count includes the core's own soundings. Grown boxes of neighbours
            // overlap, so the buffered counts can add up to more than the number of soundings
            // read.
            box.coreCount = source.getNumSoundings(core, status);
            if (status == 0)
                box.bufferedCount = source.getNumSoundings(grown, status);
            if (status != 0)
                return fail(ExitCode::LIBRARY_FAILED, "counting failed with " + describeStatus(status));
            content.partitions.push_back(box);
        }
    }

    writeTable(output.stream(), content.partitions);
    // The last look at Ctrl-C before the table takes its final name; leaving here discards a
    // temporary file.
    if (interrupted())
        return ExitCode::CANCELLED;
    if (!output.commit(error))
        return fail(ExitCode::BAD_INPUT, error);

    if (options.pictures.any()) {
        // Borrowed, not copied: `source` must stay alive until the pictures are drawn.
        content.soundings = &source.soundings();
        TUVIKPP_3_12_0::TUVIKnBox<double, 2> extent;
        source.getExtent(extent);
        // A degree of longitude shortens with latitude, so the middle of the survey stands for all
        // of it: 50 to 54 gives 52. Without soundings there is no extent to use, and 0 is passed.
        content.ground = groundUnitsOf(system, numRead == 0 ? 0.0 : 0.5 * (extent.getMin(1) + extent.getMax(1)));
        // Keeps what follows the last slash, so "data/survey.xyz" is titled "survey.xyz"; a name
        // without a slash is used whole.
        const std::size_t slash = options.input.rfind('/');
        content.title = "Partitions of " + options.input.substr(slash == std::string::npos ? 0 : slash + 1) +
                        " under a budget of " + std::to_string(options.budget) + " MiB";
        // The radius is shown as it was given, in metres with --ground and otherwise in chart
        // millimetres with the scale, while the buffer is in coordinate units.
        content.notes.push_back(
            groupedNumber(static_cast<double>(numRead)) + " soundings; buffer " + shortNumber(content.buffer, 3) +
            " units, four times select's largest radius of " + shortNumber(options.radius, 3) +
            (options.groundRadius ? " m on the ground" : " mm at 1 : " + groupedNumber(options.scale)));
        // The function is called once for each picture asked for, with the same content, so the
        // formats show the same partitions.
        if (!writePictures(
                options.pictures,
                [&content](PictureFormat format, std::ostream &out, std::string &message) {
                    return drawPartitionsPicture(content, format, out, message);
                },
                error))
            return fail(ExitCode::BAD_INPUT, error);
    }
    // By now the table has been committed, so a cancelled exit here still leaves it in place.
    if (interrupted())
        return ExitCode::CANCELLED;
    // Goes to standard error, so that it does not mix with a table written to standard output.
    if (!options.progress.quiet)
        std::cerr << "tqtools3d partitions: " << content.partitions.size() << " partitions for " << numRead
                  << " soundings under " << options.budget << " MiB\n";
    return ExitCode::SUCCESS;
}

} // namespace

Command addPartitionsCommand(CLI::App &parent)
{
    CLI::App *app = parent.add_subcommand(
        "partitions", "Shows how select divides a survey under a memory budget: one row a partition with its core "
                      "box and the soundings in its core and in the core grown by the buffer, and a picture of the "
                      "partitions over the soundings' density.");
    // Shared, because the parser fills the options after this function has returned and the
    // callback reads them later still. The callback's copy of the pointer keeps them alive.
    auto options = std::make_shared<Options>();
    addOptions(*app, *options);
    app->footer("Example: tqtools3d partitions survey.xyz --budget 4 --scale 25000 --radius 5 -o partitions.csv "
                "--svg partitions.svg");
    return Command{app, [options]() { return runPartitions(*options); }};
}

} // namespace tqcli
