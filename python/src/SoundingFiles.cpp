// read_soundings and write_soundings: sounding files of any format GDAL
// reads or writes, as NumPy arrays.
#include "ArrayInput.h"
#include "Bindings.h"
#include "CoordSystemArgument.h"
#include "SoundingArrays.h"
#include "TqError.h"

#include <tqtools3d/gdal/TUVIKOgrPointWriter.h>
#include <tqtools3d/gdal/TUVIKSoundingFileReader.h>

#include <pybind11/numpy.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tqpy {

namespace py = pybind11;
using TQTIN_3_12_0::TUVIKOgrPointWriter;
using TQTIN_3_12_0::TUVIKSoundingFileReader;
using Sounding = TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct;

namespace {

// Goes through os.fspath, which gives back a str unchanged, turns a pathlib.Path into its text and
// raises TypeError for objects that are no path. It may also yield bytes, which the check below
// refuses before the cast.
std::string pathArgument(py::handle path)
{
    const py::object text = py::module_::import("os").attr("fspath")(path);
    if (!py::isinstance<py::str>(text))
        throw py::type_error("path: expected a str or os.PathLike of str, not bytes");
    return text.cast<std::string>();
}

// None and an empty str give the same empty string, so the options filled from the result cannot
// tell the two apart.
std::string optionalText(py::handle value, const char *name)
{
    if (value.is_none())
        return {};
    if (!py::isinstance<py::str>(value))
        throw py::type_error(std::string(name) + ": expected None or a str");
    return value.cast<std::string>();
}

// A crs argument as the reader and writer take it: a definition, empty for the file's own.
std::string crsDefinition(py::handle crs)
{
    if (crs.is_none())
        return {};
    // In Python bool is a subclass of int, so it has to be excluded first: True would otherwise
    // become EPSG:1. The int 4326 becomes the text EPSG:4326, while a str is passed on unexamined.
    if (py::isinstance<py::bool_>(crs) || !(py::isinstance<py::int_>(crs) || py::isinstance<py::str>(crs)))
        throw py::type_error("crs: expected None, an EPSG code (int) or a definition (str)");
    return py::isinstance<py::int_>(crs) ? "EPSG:" + std::to_string(crs.cast<long>()) : crs.cast<std::string>();
}

TUVIKSoundingFileReader::Z_Convention conventionArgument(py::handle positiveDown)
{
    if (positiveDown.is_none())
        return TUVIKSoundingFileReader::Z_BY_FORMAT;
    // Takes a real bool only: 1 and 0 are ints and raise TypeError instead of being read as True
    // and False.
    if (!py::isinstance<py::bool_>(positiveDown))
        throw py::type_error("positive_down: expected None, True or False");
    return positiveDown.cast<bool>() ? TUVIKSoundingFileReader::Z_POSITIVE_DOWN
                                     : TUVIKSoundingFileReader::Z_NEGATIVE_DOWN;
}

// Alternates between holding and releasing the GIL: the arguments become plain C++ values first,
// the file is read and sorted without the GIL, the NumPy arrays are allocated with it, and the
// copy into them runs without it again. Neither released block may call into Python.
py::object readSoundings(py::handle path, py::handle layer, py::handle positiveDown, py::handle depthField, int band,
                         py::handle crs, py::handle soundingsType)
{
    TUVIKSoundingFileReader::Options options;
    const std::string file = pathArgument(path);
    options.layer = optionalText(layer, "layer");
    options.depthField = optionalText(depthField, "depth_field");
    options.convention = conventionArgument(positiveDown);
    options.coordSystem = crsDefinition(crs);
    // Tested before the reader exists, so band 0 ends in a ValueError that names the argument
    // rather than in a status.
    if (band < 1)
        throw py::value_error("band: expected a band number from 1, got " + std::to_string(band));
    options.band = band;

    TUVIKSoundingFileReader reader(options);
    std::unique_ptr<TQTIN_3_12_0::TUVIKMemorySoundingSource> source;
    long status = 0;
    std::vector<Sounding> soundings;
    {
        py::gil_scoped_release release;
        status = reader.read(file.c_str(), source);
        // The source is dereferenced only after a status of 0. After a failure the vector stays
        // empty, and check() below throws before the source is used again.
        if (status == 0) {
            // In the file's order: the index holds them in its own.
            soundings = source->soundings();
            std::sort(soundings.begin(), soundings.end(),
                      [](const Sounding &a, const Sounding &b) { return a.id < b.id; });
        }
    }
    check(status, ("read_soundings: " + file).c_str());

    const auto n = static_cast<py::ssize_t>(soundings.size());
    py::array_t<double> x(n), y(n), depth(n);
    py::array_t<std::int64_t> ids(n);
    // The pointers are fetched with the GIL held, because mutable_data() throws for an array that
    // is not writeable; the loop then touches plain memory only. py_ carries its underscore
    // because py is the namespace alias needed just below.
    double *px = x.mutable_data(), *py_ = y.mutable_data(), *pz = depth.mutable_data();
    std::int64_t *pid = ids.mutable_data();
    {
        py::gil_scoped_release release;
        for (py::ssize_t i = 0; i < n; ++i) {
            const Sounding &s = soundings[static_cast<std::size_t>(i)];
            px[i] = s.position.x;
            py_[i] = s.position.y;
            pz[i] = s.position.z;
            pid[i] = s.id;
        }
    }
    const char *definition = source->getCoordSystem().getDefinition();
    // An empty definition becomes None. Both branches are spelled as py::object because the
    // conditional operator finds no common type for py::none and py::str.
    const py::object system = definition[0] == '\0' ? py::object(py::none()) : py::object(py::str(definition));
    // The order has to match the field names given to namedtuple in bindSoundingFiles; nothing
    // would catch a swap of x, y and depth.
    return soundingsType(x, y, depth, ids, system, py::str(reader.getSummary().driver));
}

// The arguments are converted with the GIL held and before the writer is created, so an unusable
// one raises without the file being touched. `arrays` holds references to the NumPy arrays and has
// to outlive the released block, where makeSoundings reads their memory.
void writeSoundings(py::handle path, py::handle x, py::handle y, py::handle z, py::handle ids, py::handle crs,
                    py::handle format, py::handle layer, const std::string &valueField)
{
    const std::string file = pathArgument(path);
    const SoundingArrays arrays(x, y, z);
    py::array idArray;
    if (!ids.is_none()) {
        idArray = integerArray(ids, "ids");
        if (idArray.shape(0) != arrays.size())
            throw py::value_error("ids: expected one per sounding (" + std::to_string(arrays.size()) + "), got " +
                                  std::to_string(idArray.shape(0)));
    }
    TUVIKOgrPointWriter::Options options;
    options.format = optionalText(format, "format");
    options.layer = optionalText(layer, "layer");
    options.valueField = valueField;
    const TUVIKPP_3_12_0::TUVIKCoordSystem system = coordSystemArgument(crs);

    long status = 0;
    {
        py::gil_scoped_release release;
        // A value that is not finite raises from here, still ahead of the write() call, so nothing
        // has been written by then.
        std::vector<Sounding> soundings = makeSoundings(arrays);
        if (idArray) {
            const StridedColumn<std::int64_t> given(idArray);
            for (std::size_t i = 0; i < soundings.size(); ++i)
                soundings[i].id = given[static_cast<py::ssize_t>(i)];
        }
        status = TUVIKOgrPointWriter(options).write(file.c_str(), system, soundings);
    }
    check(status, ("write_soundings: " + file).c_str());
}

} // namespace

