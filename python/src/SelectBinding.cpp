// select: the soundings to show on a chart, from NumPy arrays.
#include "ArrayInput.h"
#include "Bindings.h"
#include "CoordSystemArgument.h"
#include "FontArgument.h"
#include "ProgressBridge.h"
#include "SoundingArrays.h"
#include "TqError.h"

#include <tqtools3d/selection/TUVIKSoundingSelection.h>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tqpy {

namespace py = pybind11;
using TQTIN_3_12_0::TUVIKSoundingSelection;

namespace {

/// The result of select.
struct Selection {
    py::array_t<std::int64_t> indices;
    // None, or a NumPy array running parallel to indices.
    py::object ids;
    unsigned long partitions = 0;
    py::dict timings;
    py::list warnings;
};

// Turns the rows into the library's bands without judging their values; gaps, overlaps and order
// are left to the library.
std::vector<TUVIKSoundingSelection::RadiusBand> radiusBands(py::handle radii)
{
    // None takes the bands that a fresh Options starts with, so the default is defined in the
    // library alone.
    if (radii.is_none())
        return TUVIKSoundingSelection::Options().radii;
    const py::array rows = realArray(radii, "radii", 2);
    if (rows.shape(1) != 3)
        throw py::value_error("radii: expected rows of (from, to, millimetres), got rows of " +
                              std::to_string(rows.shape(1)) + " values");
    // Reads one cell through the byte strides, widening float32 to double; memcpy copes with cells
    // that are not aligned.
    const auto at = [&rows](py::ssize_t r, py::ssize_t c) {
        const char *cell = static_cast<const char *>(rows.data()) + r * rows.strides(0) + c * rows.strides(1);
        if (rows.itemsize() == sizeof(float)) {
            float f;
            std::memcpy(&f, cell, sizeof f);
            return static_cast<double>(f);
        }
        double d;
        std::memcpy(&d, cell, sizeof d);
        return d;
    };
    std::vector<TUVIKSoundingSelection::RadiusBand> bands;
    // The bands keep the order of the rows, so a band number in an error counts the rows as the
    // caller wrote them.
    for (py::ssize_t r = 0; r < rows.shape(0); ++r)
        bands.push_back(TUVIKSoundingSelection::RadiusBand{at(r, 0), at(r, 1), at(r, 2)});
    return bands;
}

unsigned int budgetArgument(py::handle budget)
{
    if (budget.is_none())
        return 0; // the library chooses
    // bool has to be excluded by name because it is a subclass of int: True would otherwise ask
    // for 1 megabyte. A float such as 512.0 is refused too.
    if (py::isinstance<py::bool_>(budget) || !py::isinstance<py::int_>(budget))
        throw py::type_error("budget_mb: expected None or an int");
    // Read into 64 bits so that the range test sees the real number. Cut to 32 bits first,
    // 4294967296 would become 0, which stands for no budget given.
    const long long mb = budget.cast<long long>();
    if (mb < 1 || mb > 4294967295LL)
        throw py::value_error("budget_mb: expected 1 to 4294967295 megabytes, got " + std::to_string(mb));
    return static_cast<unsigned int>(mb);
}

// The match is exact and case-sensitive, so 'Radius' is an error rather than a fallback to some
// default.
TUVIKSoundingSelection::Mode modeArgument(const std::string &mode)
{
    if (mode == "radius")
        return TUVIKSoundingSelection::RADIUS;
    if (mode == "overplot")
        return TUVIKSoundingSelection::OVERPLOT;
    if (mode == "none")
        return TUVIKSoundingSelection::NONE;
    throw py::value_error("mode: expected 'radius', 'overplot' or 'none', got '" + mode + "'");
}

TUVIKSoundingSelection::ZConvention zArgument(const std::string &zIs)
{
    if (zIs == "depth")
        return TUVIKSoundingSelection::DEPTH;
    if (zIs == "elevation")
        return TUVIKSoundingSelection::ELEVATION;
    throw py::value_error("z_is: expected 'depth' (positive down) or 'elevation' (negative down), got '" + zIs + "'");
}

// The library's option names as the arguments of select() call them.
std::string argumentName(const std::string &option)
{
    if (option == "z")
        return "z_is";
    if (option == "fontHeight" || option == "fontWidth")
        return "font";
    if (option == "radiusUnit")
        return "ground";
    return option;
}

// Builds the exception from what the library noted in its result. Fields at NO_INDEX are skipped,
// leaving the sounding or band unset. A problem with fontWidth gives the context "select (font)",
// the name that the Python caller used.
void raiseFailure(long status, const TUVIKSoundingSelection::Result &result)
{
    StatusError error{status, "select"};
    if (result.problemSounding != TUVIKSoundingSelection::NO_INDEX)
        error.sounding = static_cast<long long>(result.problemSounding);
    if (result.problemBand != TUVIKSoundingSelection::NO_INDEX)
        error.band = static_cast<long long>(result.problemBand);
    if (!result.problemOption.empty())
        error.context += " (" + argumentName(result.problemOption) + ")";
    throw error;
}

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Everything that reads Python objects or can reject an argument comes first, with the GIL held.
// The library then runs without it, and the results are turned into Python objects once it is
// back. Errors in the arguments therefore surface before any long work starts.
Selection select(py::handle x, py::handle y, py::handle z, py::handle ids, double scale, py::handle radii,
                 const std::string &mode, const std::string &zIs, py::handle budget, py::handle crs, bool ground,
                 py::handle font, py::object progress)
{
    const auto start = std::chrono::steady_clock::now();
    // Must stay alive until makeSoundings() has run in the block below, which reads the
    // coordinates through it without the GIL.
    const SoundingArrays arrays(x, y, z);
    py::object idArray = py::none();
    if (!ids.is_none()) {
        const py::array given = integerArray(ids, "ids");
        // The ids are not passed to the library; they are only checked for length here and picked
        // by index at the end.
        if (given.shape(0) != arrays.size())
            throw py::value_error("ids: expected one per sounding (" + std::to_string(arrays.size()) + "), got " +
                                  std::to_string(given.shape(0)));
        idArray = given;
    }
    // Negating the whole condition also catches NaN, which fails the comparison with 0.
    if (!(scale > 0.0 && std::isfinite(scale)))
        throw py::value_error("scale: expected the chart's scale denominator, a finite number above 0");
    // Tested now because a value that cannot be called would otherwise fail only at the first
    // report, in the middle of the run.
    if (!progress.is_none() && !PyCallable_Check(progress.ptr()))
        throw py::type_error("progress: expected None or a callable taking a fraction");
    TUVIKSoundingSelection::Options options;
    options.scale = scale;
    options.mode = modeArgument(mode);
    options.z = zArgument(zIs);
    options.radii = radiusBands(radii);
    options.radiusUnit = ground ? TUVIKSoundingSelection::GROUND_METRES : TUVIKSoundingSelection::CHART_MILLIMETRES;
    options.budgetMB = budgetArgument(budget);
    // For None the font sizes that Options starts with stay as they are.
    fontArgument(font, options.fontHeight, options.fontWidth);
    const TUVIKPP_3_12_0::TUVIKCoordSystem system = coordSystemArgument(crs);

    // Declared outside the block below because it holds a Python object and must be created and
    // destroyed with the GIL held. The library gets only a plain pointer to it, so it must also
    // outlive the call to select().
    ProgressBridge bridge(std::move(progress));
    options.progress = &bridge;
    TUVIKSoundingSelection::Result found;
    long status = 0;
    double readSeconds = 0.0;
    {
        // From here to the end of the block no Python object may be touched, except through the
        // bridge, which takes the GIL itself.
        py::gil_scoped_release release;
        const auto reading = std::chrono::steady_clock::now();
        // Timed apart from the selection because the library's own phase times do not include this
        // conversion.
        const auto soundings = makeSoundings(arrays);
        readSeconds = seconds(reading);
        status = TUVIKSoundingSelection::select(soundings, system, options, found);
    }
    // An exception from the callable or Ctrl-C takes precedence over the status that the cancelled
    // run returned. It is raised even when the run finished with status 0, as can happen when the
    // last report fails. After any other failure this is skipped, so the callable is not told 1.0
    // for a run that did not succeed.
    if (bridge.cancelled() || status == 0)
        bridge.finishCall();
    if (status != 0)
        raiseFailure(status, found);

    Selection result;
    // The positions are copied to int64, a type that NumPy accepts directly as an index, as the
    // ids line below relies on.
    result.indices = py::array_t<std::int64_t>(static_cast<py::ssize_t>(found.kept.size()));
    std::int64_t *indices = result.indices.mutable_data();
    for (std::size_t i = 0; i < found.kept.size(); ++i)
        indices[i] = static_cast<std::int64_t>(found.kept[i]);
    // NumPy indexing with an integer array picks the ids in the order of indices: ids 10, 20, 30,
    // 40 with indices 0 and 2 give 10 and 30.
    result.ids = idArray.is_none() ? idArray : py::object(idArray[result.indices]);
    result.partitions = found.numPartitions;
    result.timings["read"] = readSeconds;
    result.timings["prepare"] = found.seconds.prepare;
    result.timings["suppress"] = found.seconds.suppress;
    result.timings["collect"] = found.seconds.collect;
    // Measured from entry, so it also covers checking the arguments and building the index arrays,
    // and exceeds the sum of the phases. It is taken before the warnings are issued, whose
    // handlers may run Python code.
    result.timings["total"] = seconds(start);
    const py::object warn = py::module_::import("warnings").attr("warn");
    for (const TUVIKSoundingSelection::Warning &w : found.warnings) {
        result.warnings.append(w.message);
        // If the user's warning filter turns RuntimeWarning into an error, this call raises and
        // select() ends with that exception instead of a result.
        warn(w.message, py::handle(PyExc_RuntimeWarning), 1);
    }
    return result;
}

} // namespace

