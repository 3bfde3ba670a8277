// select: the soundings to show on a chart from XYZ or CSV text or any file
// GDAL reads, written as the kept ones, each exactly as read.
#include "SelectCommand.h"

#include "ExitCode.h"
#include "LibraryStatus.h"
#include "OutputFile.h"
#include "RunProgress.h"
#include "SelectInput.h"
#include "SelectOptions.h"
#include "SelectPictures.h"
#include "SelectRepair.h"
#include "SelectReport.h"
#include "SoundingText.h"

#include <tqtools3d/gdal/TUVIKOgrPointWriter.h>
#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>
#include <tqtools3d/selection/TUVIKSoundingSelection.h>
#include <tqtools3d/selection/TUVIKSoundingTextReader.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tqcli {

namespace {

using TQTIN_3_12_0::TUVIKSoundingSelection;
using TQTIN_3_12_0::TUVIKSoundingTextReader;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

int refuse(const std::string &message)
{
    std::cerr << "tqtools3d select: " << message << '\n';
    return ExitCode::BAD_INPUT;
}

long readInput(const SelectOptions &options, const TUVIKSoundingTextReader::Options &reader,
               TUVIKSoundingTextReader::Result &read)
{
    if (options.input == "-")
        return TUVIKSoundingTextReader::readStream(stdin, reader, read);
    return TUVIKSoundingTextReader::readFile(options.input, reader, read);
}

// Whether `path` names a GIS file that GDAL writes, rather than text.
bool isGisFile(const std::string &path, bool &csv)
{
    // `csv` goes in as the --csv flag and can only be raised: kept.csv sets it without the flag,
    // and kept.xyz leaves it as it was. CSV counts as text here although the point writer knows
    // the format, so it takes the OutputFile path in runSelect.
    std::string format;
    if (TQTIN_3_12_0::TUVIKOgrPointWriter::formatForPath(path.c_str(), format) != 0)
        return false;
    csv = csv || format == "CSV";
    return format != "CSV";
}

// The kept soundings as a GIS file of 3-D points with DEPTH and id fields.
long writeGisFile(const std::string &path, const TUVIKPP_3_12_0::TUVIKCoordSystem &system,
                  const std::vector<Sounding> &soundings, const std::vector<std::size_t> &kept)
{
    // The writer takes the soundings themselves and not indices, so the kept ones are copied out
    // in the order of `kept`.
    std::vector<Sounding> chosen;
    chosen.reserve(kept.size());
    for (const std::size_t index : kept)
        chosen.push_back(soundings[index]);
    return TQTIN_3_12_0::TUVIKOgrPointWriter().write(path.c_str(), system, chosen);
}

// The selection at the chart's scale; after a repair (`beforeRepair`: the
// selection's indices, ascending) the soundings it added back stand out.
bool drawPictures(const SelectOptions &options, const TUVIKPP_3_12_0::TUVIKCoordSystem &system,
                  const TUVIKSoundingSelection::Options &choice, const TUVIKSoundingTextReader::Result &read,
                  const TUVIKSoundingSelection::Result &selection, const std::vector<std::size_t> *beforeRepair,
                  std::string &error)
{
    SelectPictureInput picture;
    // The labels show depths, positive down.
    const double toDepth = choice.z == TUVIKSoundingSelection::ELEVATION ? -1.0 : 1.0;
    std::vector<Sounding> kept;
    kept.reserve(selection.kept.size());
    for (const std::size_t index : selection.kept) {
        // The binary search needs `beforeRepair` ascending, while `selection.kept` may have any
        // order. What is stored is the position in the local `kept`, not the index in the survey:
        // its size before the push_back is the place this sounding is about to take.
        if (beforeRepair != nullptr && !std::binary_search(beforeRepair->begin(), beforeRepair->end(), index))
            picture.added.push_back(kept.size());
        Sounding s = read.soundings[index];
        s.position.z *= toDepth;
        kept.push_back(s);
    }
    // The repair leaves kept = before + added - dropped, solved here for dropped: 100 before, 5
    // added and 103 kept give 2 dropped.
    if (beforeRepair != nullptr)
        picture.notes.push_back("Repair: " + std::to_string(picture.added.size()) + " added back, " +
                                std::to_string(beforeRepair->size() + picture.added.size() - kept.size()) + " dropped");
    // The picture holds plain pointers to the system, the survey and the local `kept`, so all
    // three have to outlive the writeSelectionPictures call at the end.
    picture.system = &system;
    picture.survey = &read.soundings;
    picture.kept = &kept;
    picture.numPartitions = selection.numPartitions;
    for (const TUVIKSoundingSelection::PartitionCore &core : selection.partitions) {
        DataQuad outline;
        std::copy(core.x, core.x + 4, outline.x);
        std::copy(core.y, core.y + 4, outline.y);
        picture.partitions.push_back(outline);
    }
    // The test for a positive factor guards the division; otherwise, and for geographic systems,
    // metresPerUnit keeps its default. A factor of 2 gives 0.5.
    if (!system.isGeographic() && selection.groundFactor > 0.0)
        picture.metresPerUnit = 1.0 / selection.groundFactor;
    picture.scale = options.scale;
    picture.mode = options.mode;
    for (const TUVIKSoundingSelection::RadiusBand &band : choice.radii)
        picture.radii.push_back({band.from, band.to, band.radius});
    picture.groundRadii = options.groundRadii;
    picture.fontHeight = options.labels.fontHeight;
    picture.fontWidth = options.labels.fontWidth;
    picture.decimalsBelow = options.labels.decimalsBelow;
    picture.window = pictureWindow(options.pictureWindow);
    return writeSelectionPictures(options.pictures, picture, error);
}

// Runs one selection from checked options to exit code: read, select, optionally repair, write,
// draw. Ctrl-C is looked at between the stages and before a failure is judged in most of them,
// because a stopped stage can look like a failed one.
int runSelect(const SelectOptions &options)
{
    catchInterrupt();
    std::string error;
    TUVIKSoundingTextReader::Options readerChoice;
    TUVIKSoundingSelection::Options selectionChoice;
    if (!readerOptions(options, readerChoice, error) || !selectionOptions(options, selectionChoice, error))
        return refuse(error);
    // Without --crs this is a local system scaled by --unit. It is provisional for files read
    // through GDAL, as readSoundingFile replaces it with the system of the source.
    TUVIKPP_3_12_0::TUVIKCoordSystem system = options.crs.empty()
                                                  ? TUVIKPP_3_12_0::TUVIKCoordSystem::makeLocal(options.metresPerUnit)
                                                  : TUVIKPP_3_12_0::TUVIKCoordSystem(options.crs.c_str());
    if (system.getStatus() != 0)
        return refuse("--crs " + options.crs + ": not a coordinate system (" + describeStatus(system.getStatus()) +
                      ")");
    // The option's count is asked, not its value: a bare --repair carries no word, so the string
    // alone could not tell it from no --repair at all.
    const bool repair = options.repairOption->count() != 0;

    // The output is opened first, so that an unusable path ends the run before the work.
    bool csv = options.csv;
    const bool gisOutput = isGisFile(options.output, csv);
    // For a GIS file the OutputFile is neither opened nor committed; writeGisFile hands the path
    // to the point writer after the selection.
    OutputFile output(gisOutput ? std::string() : options.output);
    if (!gisOutput && !output.open(error))
        return refuse(error);

    const Clock::time_point readStart = Clock::now();
    TUVIKSoundingTextReader::Result read;
    TUVIKSoundingSelection::Result selection;
    if (isSoundingText(options.input)) {
        // This run only gives readRefusal its context, so its times are zero. The one used for the
        // rest of the work is built after reading.
        SelectRun run{options, read, selection, 0.0, 0.0, system.isGeographic(), std::nullopt};
        const long readStatus = readInput(options, readerChoice, read);
        // Ctrl-C can break off the read with an error status, so it is tested first and reported
        // as cancelled, not as bad input.
        if (readStatus != 0)
            return interrupted() ? ExitCode::CANCELLED : refuse(readRefusal(readStatus, run));
    } else {
        if (!readSoundingFile(options, options.z == "elevation", read, system, error))
            return refuse(error);
        // drawPictures takes its sign from this field too, so leaving ELEVATION here would turn
        // the depths negative on the labels.
        selectionChoice.z = TUVIKSoundingSelection::DEPTH; // the reader gives depths whatever the file holds
    }
    // Built only now because readSoundingFile may have replaced `system`, and with it the answer
    // of isGeographic().
    SelectRun run{options, read, selection, secondsSince(readStart), 0.0, system.isGeographic(), std::nullopt};
    if (interrupted())
        return ExitCode::CANCELLED;

    RunProgress progress(ProgressOptions{options.progress, options.quiet});
    progress.setTitle("selection");
    // `selectionChoice` keeps this pointer when it is passed on to repairSelection and
    // drawPictures, so `progress` has to stay alive until they are done.
    selectionChoice.progress = &progress;
    const long status = TUVIKSoundingSelection::select(read.soundings, system, selectionChoice, selection);
    progress.finish();
    if (interrupted())
        return ExitCode::CANCELLED;
    if (status != 0) {
        // A text from selectionRefusal marks a status that is answered as bad input; an empty one
        // leaves it as a library failure, with a different exit code.
        const std::string refusal = selectionRefusal(status, run);
        if (!refusal.empty())
            return refuse(refusal);
        std::cerr << "tqtools3d select: the selection failed with " << describeStatus(status) << '\n';
        return ExitCode::LIBRARY_FAILED;
    }
    printWarnings(std::cerr, run);
    std::vector<std::size_t> beforeRepair;
    if (repair) {
        // Copied before repairSelection changes `selection.kept`, and sorted for the binary search
        // in drawPictures. Sorting the copy leaves the order of the kept soundings themselves
        // alone.
        beforeRepair = selection.kept;
        std::sort(beforeRepair.begin(), beforeRepair.end());
        std::ostringstream repairSummary;
        const Clock::time_point repairStart = Clock::now();
        // The summary is collected in a string stream, so it reaches standard error only after the
        // repair has succeeded and only without --quiet.
        const long repairStatus =
            repairSelection(read.soundings, system, selectionChoice, selection.groundFactor, options.repair == "thin",
                            options.edgeTolerance, selection.kept, repairSummary);
        run.repairSeconds = secondsSince(repairStart);
        if (repairStatus != 0) {
            std::cerr << "tqtools3d select: the repair failed with " << describeStatus(repairStatus) << '\n';
            return ExitCode::LIBRARY_FAILED;
        }
        if (!options.quiet)
            std::cerr << repairSummary.str();
    }

    const Clock::time_point writeStart = Clock::now();
    if (gisOutput) {
        const long written = writeGisFile(options.output, system, read.soundings, selection.kept);
        if (written != 0)
            return refuse(options.output + ": cannot be written (" + describeStatus(written) + ")");
    } else {
        // The interrupt test stands between writing and commit, so a run stopped here returns
        // without committing the output.
        writeSoundingText(output.stream(), read.soundings, selection.kept, csv);
        if (interrupted())
            return ExitCode::CANCELLED;
        if (!output.commit(error))
            return refuse(error);
    }
    // Taken before the pictures are drawn, so the write time covers the soundings alone.
    run.writeSeconds = secondsSince(writeStart);
    // The soundings are already written at this point: a picture that fails or is cancelled
    // changes the exit code but does not take them back.
    if (options.pictures.any() &&
        !drawPictures(options, system, selectionChoice, read, selection, repair ? &beforeRepair : nullptr, error))
        return interrupted() ? ExitCode::CANCELLED : refuse(error);
    if (interrupted())
        return ExitCode::CANCELLED;
    if (!options.quiet)
        printSummary(std::cerr, run, selection.kept.size());
    return ExitCode::SUCCESS;
}

} // namespace

Command addSelectCommand(CLI::App &parent)
{
    CLI::App *app = parent.add_subcommand(
        "select", "Selects the soundings to show on a chart. Reads \"x y z [id]\" lines (spaces, tabs, commas or "
                  "semicolons; a first line of words is a header), or any point layer or raster GDAL reads, and writes "
                  "the kept soundings, as read, as \"x y z id\" "
                  "lines in input order. Radii are distances on the ground in every coordinate system; z is a depth "
                  "(positive down) unless --z elevation. A summary goes to standard error.");
    // CLI11 keeps references to the fields of this object and fills them while parsing, after this
    // function has returned. The callback's copy of the shared pointer keeps it alive until the
    // run.
    auto options = std::make_shared<SelectOptions>();
    addSelectOptions(*app, *options);
    app->footer("Example: tqtools3d select --scale 50000 --radius=-inf:10:6 --radius 10:inf:10 survey.xyz -o kept.xyz");
    return Command{app, [options]() { return runSelect(*options); }};
}

} // namespace tqcli
