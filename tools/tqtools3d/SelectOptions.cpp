/*
 * Binds select's command line to a SelectOptions and later translates that into the options of the
 * text reader and of the selection. CLI11 checks words and most single numbers while parsing. The
 * --radius bands and --nodata stay text until readerOptions and selectionOptions parse them; these
 * return false with a message at the first value they cannot read, and the caller has to stop
 * there.
 */
#include "SelectOptions.h"

#include <charconv>
#include <cmath>

namespace tqcli {

namespace {

using Selection = TQTIN_3_12_0::TUVIKSoundingSelection;

// Numbers given as options must be finite (CLI11's own range checks let
// infinities through to their bounds or print the bound in full), and for
// sizes and scales also above 0.
CLI::Validator finiteNumber(bool aboveZero)
{
    return CLI::Validator(
        [aboveZero](std::string &text) {
            // CLI11 takes an empty string from a validator as success and anything else as the
            // error message. 0 passes the finite form but is refused by the one for sizes and
            // scales.
            double value = 0.0;
            const bool valid =
                CLI::detail::lexical_cast(text, value) && std::isfinite(value) && (!aboveZero || value > 0.0);
            if (valid)
                return std::string();
            return std::string(aboveZero ? "must be a finite number above 0" : "must be a finite number");
        },
        aboveZero ? "POSITIVE" : "FINITE");
}

// The whole of `text` as a double: digits, "inf" or "-inf".
bool parseDouble(const std::string &text, double &value)
{
    const char *end = text.data() + text.size();
    // from_chars ignores the locale and accepts neither leading spaces nor a plus sign. It stops
    // at the first character that does not fit, so the end is compared too: 10m stores 10 in
    // `value` but returns false, and `value` counts only when the result is true.
    const auto parsed = std::from_chars(text.data(), end, value);
    return !text.empty() && parsed.ec == std::errc() && parsed.ptr == end;
}

// "FROM:TO:RADIUS" into a band.
bool parseBand(const std::string &row, Selection::RadiusBand &band)
{
    const std::size_t first = row.find(':');
    // A missing first colon is passed on as npos, so the one test below covers both colons.
    const std::size_t second = first == std::string::npos ? first : row.find(':', first + 1);
    if (second == std::string::npos)
        return false;
    // For -inf:10:6 the colons are at 4 and 7, which gives -inf, then 2 characters from 5 (10),
    // then the rest from 8 (6). A fourth field stays in the last piece, where its colon makes
    // parseDouble refuse it.
    return parseDouble(row.substr(0, first), band.from) &&
           parseDouble(row.substr(first + 1, second - first - 1), band.to) &&
           parseDouble(row.substr(second + 1), band.radius);
}

} // namespace

// The options are bound by reference, so `options` must outlive the parsing. capture_default_str
// reads the values present now for the help text, so defaults have to be in place before this
// call.
void addSelectOptions(CLI::App &app, SelectOptions &options)
{
    app.add_option("input", options.input,
                   "sounding file: x y z text (- for standard input), or any point layer or raster GDAL reads "
                   "(S-57 cell, GeoPackage, Shapefile, GeoJSON, GeoTIFF, netCDF, BAG)")
        ->required();
    app.add_option("-o,--output", options.output,
                   "output file, or - for standard output; .gpkg, .shp and .geojson get 3-D points with DEPTH and "
                   "id fields, .csv comma-separated lines")
        ->capture_default_str();
    app.add_option("--layer", options.layer,
                   "the layer of a file GDAL reads, where it has several (SOUNDG of an S-57 cell by default)");
    app.add_option("--z", options.z,
                   "depth: z is positive down (the smaller z is the shoaler); elevation: z is negative down")
        ->check(CLI::IsMember({"depth", "elevation"}))
        ->capture_default_str();
    app.add_option("--mode", options.mode, "radius, overplot (labels) or none (every sounding passes)")
        ->check(CLI::IsMember({"radius", "overplot", "none"}))
        ->capture_default_str();
    app.add_option("--bias", options.bias,
                   "which sounding wins: shoal (the shoalest by --z); experts: low (the smaller z as given) or "
                   "high (the larger z)")
        ->check(CLI::IsMember({"shoal", "low", "high"}))
        ->capture_default_str();
    // A vector option would go on taking the words after it. With allow_extra_args(false) each
    // --radius takes one value, so an input file that follows a band is still read as the input.
    app.add_option("--radius", options.radii,
                   "FROM:TO:RADIUS, a radius for depths (positive down) from FROM (inclusive) to TO (exclusive), "
                   "in chart millimetres (metres on the ground with --ground); repeat for more bands, which must "
                   "meet end to end; inf and -inf are allowed")
        ->allow_extra_args(false)
        ->capture_default_str();
    app.add_flag("--ground", options.groundRadii, "radii are metres on the ground");
    app.add_option("--scale", options.scale, "chart scale denominator")
        ->check(finiteNumber(true))
        ->capture_default_str();
    app.add_option("--budget", options.budget,
                   "memory budget in MiB; by default every sounding fits in one partition (36 bytes each), "
                   "up to half the physical memory");
    // The pointer is kept for --unit, which excludes --crs: the unit scales only the local system
    // that is used when no --crs is given.
    CLI::Option *crs = app.add_option("--crs", options.crs,
                                      "coordinate system of the input (EPSG:<code>, PROJ string or WKT); "
                                      "radii are ground distances in any; a local system of metres when absent");
    app.add_option("--unit", options.metresPerUnit, "metres per coordinate unit of the local system")
        ->check(finiteNumber(true))
        ->excludes(crs)
        ->capture_default_str();
    app.add_option("--resolution", options.resolution,
                   "position step of the competition, metres on the ground; output positions are written as read")
        ->check(finiteNumber(true))
        ->capture_default_str();
    app.add_option("--depth-resolution", options.depthResolution,
                   "depth step of the competition; by default 0.0001, coarser for depths beyond 214748")
        ->check(finiteNumber(true));
    addLabelOptions(app, options.labels);
    app.add_option("--columns", options.columns,
                   "x,y,z[,id] as header names or positions from 1, e.g. X,Y,DEPTH or 1,2,4");
    app.add_option("--nodata", options.noData, "drop soundings whose z is this value (counted in the summary)");
    app.add_flag("--csv", options.csv, "write comma-separated lines after an x,y,z,id header");
    app.add_flag("--progress", options.progress, "draw a progress bar on standard error");
    app.add_flag("-q,--quiet", options.quiet, "no summary on standard error");
    addPictureOptions(app, options.pictures, "the selection at the chart's scale");
    // The option belongs to `app`, so the stored pointer is valid only while `app` exists.
    // expected(0, 1) makes the word after --repair optional.
    options.repairOption =
        app.add_option("--repair", options.repair,
                       "add back the soundings that fail the chart tests, shoalest first, until all pass; with "
                       "thin, then drop kept soundings an added shoaler one conflicts with where all still pass")
            ->expected(0, 1)
            ->check(CLI::IsMember({"thin"}));
}

void addLabelOptions(CLI::App &app, LabelOptions &labels)
{
    app.add_option("--font-height", labels.fontHeight, "label character height, chart millimetres")
        ->check(finiteNumber(true))
        ->capture_default_str();
    app.add_option("--font-width", labels.fontWidth, "label character width, chart millimetres")
        ->check(finiteNumber(true))
        ->capture_default_str();
    // Only finiteness is asked for here, since zero or a negative depth is a possible limit,
    // unlike a character size.
    app.add_option("--decimals-below", labels.decimalsBelow, "labels show one decimal below this depth")
        ->check(finiteNumber(false))
        ->capture_default_str();
}

bool readerOptions(const SelectOptions &options, TQTIN_3_12_0::TUVIKSoundingTextReader::Options &reader,
                   std::string &error)
{
    reader.columns = options.columns;
    // Kept as text so that an absent --nodata differs from every number; `reader.noData` then
    // keeps the value it came with.
    if (!options.noData.empty() && !parseDouble(options.noData, reader.noData)) {
        error = "--nodata " + options.noData + ": not a number";
        return false;
    }
    return true;
}

bool selectionOptions(const SelectOptions &options, Selection::Options &selection, std::string &error)
{
    selection.scale = options.scale;
    // The last branch takes every word not named before it. That works because IsMember has
    // limited the words at parsing; a word added there without a branch here would silently mean
    // NONE, and the same holds for --z and --bias below.
    selection.mode = options.mode == "radius"     ? Selection::RADIUS
                     : options.mode == "overplot" ? Selection::OVERPLOT
                                                  : Selection::NONE;
    selection.z = options.z == "elevation" ? Selection::ELEVATION : Selection::DEPTH;
    selection.bias = options.bias == "low"    ? Selection::LOW_Z_WINS
                     : options.bias == "high" ? Selection::HIGH_Z_WINS
                                              : Selection::SHOALEST_WINS;
    selection.radiusUnit = options.groundRadii ? Selection::GROUND_METRES : Selection::CHART_MILLIMETRES;
    // Emptied first, so that the bands are exactly those in `options.radii`, in their order, and
    // none that `selection` came with.
    selection.radii.clear();
    for (const std::string &row : options.radii) {
        Selection::RadiusBand band{};
        // Only the form of a band is tested, not how it meets its neighbours. On failure the
        // fields and bands set so far remain in `selection`, so it must not be used after false.
        if (!parseBand(row, band)) {
            error = "--radius " + row + ": expected FROM:TO:RADIUS";
            return false;
        }
        selection.radii.push_back(band);
    }
    selection.budgetMB = options.budget;
    selection.resolution = options.resolution;
    selection.depthResolution = options.depthResolution;
    selection.fontHeight = options.labels.fontHeight;
    selection.fontWidth = options.labels.fontWidth;
    selection.decimalsBelow = options.labels.decimalsBelow;
    return true;
}

} // namespace tqcli
