// select: the soundings to show on a chart from XYZ or CSV text, written as
// the kept ones, each exactly as read.
#include "SelectCommand.h"

#include "ExitCode.h"
#include "LibraryStatus.h"
#include "OutputFile.h"
#include "SelectOptions.h"
#include "SelectRepair.h"
#include "SelectReport.h"
#include "SoundingText.h"

#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>
#include <tqtools3d/platform/foundation/TUVIKTerminalProgress.h>
#include <tqtools3d/selection/TUVIKSoundingSelection.h>
#include <tqtools3d/selection/TUVIKSoundingTextReader.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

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

int runSelect(const SelectOptions &options)
{
    std::string error;
    TUVIKSoundingTextReader::Options readerChoice;
    TUVIKSoundingSelection::Options selectionChoice;
    if (!readerOptions(options, readerChoice, error) || !selectionOptions(options, selectionChoice, error))
        return refuse(error);
    const TUVIKPP_3_12_0::TUVIKCoordSystem system =
        options.crs.empty() ? TUVIKPP_3_12_0::TUVIKCoordSystem::makeLocal(options.metresPerUnit)
                            : TUVIKPP_3_12_0::TUVIKCoordSystem(options.crs.c_str());
    if (system.getStatus() != 0)
        return refuse("--crs " + options.crs + ": not a coordinate system (" + describeStatus(system.getStatus()) +
                      ")");
    const bool repair = options.repairOption->count() != 0;
    if (repair && system.isGeographic())
        return refuse("--repair: give the soundings in a projected or local coordinate system");

    // The output is opened first, so that an unusable path ends the run before the work.
    OutputFile output(options.output);
    if (!output.open(error))
        return refuse(error);

    const Clock::time_point readStart = Clock::now();
    TUVIKSoundingTextReader::Result read;
    TUVIKSoundingSelection::Result selection;
    SelectRun run{options, read, selection, 0.0, 0.0, system.isGeographic()};
    const long readStatus = readInput(options, readerChoice, read);
    run.readSeconds = secondsSince(readStart);
    if (readStatus != 0)
        return refuse(readRefusal(readStatus, run));

    TUVIKPP_3_12_0::TUVIKTerminalProgress bar;
    bar.setTitle("selection");
    selectionChoice.progress = options.progress ? &bar : nullptr;
    const long status = TUVIKSoundingSelection::select(read.soundings, system, selectionChoice, selection);
    if (options.progress)
        bar.finish();
    if (status != 0) {
        const std::string refusal = selectionRefusal(status, run);
        if (!refusal.empty())
            return refuse(refusal);
        std::cerr << "tqtools3d select: the selection failed with " << describeStatus(status) << '\n';
        return ExitCode::LIBRARY_FAILED;
    }
    printWarnings(std::cerr, run);
    if (repair) {
        std::ostringstream repairSummary;
        const long repairStatus = repairSelection(read.soundings, system, selectionChoice, selection.groundFactor,
                                                  options.repair == "thin", selection.kept, repairSummary);
        if (repairStatus != 0) {
            std::cerr << "tqtools3d select: the repair failed with " << describeStatus(repairStatus) << '\n';
            return ExitCode::LIBRARY_FAILED;
        }
        if (!options.quiet)
            std::cerr << repairSummary.str();
    }

    const Clock::time_point writeStart = Clock::now();
    writeSoundingText(output.stream(), read.soundings, selection.kept, options.csv);
    if (!output.commit(error))
        return refuse(error);
    run.writeSeconds = secondsSince(writeStart);
    if (!options.quiet)
        printSummary(std::cerr, run, selection.kept.size());
    return ExitCode::SUCCESS;
}

} // namespace

Command addSelectCommand(CLI::App &parent)
{
    CLI::App *app = parent.add_subcommand(
        "select",
        "Selects the soundings to show on a chart. Reads \"x y z [id]\" lines (spaces, tabs, commas or "
        "semicolons; a first line of words is a header) and writes the kept soundings, as read, as \"x y z id\" "
        "lines in input order. Radii are distances on the ground in every coordinate system; z is a depth "
        "(positive down) unless --z elevation. A summary goes to standard error.");
    auto options = std::make_shared<SelectOptions>();
    addSelectOptions(*app, *options);
    app->footer("Example: tqtools3d select --scale 50000 --radius=-inf:10:6 --radius 10:inf:10 survey.xyz -o kept.xyz");
    return Command{app, [options]() { return runSelect(*options); }};
}

} // namespace tqcli
