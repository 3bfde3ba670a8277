// validate and repair: the chart-safety tests of a selection, from NumPy arrays.
#include "ArrayInput.h"
#include "Bindings.h"
#include "CoordSystemArgument.h"
#include "FontArgument.h"
#include "SoundingArrays.h"
#include "TqError.h"

#include <tqtools3d/partition/TUVIKMemorySoundingSource.h>
#include <tqtools3d/platform/coord/TUVIKScaler.h>
#include <tqtools3d/platform/display/TUVIKFont2.h>
#include <tqtools3d/platform/display/TUVIKSoundingAttributes.h>
#include <tqtools3d/platform/display/TUVIKSoundingRounding.h>
#include <tqtools3d/platform/display/TUVIKSymbolSet.h>
#include <tqtools3d/selection/TUVIKSoundingSelection.h>
#include <tqtools3d/validation/TUVIKSelectionValidator.h>

#include <pybind11/numpy.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tqpy {

namespace py = pybind11;
using TQTIN_3_12_0::TUVIKRepairReport;
using TQTIN_3_12_0::TUVIKSelectionValidator;
using TQTIN_3_12_0::TUVIKValidationReport;
using Sounding = TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct;
using RadiusTable = TUVIKPP_3_12_0::TUVIKArray<TUVIKPP_3_12_0::TUVIKArray<double>>;