void bindSoundingFiles(py::module_ &module)
{
    py::object namedtuple = py::module_::import("collections").attr("namedtuple");
    py::object soundingsType = namedtuple("Soundings", py::make_tuple("x", "y", "depth", "ids", "crs", "driver"));
    // namedtuple would otherwise derive the module name from the calling Python frame, which is
    // not this extension. Pickle looks the class up under this name.
    soundingsType.attr("__module__") = "tqtools3d";
    soundingsType.attr("__doc__") =
        "Soundings read from a file: x, y, depth (positive down) and ids as NumPy arrays, the coordinate system's "
        "definition (None for a local system) and the format's name.";
    module.add_object("Soundings", soundingsType);

    // The lambda owns a reference to the Soundings class, so the function keeps working even if
    // the module's attribute is replaced. All arguments but band arrive as unconverted handles,
    // which lets the helpers above raise errors that name the argument.
    module.def(
        "read_soundings",
        [soundingsType](py::handle path, py::handle layer, py::handle positiveDown, py::handle depthField, int band,
                        py::handle crs) {
            return readSoundings(path, layer, positiveDown, depthField, band, crs, soundingsType);
        },
        py::arg("path"), py::arg("layer") = py::none(), py::arg("positive_down") = py::none(), py::kw_only(),
        py::arg("depth_field") = py::none(), py::arg("band") = 1, py::arg("crs") = py::none(),
        R"doc(read_soundings(path, layer=None, positive_down=None, *, depth_field=None, band=1, crs=None) -> Soundings

Reads the soundings of a file through GDAL.

path: a point layer of any vector format GDAL reads (the SOUNDG layer of a
    chart cell, GeoPackage, Shapefile, GeoJSON, CSV with x, y and depth
    columns), a raster (one sounding per cell that has a value), or x y z
    text (.xyz, .txt, .dat, .pts).
layer: the vector layer; None for SOUNDG of a chart cell or the only layer.
positive_down: True when the file's values are depths, False when they are
    elevations (their sign is turned); None goes by the format: vector
    layers hold depths, rasters and text elevations.
depth_field: the field holding the depth of 2-D points; None for the
    points' z or a field named DEPTH.
band: the raster band, from 1.
crs: a coordinate system used instead of the file's (EPSG code or
    definition).

Returns Soundings(x, y, depth, ids, crs, driver) in the file's order: depth
positive down whatever the file holds; ids the cell index of a raster, the
order of reading otherwise; crs the definition to pass to select(), None
for a local system. Raises TqError when GDAL cannot read the file. The GIL
is released while reading.
)doc");

    // The names are matched to the parameters of writeSoundings by position, so both lists have to
    // change together. ids may still be given by position; the arguments after kw_only() need
    // their names.
    module.def(
        "write_soundings", &writeSoundings, py::arg("path"), py::arg("x"), py::arg("y"), py::arg("z"),
        py::arg("ids") = py::none(), py::kw_only(), py::arg("crs") = py::none(), py::arg("format") = py::none(),
        py::arg("layer") = py::none(), py::arg("value_field") = "DEPTH",
        R"doc(write_soundings(path, x, y, z, ids=None, *, crs=None, format=None, layer=None, value_field="DEPTH") -> None

Writes soundings as a layer of 3-D points through GDAL.

path: the file to write; an existing one is replaced, and only once the new
    one is complete.
x, y, z: one-dimensional arrays of one length, as for select().
ids: integer ids, one per sounding; by default their positions.
crs: the coordinate system of x, y, carried by the layer (not in CSV).
format: GDAL's name of the format ('GPKG', 'ESRI Shapefile', 'GeoJSON',
    'CSV'); None chooses by the ending (.gpkg, .shp, .geojson or .json, .csv).
layer: the layer's name; None for the file's name without its ending.
value_field: the field holding z besides the points' Z.

Raises TqError when the file cannot be written (nothing is then left under
its name). The GIL is released while writing.
)doc");
}

} // namespace tqpy