void bindSelection(py::module_ &module)
{
    // No constructor is bound, so Python code obtains a Selection only from select().
    py::class_<Selection>(module, "Selection", R"doc(
The soundings select() kept.

indices: the kept soundings' positions in the input arrays, ascending (int64).
ids: the kept soundings' ids when ids were given, in the order of indices;
    otherwise None.
partitions: the number of partitions the survey was processed in; more than
    one allows edge effects along their borders.
timings: seconds spent per phase ('read': the arrays into the library,
    'prepare': checks, projection and index, 'suppress': partitioning and
    competition, 'collect': the kept soundings in input order) and in all
    ('total').
warnings: what the library found doubtful (most depths negative, say), one
    line each; each was also issued as a RuntimeWarning.
)doc")
        .def_readonly("indices", &Selection::indices)
        .def_readonly("ids", &Selection::ids)
        .def_readonly("partitions", &Selection::partitions)
        .def_readonly("timings", &Selection::timings)
        .def_readonly("warnings", &Selection::warnings)
        .def("__len__", [](const Selection &s) { return s.indices.size(); })
        .def("__repr__", [](const Selection &s) {
            // The plural follows the count: "120 kept, 1 partition" but "120 kept, 3 partitions".
            return "<tqtools3d.Selection: " + std::to_string(s.indices.size()) + " kept, " +
                   std::to_string(s.partitions) + " partition" + (s.partitions == 1 ? "" : "s") + ">";
        });

    // The names are matched to the parameters of the C++ select() by position, so both lists must
    // keep the same order. Arguments after kw_only() must be named in the call, which is why scale
    // can be required although it follows the optional ids.
    module.def(
        "select", &select, py::arg("x"), py::arg("y"), py::arg("z"), py::arg("ids") = py::none(), py::kw_only(),
        py::arg("scale"), py::arg("radii") = py::none(), py::arg("mode") = "radius", py::arg("z_is") = "depth",
        py::arg("budget_mb") = py::none(), py::arg("crs") = py::none(), py::arg("ground") = false,
        py::arg("font") = py::none(), py::arg("progress") = py::none(),
        R"doc(select(x, y, z, ids=None, *, scale, radii=None, mode="radius", z_is="depth", budget_mb=None, crs=None, ground=False, font=None, progress=None) -> Selection

Chooses the soundings to show on a chart of scale 1 : `scale`.

The shoalest soundings win: a sounding is kept unless a kept, shoaler one
lies within its radius (mode 'radius') or its label would overplot a kept
label (mode 'overplot'); mode 'none' keeps every sounding.

x, y, z: one-dimensional arrays (or anything NumPy converts) of one length;
    float64 and float32 arrays are read in place whatever their strides.
    NaN and infinities are refused.
ids: optional integer ids, one per sounding, returned for the kept ones.
scale: the chart's scale denominator (50000 for 1 : 50 000).
radii: rows (from, to, millimetres): the radius in chart millimetres (metres
    on the ground with ground=True) for depths from `from` (inclusive) to
    `to` (exclusive). The bands must meet end to end and hold every depth;
    default 6 mm at every depth. Radii are lengths on the ground: in a
    projected system the projection's scale at the centre of the soundings
    turns them into its units.
mode: 'radius', 'overplot' or 'none'.
z_is: 'depth' (positive down) or 'elevation' (negative down); elevations
    select exactly as the same soundings given as depths, and bands of radii
    are depths either way.
budget_mb: memory budget in MiB; by default enough for one partition,
    unless that is more than half the physical memory.
crs: the coordinate system of x, y: None (local metres), an EPSG code or a
    definition PROJ reads. Geographic soundings (x longitude, y latitude)
    compete in a local conformal projection.
ground: the radii are metres on the ground.
font: (height, width) of a label character in chart millimetres, for mode
    'overplot'; default (2.0, 1.4).
progress: a callable receiving the fraction done; an exception it raises
    cancels the selection and propagates. Ctrl-C cancels with
    KeyboardInterrupt.

Returns a Selection. Raises TypeError and ValueError for unusable
arguments and TqError when the library refuses (its `sounding` and `band`
name the sounding or radius band at fault). The GIL is released while the
library works.
)doc");
}

} // namespace tqpy