namespace {

// Positions to about a centimetre on the ground (1e-7 degree in a geographic
// system) and depths to 0.0001, as the selection compares them.
constexpr double POSITION_RESOLUTION = 0.01;
// About a centimetre of latitude: a degree is some 111 km, and 111000 m times 1e-7 is 0.011 m.
constexpr double DEGREE_RESOLUTION = 1e-7;
constexpr double DEPTH_RESOLUTION = 0.0001;

// Indexed by the numeric value of a failure's type, so the order has to follow the library's
// enumeration. If NUM_FAILURE_TYPES grows without a name being added here, the extra entry is a
// null pointer, which describe() would use as a dictionary key.
const char *const FAILURE_NAMES[TUVIKValidationReport::NUM_FAILURE_TYPES] = {"triangle", "edge", "uncovered",
                                                                             "shoal_inversion"};

/// What validate() found.
struct Validation {
    std::string mode;
    bool passes = false;
    bool reachTested = false;
    bool shoalestKept = false;
    // This member and the three after it are Python objects, so a Validation may be created,
    // copied or destroyed only with the GIL held.
    py::dict failures;
    py::array_t<std::int64_t> failing;
    py::array_t<std::int64_t> conflicts;
    py::dict counts;
};

/// What repair() did.
struct Repair {
    py::array_t<std::int64_t> indices;
    py::array_t<std::int64_t> added;
    py::array_t<std::int64_t> dropped;
    Validation validation;
};

// Relies on each id being the sounding's position in the input arrays, as makeSoundings sets it.
// Unsorted, the result keeps the vector's order, which has a meaning in the added and dropped
// lists.
py::array_t<std::int64_t> idsOf(const std::vector<Sounding> &soundings, bool sorted)
{
    py::array_t<std::int64_t> out(static_cast<py::ssize_t>(soundings.size()));
    std::int64_t *data = out.mutable_data();
    for (std::size_t i = 0; i < soundings.size(); ++i)
        data[i] = soundings[i].id;
    if (sorted)
        std::sort(data, data + soundings.size());
    return out;
}

/// The report with every sounding named by its position in the input
/// arrays; `kept` is the selection the report's kept indices refer to.
Validation describe(const TUVIKValidationReport &report, const std::vector<Sounding> &kept)
{
    Validation v;
    v.mode = report.mode == TQTIN_3_12_0::TUVIKSoundingSuppression::SUPPRESS_RADIUS     ? "radius"
             : report.mode == TQTIN_3_12_0::TUVIKSoundingSuppression::SUPPRESS_OVERPLOT ? "overplot"
                                                                                        : "none";
    v.passes = report.passes();
    v.reachTested = report.reachTested;
    v.shoalestKept = report.shoalestKept;
    // One list per test is made up front, so a test that nothing fails still gets its key, with an
    // empty array. A sounding is pushed once per failure: id 7 failing 'triangle' and 'edge'
    // stands in both lists and twice in `failing`.
    std::vector<std::vector<std::int64_t>> byType(TUVIKValidationReport::NUM_FAILURE_TYPES);
    std::vector<std::int64_t> failing;
    for (const TUVIKValidationReport::Failure &f : report.failures) {
        byType[static_cast<std::size_t>(f.type)].push_back(f.sounding.id);
        failing.push_back(f.sounding.id);
    }
    // Given no base object, array_t copies the data, so the arrays do not depend on these local
    // vectors.
    for (std::size_t t = 0; t < byType.size(); ++t)
        v.failures[FAILURE_NAMES[t]] =
            py::array_t<std::int64_t>(static_cast<py::ssize_t>(byType[t].size()), byType[t].data());
    // std::unique drops equal neighbours only, so the sort has to come first; id 7 from the two
    // tests is then left once.
    std::sort(failing.begin(), failing.end());
    failing.erase(std::unique(failing.begin(), failing.end()), failing.end());
    v.failing = py::array_t<std::int64_t>(static_cast<py::ssize_t>(failing.size()), failing.data());
    const auto m = static_cast<py::ssize_t>(report.legibilityConflicts.size());
    // Without conflicts the shape is still (0, 2), so a caller can take its columns without a
    // special case.
    v.conflicts = py::array_t<std::int64_t>({m, py::ssize_t{2}});
    auto pairs = v.conflicts.mutable_unchecked<2>();
    for (py::ssize_t i = 0; i < m; ++i) {
        const TUVIKValidationReport::Conflict &c = report.legibilityConflicts[static_cast<std::size_t>(i)];
        // The pair indexes `kept`, not the survey, and the id found there is the position in the
        // input. If kept[3] has id 120, a conflict naming 3 is reported as 120.
        pairs(i, 0) = kept[c.first].id;
        pairs(i, 1) = kept[c.second].id;
    }
    v.counts["source"] = report.numSourceSoundings;
    v.counts["kept"] = report.numKeptSoundings;
    v.counts["dropped"] = report.numDroppedSoundings;
    v.counts["unmatched_kept"] = report.numUnmatchedKept;
    v.counts["triangles"] = report.numTriangles;
    v.counts["failing"] = report.numFailingSoundings;
    return v;
}

/// The survey, the selection and the validator's settings, checked.
struct Inputs {
    std::vector<Sounding> survey;
    std::vector<Sounding> kept;
    TUVIKPP_3_12_0::TUVIKCoordSystem system = TUVIKPP_3_12_0::TUVIKCoordSystem::makeLocal(1.0);
    // Rows of from, to and radius, filled in mode 'radius' only. The radius is held as the caller
    // gave it until withValidator converts it.
    RadiusTable table;
    std::string mode;
    /// The labels of the overplot mode, as select() measures them.
    TQTIN_3_12_0::TUVIKSoundingSelection::Options labels;
};

// Keeps the given order and any repeats: an index given twice puts its sounding into Inputs::kept
// twice.
std::vector<std::size_t> keptArgument(py::handle kept, std::size_t n)
{
    // A Selection stands for its indices.
    const py::handle given = py::hasattr(kept, "indices") ? py::handle(kept.attr("indices")) : kept;
    const py::array indices = integerArray(given, "kept");
    std::vector<std::size_t> out(static_cast<std::size_t>(indices.shape(0)));
    const StridedColumn<std::int64_t> column(indices);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::int64_t index = column[static_cast<py::ssize_t>(i)];
        // The sign is tested before the cast, which would turn -1 into a huge unsigned number.
        // Negative positions do not count from the end as in NumPy. With n = 5, the values 0 to 4
        // pass; inputsOf later indexes the survey with them unchecked and relies on this test.
        if (index < 0 || static_cast<std::uint64_t>(index) >= n)
            throw py::value_error("kept[" + std::to_string(i) + "] is " + std::to_string(index) +
                                  ": expected positions in the input arrays (0 to " + std::to_string(n) + ")");
        out[i] = static_cast<std::size_t>(index);
    }
    return out;
}

