// select: the soundings to show on a chart, from NumPy arrays.
#include "ArrayInput.h"
#include "Bindings.h"
#include "CoordSystemArgument.h"
#include "ProgressBridge.h"
#include "SoundingArrays.h"
#include "TqError.h"

#include <tqtools3d/partition/TUVIKMemorySoundingSource.h>
#include <tqtools3d/platform/coord/TUVIKScaler.h>
#include <tqtools3d/platform/display/TUVIKFont2.h>
#include <tqtools3d/platform/display/TUVIKSoundingAttributes.h>
#include <tqtools3d/platform/display/TUVIKSoundingRounding.h>
#include <tqtools3d/platform/display/TUVIKSymbolSet.h>
#include <tqtools3d/suppression/TUVIKSoundingSuppression.h>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace tqpy {

namespace py = pybind11;
using TQTIN_3_12_0::TUVIKSoundingSuppression;
using Sounding = TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct;
using RadiusTable = TUVIKPP_3_12_0::TUVIKArray<TUVIKPP_3_12_0::TUVIKArray<double>>;

namespace {

/// The result of select.
struct Selection {
    py::array_t<std::int64_t> indices;
    py::object ids;
    unsigned long partitions = 0;
    py::dict timings;
};

// Chart millimetres by depth band when no table is given: 6 mm at every depth.
constexpr double DEFAULT_RADIUS_MM = 6.0;
// Label font in chart millimetres when none is given.
constexpr double DEFAULT_FONT_HEIGHT_MM = 2.0;
constexpr double DEFAULT_FONT_WIDTH_MM = 1.4;
// Positions to a centimetre (1e-7 degrees in a geographic system), depths to 0.01.
constexpr double PLANAR_RESOLUTION = 0.01;
constexpr double GEOGRAPHIC_RESOLUTION = 1e-7;
constexpr double DEPTH_RESOLUTION = 0.01;
// Bytes the suppression holds per sounding, for the default budget.
constexpr double BYTES_PER_SOUNDING = 36.0;

RadiusTable radiusTable(py::handle radii)
{
    RadiusTable table;
    if (radii.is_none()) {
        table.append(TUVIKPP_3_12_0::TUVIKArray<double>{-HUGE_VAL, HUGE_VAL, DEFAULT_RADIUS_MM});
        return table;
    }
    const py::array rows = realArray(radii, "radii", 2);
    if (rows.shape(1) != 3)
        throw py::value_error("radii: expected rows of (from, to, millimetres), got rows of " +
                              std::to_string(rows.shape(1)) + " values");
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
    for (py::ssize_t r = 0; r < rows.shape(0); ++r) {
        const double from = at(r, 0), to = at(r, 1), radius = at(r, 2);
        if (std::isnan(from) || std::isnan(to) || !std::isfinite(radius))
            throw py::value_error("radii[" + std::to_string(r) +
                                  "]: the band's ends must be numbers and its radius a finite number");
        table.append(TUVIKPP_3_12_0::TUVIKArray<double>{from, to, radius});
    }
    return table;
}

unsigned int budgetArgument(py::handle budget, py::ssize_t numSoundings)
{
    if (budget.is_none()) {
        // Large enough that the soundings fit in one partition.
        const double mb = std::ceil(static_cast<double>(numSoundings) * BYTES_PER_SOUNDING / 1048576.0) + 1.0;
        return static_cast<unsigned int>(std::min(mb, 4294967295.0));
    }
    if (py::isinstance<py::bool_>(budget) || !py::isinstance<py::int_>(budget))
        throw py::type_error("budget_mb: expected None or an int");
    const long long mb = budget.cast<long long>();
    if (mb < 1 || mb > 4294967295LL)
        throw py::value_error("budget_mb: expected 1 to 4294967295 megabytes, got " + std::to_string(mb));
    return static_cast<unsigned int>(mb);
}

TUVIKPP_3_12_0::TUVIKFont2 fontArgument(py::handle font)
{
    if (font.is_none())
        return TUVIKPP_3_12_0::TUVIKFont2(DEFAULT_FONT_HEIGHT_MM, DEFAULT_FONT_WIDTH_MM);
    const py::array sizes = realArray(font, "font", 1);
    if (sizes.shape(0) != 2)
        throw py::value_error("font: expected (height, width) in chart millimetres");
    double hw[2];
    withRealColumn(sizes, [&hw](auto column) {
        hw[0] = column[0];
        hw[1] = column[1];
    });
    if (!(hw[0] > 0.0 && hw[1] > 0.0 && std::isfinite(hw[0]) && std::isfinite(hw[1])))
        throw py::value_error("font: the height and width must be finite numbers above 0");
    return TUVIKPP_3_12_0::TUVIKFont2(hw[0], hw[1]);
}

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

Selection select(py::handle x, py::handle y, py::handle z, py::handle ids, double scale, py::handle radii,
                 const std::string &mode, const std::string &zIs, py::handle budget, py::handle crs, bool ground,
                 py::handle font, py::object progress)
{
    const auto start = std::chrono::steady_clock::now();
    const SoundingArrays arrays(x, y, z);
    py::object idArray = py::none();
    if (!ids.is_none()) {
        const py::array given = integerArray(ids, "ids");
        if (given.shape(0) != arrays.size())
            throw py::value_error("ids: expected one per sounding (" + std::to_string(arrays.size()) + "), got " +
                                  std::to_string(given.shape(0)));
        idArray = given;
    }
    if (!(scale > 0.0 && std::isfinite(scale)))
        throw py::value_error("scale: expected the chart's scale denominator, a finite number above 0");
    if (mode != "radius" && mode != "overplot" && mode != "none")
        throw py::value_error("mode: expected 'radius', 'overplot' or 'none', got '" + mode + "'");
    if (zIs != "depth" && zIs != "elevation")
        throw py::value_error("z_is: expected 'depth' (positive down) or 'elevation' (negative down), got '" + zIs +
                              "'");
    if (!progress.is_none() && !PyCallable_Check(progress.ptr()))
        throw py::type_error("progress: expected None or a callable taking a fraction");
    const RadiusTable table = radiusTable(radii);
    const unsigned int budgetMB = budgetArgument(budget, arrays.size());
    const TUVIKPP_3_12_0::TUVIKFont2 labelFont = fontArgument(font);
    TUVIKPP_3_12_0::TUVIKCoordSystem system = coordSystemArgument(crs);
    const double resolution = system.isGeographic() ? GEOGRAPHIC_RESOLUTION : PLANAR_RESOLUTION;
    system.setScaler(TUVIKPP_3_12_0::TUVIKScaler(0.0, 0.0, 0.0, resolution, resolution, DEPTH_RESOLUTION));

    Selection result;
    ProgressBridge bridge(std::move(progress));
    std::vector<Sounding> kept;
    long status = 0;
    double indexSeconds = 0.0, selectSeconds = 0.0;
    {
        py::gil_scoped_release release;
        // Elevations compete as depths: the shoalest sounding wins either way.
        std::vector<Sounding> soundings = makeSoundings(arrays, zIs == "elevation" ? -1.0 : 1.0);
        if (mode == "none") {
            kept = std::move(soundings);
        } else if (!soundings.empty()) {
            auto phase = std::chrono::steady_clock::now();
            const TQTIN_3_12_0::TUVIKMemorySoundingSource source(system, std::move(soundings));
            indexSeconds = seconds(phase);
            phase = std::chrono::steady_clock::now();
            TUVIKSoundingSuppression suppression(source, TUVIKSoundingSuppression::LOW_Z_BIAS, budgetMB, &bridge);
            status = source.getStatus() != 0 ? source.getStatus() : suppression.getStatus();
            if (status == 0 && mode == "radius")
                status = suppression.setRadiusMode(table, scale, ground);
            if (status == 0 && mode == "overplot")
                status = suppression.setOverplotMode(scale, TUVIKPP_3_12_0::TUVIKDefaultSymbolSet(),
                                                     TUVIKPP_3_12_0::TUVIKSoundingRounding({{31.0, 1}}),
                                                     TUVIKPP_3_12_0::TUVIKSoundingAttributes(), labelFont);
            if (status == 0)
                status = suppression.process();
            if (status == 0)
                suppression.getAllSoundings(kept);
            result.partitions = suppression.getNumPartitions();
            selectSeconds = seconds(phase);
        }
    }
    if (bridge.cancelled() || status == 0)
        bridge.finishCall();
    check(status, "select");

    // Kept soundings in the order of the input: their ids are their positions.
    result.indices = py::array_t<std::int64_t>(static_cast<py::ssize_t>(kept.size()));
    std::int64_t *indices = result.indices.mutable_data();
    {
        py::gil_scoped_release release;
        for (std::size_t i = 0; i < kept.size(); ++i)
            indices[i] = kept[i].id;
        std::sort(indices, indices + kept.size());
    }
    result.ids = idArray.is_none() ? idArray : py::object(idArray[result.indices]);
    if (mode == "none")
        result.partitions = arrays.size() > 0 ? 1 : 0;
    result.timings["index"] = indexSeconds;
    result.timings["select"] = selectSeconds;
    result.timings["total"] = seconds(start);
    return result;
}

} // namespace

