// export: a vector layer streamed through the layer exporter into the 3-D
// point importer, the points written as CSV or a GIS file.
#include "ExportCommand.h"

#include "ExitCode.h"
#include "LibraryStatus.h"
#include "NumberText.h"
#include "OutputFile.h"
#include "RunProgress.h"

#include <tqtools3d/gdal/TUVIKOgrLayerReader.h>
#include <tqtools3d/gdal/TUVIKOgrPointWriter.h>
#include <tqtools3d/import/TUVIK3DPointImporter.h>
#include <tqtools3d/layerexport/TUVIKLayerExporter.h>

#include <iostream>
#include <memory>
#include <string>

namespace tqcli {

namespace {

using TQTIN_3_12_0::TUVIKOgrLayerReader;
using TQTIN_3_12_0::TUVIKOgrPointWriter;

// The fields start with the defaults the help captures, and pointKind and isGisFile later turn the
// texts into choices.
struct Options {
    std::string input;
    std::string layer;
    std::string attribute;
    std::string points = "by-layer";
    std::string keyField;
    std::string crs;
    std::string output = "-";
    ProgressOptions progress;
};

// How many points are written between two looks at Ctrl-C.
constexpr std::uint32_t POINTS_PER_CHECK = 1 << 16;

void addOptions(CLI::App &app, Options &options)
{
    app.add_option("input", options.input, "vector file GDAL reads (S-57 cell, GeoPackage, Shapefile, GeoJSON, ...)")
        ->required();
    app.add_option("--layer", options.layer,
                   "the layer, where the file has several (SOUNDG of an S-57 cell by "
                   "default)");
    app.add_option("--attribute", options.attribute,
                   "export only the layer's point features, each with this attribute's value as its height");
    app.add_option("--points", options.points,
                   "what point geometries are: symbols, soundings, spot heights, or by "
                   "the layer (soundings for S-57 SOUNDG, symbols otherwise)")
        ->check(CLI::IsMember({"by-layer", "symbols", "soundings", "spot-heights"}))
        ->capture_default_str();
    app.add_option("--key-field", options.keyField,
                   "the field whose text keys each feature; the feature id when "
                   "absent");
    app.add_option("--crs", options.crs,
                   "coordinate system of the layer (EPSG:<code>, PROJ string or WKT) instead "
                   "of the file's");
    app.add_option("-o,--output", options.output,
                   "CSV file of x,y,z rows, or - for standard output; a .gpkg, .shp or .geojson file gets 3-D "
                   "points with a Z field")
        ->capture_default_str();
    addProgressOptions(app, options.progress);
}

// The parser admits four names, so the last return stands for by-layer. A name added to the
// parser's list without a branch here would be treated as by-layer without any message.
TUVIKOgrLayerReader::Point_Kind pointKind(const std::string &name)
{
    if (name == "symbols")
        return TUVIKOgrLayerReader::POINTS_AS_SYMBOLS;
    if (name == "soundings")
        return TUVIKOgrLayerReader::POINTS_AS_SOUNDINGS;
    if (name == "spot-heights")
        return TUVIKOgrLayerReader::POINTS_AS_SPOTHEIGHTS;
    return TUVIKOgrLayerReader::POINTS_BY_LAYER;
}

// Whether `path` names a GIS file that GDAL writes, rather than CSV text.
bool isGisFile(const std::string &path)
{
    // A path whose format is not recognised counts as CSV text, just like one recognised as CSV.
    std::string format;
    return TUVIKOgrPointWriter::formatForPath(path.c_str(), format) == 0 && format != "CSV";
}

// "x,y,z" rows after a header, positions to the resolution the layer was
// stored at, and heights too unless they are attribute values, which are
// written as they are. False when Ctrl-C stopped it.
bool writeRows(std::ostream &out, const TUVIKPP_3_12_0::TUVIKHat<TUVIKCompGeom::TUVIKVector3D> &points,
               const TUVIKOgrLayerReader::Summary &stored, bool attributeHeights)
{
    // Worked out once for the whole file, so each column keeps the same number of decimals from
    // row to row.
    const int position = fixedDecimals(stored.resolution), height = fixedDecimals(stored.zResolution);
    out << "x,y,z\n";
    std::string text;
    for (std::uint32_t i = 0; i < points.size(); ++i) {
        // Also true for the first point, so a Ctrl-C from before the loop stops it with only the
        // header written.
        if (i % POINTS_PER_CHECK == 0 && interrupted())
            return false;
        text.clear();
        appendFixed(text, points[i].x, position);
        text += ',';
        appendFixed(text, points[i].y, position);
        text += ',';
        // The layer's height resolution says nothing about attribute values, so rounding to it
        // could lose digits.
        if (attributeHeights)
            appendNumber(text, points[i].z);
        else
            appendFixed(text, points[i].z, height);
        text += '\n';
        out << text;
    }
    return true;
}

// Returns the code it is given, so that a caller can print the message and leave in one statement.
int fail(int code, const std::string &message)
{
    std::cerr << "tqtools3d export: " << message << '\n';
    return code;
}

// Loads the layer, streams it through the exporter into the importer, and writes the points the
// importer gathered. Ctrl-C is looked at between these stages, so one pressed during a load or an
// export takes effect when that stage returns.
int runExport(const Options &options)
{
    catchInterrupt();
    std::string error;
    const bool gisOutput = isGisFile(options.output);
    // Serves the CSV branch only. For a GIS file it is neither opened nor committed, because
    // TUVIKOgrPointWriter is given the path itself.
    OutputFile output(gisOutput ? std::string() : options.output);
    // Opened before the layer is read, so that an unusable path is reported before the long work
    // begins.
    if (!gisOutput && !output.open(error))
        return fail(ExitCode::BAD_INPUT, error);

    TUVIKOgrLayerReader::Options choice;
    choice.layer = options.layer;
    choice.pointKind = pointKind(options.points);
    choice.keyField = options.keyField;
    choice.coordSystem = options.crs;
    // Has to outlive the load, because its summary later supplies the decimals of the CSV rows and
    // the counts of the closing message.
    TUVIKOgrLayerReader reader(choice);
    std::unique_ptr<TUVIKPP_3_12_0::TUVIKFileLayer> layer;
    const long loaded = reader.load(options.input.c_str(), layer);
    // A failed load is put down to the input file or the options, whereas a failure in the
    // exporter below is reported as the library's.
    if (loaded != 0)
        return fail(ExitCode::BAD_INPUT, options.input + ": " + describeStatus(loaded));
    if (interrupted())
        return ExitCode::CANCELLED;

    // The exporter works on the loaded layer, which is needed again afterwards for its coordinate
    // system when a GIS file is written.
    TQTIN_3_12_0::TUVIKLayerExporter exporter(*layer);
    TQTIN_3_12_0::TUVIK3DPointImporter importer;
    // Without --attribute the name is empty and the vertices with a third coordinate are exported;
    // with it, only the point features are, and writeRows is told so by the same test.
    const long status = exporter.exportTo(importer, TUVIKPP_3_12_0::TUVIKUString(options.attribute));
    if (status != 0)
        return fail(ExitCode::LIBRARY_FAILED, "the export failed with " + describeStatus(status));
    if (interrupted())
        return ExitCode::CANCELLED;

    const auto &points = importer.getPoints();
    if (gisOutput) {
        // The writer is handed an array of its own, filled point by point. The importer keeps its
        // points meanwhile, so both sets are in memory at once.
        TUVIKPP_3_12_0::TUVIKArray<TUVIKCompGeom::TUVIKVector3D> copy;
        copy.reserve(points.size());
        for (std::uint32_t i = 0; i < points.size(); ++i)
            copy.append(points[i]);
        TUVIKOgrPointWriter::Options writing;
        writing.valueField = "Z";
        const long written = TUVIKOgrPointWriter(writing).write(options.output.c_str(), layer->getCoSys(), copy);
        if (written != 0)
            return fail(ExitCode::BAD_INPUT, options.output + ": cannot be written (" + describeStatus(written) + ")");
    } else {
        // The second look catches a Ctrl-C that came after the last check inside writeRows, which
        // may be up to 65535 rows back. Returning here means that commit is not reached.
        if (!writeRows(output.stream(), points, reader.getSummary(), !options.attribute.empty()) || interrupted())
            return ExitCode::CANCELLED;
        if (!output.commit(error))
            return fail(ExitCode::BAD_INPUT, error);
    }
    // Goes to the error stream because the rows themselves go to standard output by default, and a
    // message among them would spoil the CSV.
    if (!options.progress.quiet)
        std::cerr << "tqtools3d export: " << reader.getSummary().features << " features of layer "
                  << reader.getSummary().layer << " read, " << points.size() << " points written\n";
    return ExitCode::SUCCESS;
}

} // namespace

Command addExportCommand(CLI::App &parent)
{
    CLI::App *app = parent.add_subcommand(
        "export", "Streams a vector layer through the layer exporter into the 3-D point importer: every vertex with "
                  "a third coordinate (lines, polygons with their islands, then points), or with --attribute only "
                  "the point features, each with the attribute's value as its height. Writes \"x,y,z\" rows "
                  "after a header.");
    // Held by a shared pointer because the parser keeps references to the fields and the callback
    // runs after this function has returned; a local object would be gone by then.
    auto options = std::make_shared<Options>();
    addOptions(*app, *options);
    app->footer("Example: tqtools3d export chart.000 --layer SOUNDG -o soundings.csv\n"
                "         tqtools3d export spots.gpkg --points spot-heights --attribute HEIGHT -o spots.geojson");
    return Command{app, [options]() { return runExport(*options); }};
}

} // namespace tqcli