// None takes the bands of default selection options; otherwise each row gives one band. The third
// number is not converted here, which is left to withValidator.
RadiusTable radiusTable(py::handle radii)
{
    RadiusTable table;
    if (radii.is_none()) {
        // Binding the loop to the radii member keeps the whole temporary Options alive until the
        // loop ends. Going through a function that returns a reference would not, before C++23.
        for (const auto &band : TQTIN_3_12_0::TUVIKSoundingSelection::Options().radii)
            table.append(TUVIKPP_3_12_0::TUVIKArray<double>{band.from, band.to, band.radius});
        return table;
    }
    const py::array rows = realArray(radii, "radii", 2);
    if (rows.shape(1) != 3)
        throw py::value_error("radii: expected rows of (from, to, millimetres), got rows of " +
                              std::to_string(rows.shape(1)) + " values");
    // Brings whatever real type came in to double, the type the access below reads. `cells` points
    // into the array without holding a reference, so `values` has to stay in scope until the loop
    // is done.
    const py::array values = rows.attr("astype")(py::dtype::of<double>());
    const auto cells = values.cast<py::array_t<double>>().unchecked<2>();
    for (py::ssize_t r = 0; r < rows.shape(0); ++r)
        table.append(TUVIKPP_3_12_0::TUVIKArray<double>{cells(r, 0), cells(r, 1), cells(r, 2)});
    return table;
}

// Does the work that needs Python first and releases the GIL only to copy the coordinates. z_is
// and mode are compared exactly, so 'Depth' is refused.
Inputs inputsOf(py::handle x, py::handle y, py::handle z, py::handle kept, py::handle radii, const std::string &mode,
                const std::string &zIs, py::handle crs, py::handle font)
{
    const SoundingArrays arrays(x, y, z);
    if (zIs != "depth" && zIs != "elevation")
        throw py::value_error("z_is: expected 'depth' (positive down) or 'elevation' (negative down), got '" + zIs +
                              "'");
    if (mode != "radius" && mode != "overplot" && mode != "none")
        throw py::value_error(
            "mode: expected 'radius' or 'overplot' (reach and legibility tests too) or 'none', got '" + mode + "'");
    Inputs in;
    const std::vector<std::size_t> indices = keptArgument(kept, static_cast<std::size_t>(arrays.size()));
    in.mode = mode;
    // radii is looked at in this mode only, so an unusable value goes unnoticed in the others. The
    // table then stays empty, and the conversion loop in withValidator has nothing to do.
    if (mode == "radius")
        in.table = radiusTable(radii);
    // Only the height and width are handed over; other label settings, such as decimalsBelow, keep
    // their defaults.
    fontArgument(font, in.labels.fontHeight, in.labels.fontWidth);
    in.system = coordSystemArgument(crs);
    // The step is in the system's own unit, so the system has to be known first: 0.01 taken as
    // degrees would be over a kilometre of latitude. The scaler is set here because withValidator
    // builds its source from in.system.
    const double step = in.system.isGeographic() ? DEGREE_RESOLUTION : POSITION_RESOLUTION;
    in.system.setScaler(TUVIKPP_3_12_0::TUVIKScaler(0.0, 0.0, 0.0, step, step, DEPTH_RESOLUTION));
    {
        py::gil_scoped_release release;
        in.survey = makeSoundings(arrays);
        // Elevations are tested as the depths they stand for, as they were selected.
        if (zIs == "elevation")
            for (Sounding &s : in.survey)
                s.position.z = -s.position.z;
        // Copied only after the sign is turned, so survey and selection agree: an elevation of
        // -12.5 is a depth of 12.5 in both. Copying earlier would leave the kept soundings with
        // the old sign. The copies carry the survey's ids, by which describe() names them.
        in.kept.reserve(indices.size());
        for (std::size_t i : indices)
            in.kept.push_back(in.survey[i]);
    }
    return in;
}