void bindSelection(py::module_ &module)
{
    py::class_<Selection>(module, "Selection", R"doc(
The soundings select() kept.

indices: the kept soundings' positions in the input arrays, ascending (int64).
ids: the kept soundings' ids when ids were given, in the order of indices;
    otherwise None.
partitions: the number of partitions the survey was processed in; more than
    one allows edge effects along their borders.
timings: seconds spent per phase ('index', 'select') and in all ('total').
)doc")
        .def_readonly("indices", &Selection::indices)
        .def_readonly("ids", &Selection::ids)
        .def_readonly("partitions", &Selection::partitions)
        .def_readonly("timings", &Selection::timings)
        .def("__len__", [](const Selection &s) { return s.indices.size(); })
        .def("__repr__", [](const Selection &s) {
            return "<tqtools3d.Selection: " + std::to_string(s.indices.size()) + " kept, " +
                   std::to_string(s.partitions) + " partition" + (s.partitions == 1 ? "" : "s") + ">";
        });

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
    `to` (exclusive); default 6 mm at every depth.
mode: 'radius', 'overplot' or 'none'.
z_is: 'depth' (positive down) or 'elevation' (negative down); bands of
    radii are depths either way.
budget_mb: memory budget in megabytes; by default large enough for one
    partition.
crs: the coordinate system of x, y: None (local metres), an EPSG code or a
    definition PROJ reads.
ground: the radii are metres on the ground.
font: (height, width) of a label character in chart millimetres, for mode
    'overplot'; default (2.0, 1.4).
progress: a callable receiving the fraction done; an exception it raises
    cancels the selection and propagates. Ctrl-C cancels with
    KeyboardInterrupt.

Returns a Selection. Raises TypeError and ValueError for unusable
arguments and TqError when the library refuses. The GIL is released while
the library works.
)doc");
}

} // namespace tqpy
