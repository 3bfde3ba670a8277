// select: the soundings to show on a chart from "x y z [id]" text, written
// as the kept ones.
#include "SelectCommand.h"

#include "ExitCode.h"
#include "LibraryStatus.h"
#include "OutputFile.h"
#include "SoundingText.h"

#include <tqtools3d/partition/TUVIKMemorySoundingSource.h>
#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>
#include <tqtools3d/platform/coord/TUVIKScaler.h>
#include <tqtools3d/platform/display/TUVIKFont2.h>
#include <tqtools3d/platform/display/TUVIKSoundingAttributes.h>
#include <tqtools3d/platform/display/TUVIKSoundingRounding.h>
#include <tqtools3d/platform/display/TUVIKSymbolSet.h>
#include <tqtools3d/platform/foundation/TUVIKTerminalProgress.h>
#include <tqtools3d/suppression/TUVIKSoundingSuppression.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tqcli {

namespace {

using TQTIN_3_12_0::TUVIKSoundingSuppression;
using TUVIKPP_3_12_0::TUVIKArray;

struct Options {
    std::string input;
    std::string output = "-";
    std::string mode = "radius";
    std::string bias = "low";
    std::vector<std::string> radii{"-1e9:1e9:6"};
    bool groundRadii = false;
    double scale = 50000.0;
    unsigned int budget = 100;
    std::string crs;
    double metresPerUnit = 1.0;
    double resolution = 0.0; // chosen by the coordinate system when not given
    double depthResolution = 0.01;
    double fontHeight = 2.0;
    double fontWidth = 1.4;
    double decimalsBelow = 31.0;
    bool csv = false;
    bool progress = false;
};

// Numbers given as options must be finite (CLI11's own range checks let
// infinities through to their bounds or print the bound in full), and for
// sizes and scales also above 0.
CLI::Validator finiteNumber(bool aboveZero)
{
    return CLI::Validator(
        [aboveZero](std::string &text) {
            double value = 0.0;
            const bool valid =
                CLI::detail::lexical_cast(text, value) && std::isfinite(value) && (!aboveZero || value > 0.0);
            if (valid)
                return std::string();
            return std::string(aboveZero ? "must be a finite number above 0" : "must be a finite number");
        },
        aboveZero ? "POSITIVE" : "FINITE");
}

// "from:to:radius" rows into a radius table.
bool parseRadii(const std::vector<std::string> &rows, TUVIKArray<TUVIKArray<double>> &table, std::string &error)
{
    for (const std::string &row : rows) {
        std::istringstream fields(row);
        double values[3];
        char colon1 = 0, colon2 = 0;
        if (!(fields >> values[0] >> colon1 >> values[1] >> colon2 >> values[2]) || colon1 != ':' || colon2 != ':' ||
            !fields.eof()) {
            error = "--radius " + row + ": expected FROM:TO:RADIUS";
            return false;
        }
        table.append(TUVIKArray<double>{values[0], values[1], values[2]});
    }
    return true;
}

// Positions default to a centimetre: 0.01 units of a planar system, 1e-7
// degrees (about 1.1 cm of latitude) of a geographic one.
constexpr double PLANAR_RESOLUTION = 0.01;
constexpr double GEOGRAPHIC_RESOLUTION = 1e-7;

// The coordinate system with a scaler to the resolutions; fills in the
// position resolution when it was not given.
TUVIKPP_3_12_0::TUVIKCoordSystem coordSystem(Options &options)
{
    TUVIKPP_3_12_0::TUVIKCoordSystem system = options.crs.empty()
                                                  ? TUVIKPP_3_12_0::TUVIKCoordSystem::makeLocal(options.metresPerUnit)
                                                  : TUVIKPP_3_12_0::TUVIKCoordSystem(options.crs.c_str());
    if (options.resolution == 0.0)
        options.resolution = system.isGeographic() ? GEOGRAPHIC_RESOLUTION : PLANAR_RESOLUTION;
    const double r = options.resolution;
    system.setScaler(TUVIKPP_3_12_0::TUVIKScaler(0.0, 0.0, 0.0, r, r, options.depthResolution));
    return system;
}

bool readInput(const std::string &path, std::vector<Sounding> &soundings, std::string &error)
{
    if (path == "-")
        return readSoundingText(std::cin, soundings, error);
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    return readSoundingText(in, soundings, error);
}

void addOptions(CLI::App &app, Options &options)
{
    app.add_option("input", options.input, "sounding file, or - for standard input")->required();
    app.add_option("-o,--output", options.output, "output file, or - for standard output")->capture_default_str();
    app.add_option("--mode", options.mode, "radius, overplot or none")
        ->check(CLI::IsMember({"radius", "overplot", "none"}))
        ->capture_default_str();
    app.add_option("--bias", options.bias, "low: the smaller z wins; high: the larger z wins")
        ->check(CLI::IsMember({"low", "high"}))
        ->capture_default_str();
    app.add_option("--radius", options.radii,
                   "FROM:TO:RADIUS, a radius for z from FROM (inclusive) to TO (exclusive), in chart millimetres "
                   "(metres on the ground with --ground); repeat for more bands")
        ->allow_extra_args(false)
        ->capture_default_str();
    app.add_flag("--ground", options.groundRadii, "radii are metres on the ground");
    app.add_option("--scale", options.scale, "chart scale denominator")
        ->check(finiteNumber(true))
        ->capture_default_str();
    app.add_option("--budget", options.budget, "memory budget in MiB")->capture_default_str();
    app.add_option("--crs", options.crs,
                   "coordinate system of the input (EPSG:<code>, PROJ string or WKT); "
                   "a local system of metres when absent");
    app.add_option("--unit", options.metresPerUnit, "metres per coordinate unit of the local system")
        ->check(finiteNumber(true))
        ->capture_default_str();
    app.add_option("--resolution", options.resolution,
                   "resolution of the positions in coordinate units, to which the output is written; "
                   "default 0.01, or 1e-7 with a geographic --crs")
        ->check(finiteNumber(true));
    app.add_option("--depth-resolution", options.depthResolution,
                   "resolution of the depths, to which the output is written")
        ->check(finiteNumber(true))
        ->capture_default_str();
    app.add_option("--font-height", options.fontHeight, "label character height, chart millimetres")
        ->check(finiteNumber(true))
        ->capture_default_str();
    app.add_option("--font-width", options.fontWidth, "label character width, chart millimetres")
        ->check(finiteNumber(true))
        ->capture_default_str();
    app.add_option("--decimals-below", options.decimalsBelow, "labels show one decimal below this depth")
        ->check(finiteNumber(false))
        ->capture_default_str();
    app.add_flag("--csv", options.csv, "write comma-separated lines after an x,y,z,id header");
    app.add_flag("--progress", options.progress, "draw a progress bar on standard error");
}

int runSelect(Options &options)
{
    // The output is opened first, so that an unusable path ends the run before the work.
    std::string error;
    OutputFile output(options.output);
    if (!output.open(error)) {
        std::cerr << "tqtools3d select: " << error << '\n';
        return ExitCode::BAD_INPUT;
    }
    std::vector<Sounding> soundings;
    TUVIKArray<TUVIKArray<double>> table;
    if (!readInput(options.input, soundings, error) || !parseRadii(options.radii, table, error)) {
        std::cerr << "tqtools3d select: " << error << '\n';
        return ExitCode::BAD_INPUT;
    }
    const TUVIKPP_3_12_0::TUVIKCoordSystem system = coordSystem(options);
    if (system.getStatus() != 0) {
        std::cerr << "tqtools3d select: --crs " << options.crs << ": not a coordinate system ("
                  << describeStatus(system.getStatus()) << ")\n";
        return ExitCode::BAD_INPUT;
    }

    std::vector<Sounding> kept;
    if (!soundings.empty()) {
        const TQTIN_3_12_0::TUVIKMemorySoundingSource source(system, std::move(soundings));
        TUVIKPP_3_12_0::TUVIKTerminalProgress bar;
        bar.setTitle("suppression");
        const TUVIKSoundingSuppression::Bias_Type bias =
            options.bias == "low" ? TUVIKSoundingSuppression::LOW_Z_BIAS : TUVIKSoundingSuppression::HIGH_Z_BIAS;
        TUVIKSoundingSuppression suppression(source, bias, options.budget, options.progress ? &bar : nullptr);

        const TUVIKPP_3_12_0::TUVIKDefaultSymbolSet symbols;
        const TUVIKPP_3_12_0::TUVIKSoundingRounding rounding({{options.decimalsBelow, 1}});
        const TUVIKPP_3_12_0::TUVIKSoundingAttributes attributes;
        const TUVIKPP_3_12_0::TUVIKFont2 font(options.fontHeight, options.fontWidth);
        long status = 0;
        if (options.mode == "radius")
            status = suppression.setRadiusMode(table, options.scale, options.groundRadii);
        else if (options.mode == "overplot")
            status = suppression.setOverplotMode(options.scale, symbols, rounding, attributes, font);
        if (status == 0)
            status = suppression.process();
        if (options.progress)
            bar.finish();
        if (status != 0) {
            std::cerr << "tqtools3d select: the suppression failed with " << describeStatus(status) << '\n';
            return ExitCode::LIBRARY_FAILED;
        }
        suppression.getAllSoundings(kept);
    }

    const Decimals decimals{decimalsFor(options.resolution), decimalsFor(options.depthResolution)};
    writeSoundingText(output.stream(), kept, options.csv, decimals);
    if (!output.commit(error)) {
        std::cerr << "tqtools3d select: " << error << '\n';
        return ExitCode::BAD_INPUT;
    }
    return ExitCode::SUCCESS;
}

} // namespace

Command addSelectCommand(CLI::App &parent)
{
    CLI::App *app = parent.add_subcommand(
        "select", "Selects the soundings to show on a chart. Reads \"x y z [id]\" lines (spaces, tabs, commas or "
                  "semicolons; a header line is skipped) and writes the kept soundings as \"x y z id\" lines.");
    auto options = std::make_shared<Options>();
    addOptions(*app, *options);
    app->footer("Example: tqtools3d select --scale 50000 --radius=-1e9:10:6 --radius 10:1e9:10 survey.xyz -o kept.xyz");
    return Command{app, [options]() { return runSelect(*options); }};
}

} // namespace tqcli