// Runs `work` on a validator over the survey, set up as the arguments say, without the GIL.
template <typename Work> void withValidator(Inputs &in, double scale, double edgeTolerance, bool ground, Work work)
{
    // The first non-zero status wins: the steps after it are skipped, and check() throws it at the
    // end, so callers go on to read their report only after success.
    long status = 0;
    {
        py::gil_scoped_release release;
        const TQTIN_3_12_0::TUVIKMemorySoundingSource source(in.system, in.survey);
        TUVIKSelectionValidator validator(source, TQTIN_3_12_0::TUVIKSoundingSuppression::LOW_Z_BIAS, scale);
        status = source.getStatus() != 0 ? source.getStatus() : validator.getStatus();
        // Radii are given to the validator in metres on the ground, which it scales as select does.
        for (TUVIKPP_3_12_0::TUVIKArray<double> &row : in.table)
            row[2] = ground ? row[2] : row[2] * scale / 1000.0;
        if (status == 0)
            status = validator.setEdgeTolerance(edgeTolerance);
        // In mode 'none' neither this step nor the next runs, and the validator is used with just
        // its edge tolerance set.
        if (status == 0 && in.mode == "radius")
            status = validator.setRadiusMode(in.table, true);
        if (status == 0 && in.mode == "overplot") {
            const TUVIKPP_3_12_0::TUVIKDefaultSymbolSet symbols;
            const TUVIKPP_3_12_0::TUVIKSoundingRounding rounding({{in.labels.decimalsBelow, 1}});
            const TUVIKPP_3_12_0::TUVIKSoundingAttributes attributes;
            const TUVIKPP_3_12_0::TUVIKFont2 font(in.labels.fontHeight, in.labels.fontWidth);
            status = validator.setOverplotMode(symbols, rounding, attributes, font);
        }
        // `work` runs without the GIL, so it must not touch Python objects. The validator ends
        // with this block, so no reference to it may be kept.
        if (status == 0)
            status = work(validator);
    }
    check(status, "validation");
}

// `in` and `report` belong to this frame and are filled or read by the lambda through references.
// describe() creates Python objects, so it has to wait until withValidator has taken the GIL back.
Validation validate(py::handle x, py::handle y, py::handle z, py::handle kept, double scale, py::handle radii,
                    const std::string &mode, const std::string &zIs, py::handle crs, bool ground, py::handle font,
                    double edgeTolerance)
{
    Inputs in = inputsOf(x, y, z, kept, radii, mode, zIs, crs, font);
    TUVIKValidationReport report;
    withValidator(in, scale, edgeTolerance, ground,
                  [&](TUVIKSelectionValidator &validator) { return validator.validate(in.kept, report); });
    return describe(report, in.kept);
}

Repair repair(py::handle x, py::handle y, py::handle z, py::handle kept, double scale, py::handle radii,
              const std::string &mode, const std::string &zIs, py::handle crs, bool ground, py::handle font,
              double edgeTolerance, bool thin)
{
    Inputs in = inputsOf(x, y, z, kept, radii, mode, zIs, crs, font);
    TUVIKRepairReport report;
    withValidator(in, scale, edgeTolerance, ground,
                  [&](TUVIKSelectionValidator &validator) { return validator.repair(in.kept, thin, report); });
    Repair result;
    // Sorted for the caller, whereas added and dropped below keep the order of the report.
    result.indices = idsOf(report.soundings, true);
    result.added = idsOf(report.added, false);
    result.dropped = idsOf(report.dropped, false);
    // This validation is of the repaired selection, so its conflict indices count in
    // report.soundings. Looked up in in.kept they could name the wrong soundings or run past the
    // end after additions.
    result.validation = describe(report.validation, report.soundings);
    return result;
}

} // namespace

