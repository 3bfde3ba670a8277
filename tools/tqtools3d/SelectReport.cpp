/*
 * Words the outcome of a select run for the user: refusals, warnings and a closing summary.
 * Refusals name the input line or the command-line option concerned and end with the description
 * of the status. The index of a problem sounding is used both for the line numbers and for the
 * soundings of the read result, so those two vectors must run in parallel. The run record holds
 * references, so the options and results behind it must outlive it.
 */
#include "SelectReport.h"

#include "LibraryStatus.h"

#include <tqtools3d/selection/TUVIKSelectionStatus.h>

#include <cstdio>
#include <sstream>

namespace tqcli {

namespace {

namespace Status = TQTIN_3_12_0::TUVIKSelectionStatus;
using Selection = TQTIN_3_12_0::TUVIKSoundingSelection;

// Ten significant digits instead of the stream's default six, so a northing of 5412345.67 prints
// in full and not as 5.41235e+06.
std::string number(double value)
{
    std::ostringstream text;
    text.precision(10);
    text << value;
    return text.str();
}

std::string inputName(const SelectRun &run) { return run.options.input == "-" ? "standard input" : run.options.input; }

// "INPUT line N" of the sounding with index `index`.
std::string soundingLine(const SelectRun &run, std::size_t index)
{
    // The checked access throws std::out_of_range if the index has no recorded line.
    return inputName(run) + " line " + std::to_string(run.read.lines.at(index));
}

std::string bandText(const SelectRun &run, std::size_t band)
{
    // Quotes the band as the user typed it, for example "--radius -inf:inf:6". An index past the
    // given bands yields the bare option name.
    return band < run.options.radii.size() ? "--radius " + run.options.radii[band] : "--radius";
}

// The command-line option of a selection option.
std::string optionFlag(const std::string &member)
{
    // Only names that differ from their option's spelling need a case here; the rest get the
    // dashes put in front, so "scale" becomes "--scale". A new option with a name of several words
    // needs its own case.
    if (member == "radii")
        return "--radius";
    if (member == "depthResolution")
        return "--depth-resolution";
    if (member == "fontHeight")
        return "--font-height";
    if (member == "fontWidth")
        return "--font-width";
    if (member == "decimalsBelow")
        return "--decimals-below";
    return "--" + member;
}

} // namespace

std::string readRefusal(long status, const SelectRun &run)
{
    std::string where = inputName(run);
    if (run.read.problemLine > 0)
        where += " line " + std::to_string(run.read.problemLine);
    if (status == Status::TEXT_BAD_COLUMNS)
        where = "--columns " + run.options.columns + ": " + where;
    return where + ": " + run.read.problem + " (" + describeStatus(status) + ")";
}

std::string selectionRefusal(long status, const SelectRun &run)
{
    const Selection::Result &r = run.selection;
    const Selection::Extent &e = r.extent;
    const std::string named = " (" + describeStatus(status) + ")";
    // The problem fields of the result are read only under the statuses they belong to. A new case
    // should use a field only where the library fills it for that status.
    switch (status) {
    case Status::BAD_OPTION:
        return optionFlag(r.problemOption) + ": not usable" + named;
    case Status::RADIUS_BAND_BAD:
        return bandText(run, r.problemBand) + ": FROM must be below TO and RADIUS a number of 0 or more" + named;
    case Status::RADIUS_BANDS_GAP:
        return bandText(run, r.problemBand) + ": a gap before this band; bands must meet end to end" + named;
    case Status::RADIUS_BANDS_OVERLAP:
        return bandText(run, r.problemBand) + ": overlaps another band; bands must meet end to end" + named;
    case Status::DEPTH_OUTSIDE_BANDS:
        return soundingLine(run, r.problemSounding) + ": depth " +
               number(run.read.soundings[r.problemSounding].position.z) + " lies in no --radius band" + named;
    // Gives both the resolution that was asked for and the one from the result, so the user can
    // copy a value that fits the extent.
    case Status::EXTENT_TOO_LARGE:
        return "the soundings span x " + number(e.minX) + " to " + number(e.maxX) + ", y " + number(e.minY) + " to " +
               number(e.maxY) + ": too far for --resolution " + number(run.options.resolution) +
               "; pass --resolution " + number(r.resolution) + " or coarser" + named;
    // One status covers two situations. In overplot mode the label limits the integer digits, so a
    // finer or coarser depth resolution is not offered; in other modes the resolution is what the
    // user can change.
    case Status::DEPTH_NOT_HELD:
        if (run.options.mode == "overplot")
            return soundingLine(run, r.problemSounding) + ": depth " +
                   number(run.read.soundings[r.problemSounding].position.z) +
                   " has more than five integer digits for a label (a no-data value? pass --nodata)" + named;
        return soundingLine(run, r.problemSounding) + ": depth " +
               number(run.read.soundings[r.problemSounding].position.z) + " cannot be held at --depth-resolution " +
               number(run.options.depthResolution) + "; pass --depth-resolution " + number(r.depthResolution) +
               " or a --nodata value" + named;
    case Status::NO_GROUND_FACTOR:
        return "--crs " + run.options.crs + ": the projection gives no ground scale at the soundings' centre" + named;
    case Status::LOCAL_PROJECTION_FAILED:
        return soundingLine(run, r.problemSounding) + ": cannot be carried into a projection centred on the " +
               "soundings; are they in --crs " + run.options.crs + "?" + named;
    case Status::TOO_MANY_SOUNDINGS:
        return inputName(run) + ": more soundings than one run holds" + named;
    default:
        return "";
    }
}

// The library's message is printed for each warning; the three kinds below also get a hint naming
// an option, and other kinds end after the message.
void printWarnings(std::ostream &out, const SelectRun &run)
{
    for (const Selection::Warning &w : run.selection.warnings) {
        out << "tqtools3d select: warning: " << w.message;
        if (w.kind == Selection::MOSTLY_NEGATIVE_DEPTHS)
            out << "; pass --z elevation for elevations";
        else if (w.kind == Selection::MOSTLY_POSITIVE_ELEVATIONS)
            out << "; leave out --z elevation for depths";
        else if (w.kind == Selection::DEPTHS_COARSENED)
            out << " (a no-data value? pass --nodata)";
        out << '\n';
    }
}

void printSummary(std::ostream &out, const SelectRun &run, std::size_t kept)
{
    const Selection::Result &r = run.selection;
    const TQTIN_3_12_0::TUVIKSoundingTextReader::Result &read = run.read;
    char seconds[160];
    // The selection's time comes from its own result and the others from the run record. A run
    // without repair adds 0 here and leaves the repair figure out of the text below.
    const double total = run.readSeconds + r.seconds.total + run.repairSeconds.value_or(0.0) + run.writeSeconds;
    // snprintf cuts the text at the buffer's size, so a longer breakdown needs a larger buffer to
    // appear whole.
    if (run.repairSeconds)
        std::snprintf(seconds, sizeof seconds, "%.2f s (read %.2f, select %.2f, repair %.2f, write %.2f)", total,
                      run.readSeconds, r.seconds.total, *run.repairSeconds, run.writeSeconds);
    else
        std::snprintf(seconds, sizeof seconds, "%.2f s (read %.2f, select %.2f, write %.2f)", total, run.readSeconds,
                      r.seconds.total, run.writeSeconds);
    out << "tqtools3d select: read " << read.numDataLines << " soundings; skipped " << read.numHeaderLines
        << " header line(s) and " << read.numNoData << " no-data sounding(s); kept " << kept << "; " << r.numPartitions
        << " partition(s)";
    // The budget is shown only when there were partitions for it to apply to.
    if (r.numPartitions > 0)
        out << " (budget " << r.budgetMB << " MiB)";
    // At most one of these notes appears. Geographic input gets the projection note without a
    // factor; for other input a factor of exactly 1 changes no radius and is not mentioned, and 0
    // or less prints nothing.
    if (run.geographic && r.groundFactor > 0.0)
        out << "; selected in a conformal projection centred on the soundings";
    else if (r.groundFactor > 0.0 && r.groundFactor != 1.0)
        out << "; radii scaled by " << number(r.groundFactor) << " units per ground metre";
    out << "; " << seconds << '\n';
}

} // namespace tqcli