void bindValidation(py::module_ &module)
{
    // No constructor is bound, so Python code gets instances only from the functions below.
    // def_readonly protects the attribute, not what it refers to: the arrays and dictionaries
    // handed out are the object's own and can still be altered in place.
    py::class_<Validation>(module, "Validation", R"doc(
What validate() found in a selection; soundings are named by their
positions in the input arrays.

passes: True when no dropped sounding fails a test.
failures: for each test ('triangle', 'edge', 'uncovered', 'shoal_inversion')
    the dropped soundings that fail it, shoalest first.
failing: the dropped soundings that fail at least one test, ascending.
legibility_conflicts: an (m, 2) array of kept pairs whose second lies
    within the radius of the first, or whose labels overlap (the first
    competes first).
mode: the mode whose reach the tests used: 'radius', 'overplot' or 'none'.
reach_tested: whether the reach and legibility tests were made (mode
    'radius' or 'overplot').
shoalest_kept: whether a shoalest sounding of the survey is kept.
counts: numbers of 'source', 'kept', 'dropped', 'unmatched_kept',
    'triangles' and 'failing' soundings.
)doc")
        .def_readonly("mode", &Validation::mode)
        .def_readonly("passes", &Validation::passes)
        .def_readonly("failures", &Validation::failures)
        .def_readonly("failing", &Validation::failing)
        .def_readonly("legibility_conflicts", &Validation::conflicts)
        .def_readonly("reach_tested", &Validation::reachTested)
        .def_readonly("shoalest_kept", &Validation::shoalestKept)
        .def_readonly("counts", &Validation::counts)
        .def("__bool__", [](const Validation &v) { return v.passes; })
        .def("__repr__", [](const Validation &v) {
            // `failing` lists each sounding once, so this counts soundings, not failures.
            return std::string("<tqtools3d.Validation: ") + (v.passes ? "passes" : "fails") + ", " +
                   std::to_string(v.failing.size()) + " failing>";
        });

    py::class_<Repair>(module, "Repair", R"doc(
What repair() did; soundings are named by their positions in the input
arrays.

indices: the repaired selection, ascending.
added: soundings added back, in the order added (the shoalest failing one
    each time).
dropped: kept soundings that thinning dropped, in the order dropped.
validation: the Validation of the repaired selection.
)doc")
        .def_readonly("indices", &Repair::indices)
        .def_readonly("added", &Repair::added)
        .def_readonly("dropped", &Repair::dropped)
        .def_readonly("validation", &Repair::validation)
        .def("__len__", [](const Repair &r) { return r.indices.size(); });

    // Shared by both docstrings. Each is joined in a temporary string that lives until its
    // module.def call ends, which is enough because pybind11 copies the text.
    const char *arguments = R"doc(
x, y, z: the survey the selection was made from, as given to select().
kept: the selection: a Selection, or the kept soundings' positions in the
    arrays.
scale, radii, z_is, crs, ground, font: as given to select(); radii only
    matter in mode 'radius', font only in mode 'overplot'.
mode: the mode select() ran in. 'radius' and 'overplot' make the reach and
    legibility tests too, by the radii or by the labels' footprints (a kept
    sounding reaches a dropped one whose label meets its own); 'none' only
    the triangle and edge tests.
edge_tolerance: chart millimetres (ground lengths at the scale) within which a dropped sounding fails
    against an edge of the kept soundings' triangulation whose both ends are
    deeper.

The tests are made on the Delaunay triangulation of the kept soundings; a
dropped sounding fails when the chart suggests more water there than the
survey found. Radii and the edge tolerance are lengths on the ground, made
projected lengths by the projection's scale at the survey's centre, as
select() measures them; geographic soundings are tested as select() selects
them, in metres of a local conformal projection centred on them. Raises
TypeError and ValueError for unusable arguments and TqError when the
library refuses. The GIL is released while testing; these calls report no
progress.
)doc";

    // Names and defaults are matched to the parameters of validate by position. mode and zIs are
    // neighbours of one type, so swapping their entries would still compile.
    module.def("validate", &validate, py::arg("x"), py::arg("y"), py::arg("z"), py::arg("kept"), py::kw_only(),
               py::arg("scale"), py::arg("radii") = py::none(), py::arg("mode") = "radius", py::arg("z_is") = "depth",
               py::arg("crs") = py::none(), py::arg("ground") = false, py::arg("font") = py::none(),
               py::arg("edge_tolerance") = 0.5,
               (std::string("validate(x, y, z, kept, *, scale, radii=None, mode=\"radius\", z_is=\"depth\", "
                            "crs=None, ground=False, font=None, edge_tolerance=0.5) -> Validation\n\n"
                            "Tests whether a selection is safe for a chart.\n") +
                arguments)
                   .c_str());
    // Repeats the names and defaults of validate and adds thin; a default changed in one place has
    // to be changed in the other, and in both signature texts, for the two to agree.
    module.def("repair", &repair, py::arg("x"), py::arg("y"), py::arg("z"), py::arg("kept"), py::kw_only(),
               py::arg("scale"), py::arg("radii") = py::none(), py::arg("mode") = "radius", py::arg("z_is") = "depth",
               py::arg("crs") = py::none(), py::arg("ground") = false, py::arg("font") = py::none(),
               py::arg("edge_tolerance") = 0.5, py::arg("thin") = false,
               (std::string("repair(x, y, z, kept, *, scale, radii=None, mode=\"radius\", z_is=\"depth\", "
                            "crs=None, ground=False, font=None, edge_tolerance=0.5, thin=False) -> Repair\n\n"
                            "Adds soundings back to a selection until every test of validate() passes.\n"
                            "With thin=True, kept soundings that an added, shoaler one conflicts with are\n"
                            "then dropped where every test still passes without them.\n") +
                arguments)
                   .c_str());
}

} // namespace tqpy
