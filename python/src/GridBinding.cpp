// Grid: a NumPy grid with its geotransform as the library's grid height
// source; profile: the library's line sampling over it.
#include "ArrayInput.h"
#include "Bindings.h"
#include "CoordSystemArgument.h"
#ifdef TQPY_WITH_GDAL
#include "RasterFile.h"
#endif
#include "TqError.h"

#include <tqtools3d/height/TUVIKGridHeightSource.h>

#include <pybind11/numpy.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

namespace tqpy {

namespace py = pybind11;
using TQTIN_3_12_0::TUVIKGridHeightSource;
using TQTIN_3_12_0::TUVIKHeightSource;

namespace {

/// A grid of heights held by the library, made from a NumPy array whose row
/// 0 is the top (or, with a positive pixel height, the bottom) of the
/// geotransform's raster. One source per interpolation, the second made on
/// first use; one query at a time runs on a grid.
class Grid {
public:
    Grid(py::handle values, py::handle geotransform, py::handle nodata, py::handle crs);

    /// The source for the interpolation, made if needed; call with lock() held.
    const TUVIKGridHeightSource &source(bool bilinear);
    // Hold this across both source() and the query on the source it returns, not just the first of
    // them.
    std::mutex &lock() { return m_Lock; }

    py::tuple shape() const { return py::make_tuple(m_Layout.numRows, m_Layout.numCols); }
    py::tuple geotransform() const
    {
        // The terms keep the signs they were given with, whereas m_Layout holds positive pixel
        // sizes and a south-west origin.
        return py::make_tuple(m_Transform[0], m_Transform[1], m_Transform[2], m_Transform[3], m_Transform[4],
                              m_Transform[5]);
    }
    py::tuple extent() const
    {
        // The origin is already the south-west corner and the pixel sizes are positive, so the
        // minima come first whatever the signs in the geotransform.
        return py::make_tuple(m_Layout.originX, m_Layout.originY,
                              m_Layout.originX + m_Layout.numCols * m_Layout.pixelSizeX,
                              m_Layout.originY + m_Layout.numRows * m_Layout.pixelSizeY);
    }
    // The value comes back as rounded to float: a grid made with nodata=0.1 reports about
    // 0.100000001.
    py::object nodata() const { return m_HasNoData ? py::object(py::float_(m_NoData)) : py::object(py::none()); }
    py::object crs() const { return m_Crs; }

private:
    std::array<double, 6> m_Transform{};
    // The normalised form of m_Transform. Both sources are built from it, so it must not change
    // after construction.
    TUVIKGridHeightSource::Layout m_Layout;
    // NaN while no value was given, which is why m_HasNoData is needed to tell None from a NaN
    // passed by the caller.
    float m_NoData = NAN;
    bool m_HasNoData = false;
    // The caller's own object, handed back by crs(). Touch it only with the GIL held; source()
    // does without it.
    py::object m_Crs;
    // The constructor fills slot 1; slot 0 stays null until a nearest-cell query asks for it.
    std::unique_ptr<TUVIKGridHeightSource> m_Sources[2]; // nearest, bilinear
    // Guards the creation of the second source as well as the queries, since profile() runs them
    // without the GIL.
    std::mutex m_Lock;
};

// Copies the six terms out after checking their count, finiteness and lack of rotation, so that
// the constructor can treat x and y independently.
std::array<double, 6> transformArgument(py::handle geotransform)
{
    const py::array values = realArray(geotransform, "geotransform", 1);
    if (values.shape(0) != 6)
        throw py::value_error("geotransform: expected 6 numbers (x0, pixel width, row rotation, y0, column "
                              "rotation, pixel height), got " +
                              std::to_string(values.shape(0)));
    requireFinite(values, "geotransform");
    std::array<double, 6> transform{};
    withRealColumn(values, [&transform](auto column) {
        for (std::size_t i = 0; i < 6; ++i)
            transform[i] = static_cast<double>(column[static_cast<py::ssize_t>(i)]);
    });
    // With both terms zero, x depends on the column alone and y on the row alone, which is all
    // that an origin and two pixel sizes can express.
    if (transform[2] != 0.0 || transform[4] != 0.0)
        throw py::value_error("geotransform: rotated or sheared grids (non-zero terms 2 and 4) are not supported");
    return transform;
}

// The cells as the library holds them: row 0 the southernmost, column 0 the
// westernmost, as floats. NaN stays (no height); values that a float cannot
// hold, or infinities, are refused.
TUVIKPP_3_12_0::TUVIKArray<float> gridValues(const py::array &values, bool flipRows, bool flipCols)
{
    const py::ssize_t rows = values.shape(0), cols = values.shape(1);
    // The cast loses nothing because the constructor has already refused grids of more than
    // UINT32_MAX cells.
    TUVIKPP_3_12_0::TUVIKArray<float> cells(static_cast<std::uint32_t>(rows * cols));
    const char *data = static_cast<const char *>(values.data());
    // Strides are in bytes and may be negative or leave gaps, as for a sliced view, so cell
    // addresses are computed from a char pointer.
    const py::ssize_t rowStride = values.strides(0), colStride = values.strides(1);
    // The Python error message cannot be built while the GIL is released, so the loop only notes
    // the first bad cell and the throw waits until after the block. A badRow of -1 means none was
    // found.
    py::ssize_t badRow = -1, badCol = -1;
    double badValue = 0.0;
    {
        py::gil_scoped_release release;
        // An item size other than 4 is read as a double below, so the array must hold either
        // float32 or float64 values.
        const bool single = values.itemsize() == sizeof(float);
        for (py::ssize_t r = 0; r < rows && badRow < 0; ++r) {
            // With 3 rows and flipRows set, output row 0 is read from source row 2, row 1 from row
            // 1 and row 2 from row 0.
            const py::ssize_t sourceRow = flipRows ? rows - 1 - r : r;
            float *out = cells.data() + r * cols;
            for (py::ssize_t c = 0; c < cols; ++c) {
                const char *cell = data + sourceRow * rowStride + (flipCols ? cols - 1 - c : c) * colStride;
                double value;
                if (single) {
                    float f;
                    // memcpy is used because arbitrary strides may leave a cell unaligned for a
                    // direct load.
                    std::memcpy(&f, cell, sizeof f);
                    value = f;
                } else {
                    std::memcpy(&value, cell, sizeof value);
                }
                // NaN fails both tests and passes through as a cell without a height. A double
                // such as 1e39 lies beyond FLT_MAX, about 3.4e38, and is refused before the cast
                // to float.
                if (std::isinf(value) || std::fabs(value) > FLT_MAX) {
                    // The position is recorded in the caller's row and column order, not the
                    // flipped one, so the message points at the element that was passed in.
                    badRow = sourceRow;
                    badCol = flipCols ? cols - 1 - c : c;
                    badValue = value;
                    break;
                }
                out[c] = static_cast<float>(value);
            }
        }
    }
    if (badRow >= 0)
        throw py::value_error("values[" + std::to_string(badRow) + ", " + std::to_string(badCol) + "] is " +
                              py::str(py::float_(badValue)).cast<std::string>() +
                              ": heights must be finite numbers a float32 holds (NaN marks no height)");
    return cells;
}

// The geotransform is checked in the initialiser list, before the values are looked at. The body
// then normalises the layout to a south-west origin, flips the cells to match and builds the
// bilinear source.
Grid::Grid(py::handle values, py::handle geotransform, py::handle nodata, py::handle crs)
    : m_Transform(transformArgument(geotransform)), m_Crs(py::reinterpret_borrow<py::object>(crs))
{
    const py::array cells = realArray(values, "values", 2);
    // The product is taken in 64 bits because it can exceed 32: 70 000 by 70 000 cells make 4.9
    // billion, which is refused here rather than wrapping to a small count in gridValues().
    if (static_cast<std::uint64_t>(cells.shape(0)) * static_cast<std::uint64_t>(cells.shape(1)) > UINT32_MAX)
        throw py::value_error("values: a grid holds at most 4 294 967 295 cells");
    if (!nodata.is_none()) {
        // Narrowed to float just as the cells are, so a marker such as 0.1, which float cannot
        // hold exactly, still equals the cells that carried it.
        m_NoData = static_cast<float>(nodata.cast<double>());
        m_HasNoData = true;
    }
    const TUVIKPP_3_12_0::TUVIKCoordSystem system = coordSystemArgument(crs);

    m_Layout.numRows = static_cast<std::uint32_t>(cells.shape(0));
    m_Layout.numCols = static_cast<std::uint32_t>(cells.shape(1));
    m_Layout.pixelSizeX = std::fabs(m_Transform[1]);
    m_Layout.pixelSizeY = std::fabs(m_Transform[5]);
    // A negative pixel width means x0 is the east edge, so the origin moves west by the full
    // width: x0 = 100, width -2 and 10 columns give originX 80.
    m_Layout.originX = m_Transform[1] < 0.0 ? m_Transform[0] + m_Layout.numCols * m_Transform[1] : m_Transform[0];
    // The same for rows: y0 = 6000, pixel height -10 and 50 rows give originY 5500, the south
    // edge.
    m_Layout.originY = m_Transform[5] < 0.0 ? m_Transform[3] + m_Layout.numRows * m_Transform[5] : m_Transform[3];
    m_Layout.pixelCentered = true; // a geotransform places cell corners; values stand for the whole cell

    // The flip flags test the same signs as the origins above. The two must stay in step, or the
    // heights would be mirrored within a correct extent.
    m_Sources[1] = std::make_unique<TUVIKGridHeightSource>(
        system, m_Layout, gridValues(cells, m_Transform[5] < 0.0, m_Transform[1] < 0.0), m_NoData,
        TUVIKGridHeightSource::BILINEAR, NAN);
    check(m_Sources[1]->getStatus(), "Grid");
}

// Makes the missing source from the one that exists, which the constructor guarantees by filling
// slot 1. The reference stays valid for the life of the grid, since a filled slot is not replaced.
const TUVIKGridHeightSource &Grid::source(bool bilinear)
{
    std::unique_ptr<TUVIKGridHeightSource> &source = m_Sources[bilinear ? 1 : 0];
    if (!source) {
        const TUVIKGridHeightSource &other = *m_Sources[bilinear ? 0 : 1];
        // The coordinate system and cells come from the other source rather than from m_Crs or the
        // NumPy array, so no Python object is touched and this can run without the GIL.
        source = std::make_unique<TUVIKGridHeightSource>(
            other.getCoordSystem(), m_Layout, other.getValues(), m_NoData,
            bilinear ? TUVIKGridHeightSource::BILINEAR : TUVIKGridHeightSource::NEAREST, NAN);
    }
    return *source;
}

// The line's vertices: an (n, 2) array-like of finite x, y.
TUVIKHeightSource::Line2D lineArgument(py::handle line)
{
    const py::array vertices = realArray(line, "line", 2);
    if (vertices.shape(1) != 2)
        throw py::value_error("line: expected an array of shape (n, 2), got " + std::to_string(vertices.shape(0)) +
                              " rows of " + std::to_string(vertices.shape(1)));
    const py::ssize_t n = vertices.shape(0);
    // Line2D is sized and indexed with 32-bit numbers, so a larger count would be cut short by the
    // casts below.
    if (n > static_cast<py::ssize_t>(UINT32_MAX))
        throw py::value_error("line: too many vertices");
    TUVIKHeightSource::Line2D out(static_cast<std::uint32_t>(n));
    const char *data = static_cast<const char *>(vertices.data());
    const py::ssize_t rowStride = vertices.strides(0), colStride = vertices.strides(1);
    const bool single = vertices.itemsize() == sizeof(float);
    for (py::ssize_t i = 0; i < n; ++i) {
        double xy[2];
        for (int k = 0; k < 2; ++k) {
            // Addressed through the byte strides as in gridValues(), so slices and transposed
            // views are read correctly.
            const char *cell = data + i * rowStride + k * colStride;
            if (single) {
                float f;
                std::memcpy(&f, cell, sizeof f);
                xy[k] = f;
            } else {
                std::memcpy(&xy[k], cell, sizeof xy[k]);
            }
            // A vertex has no use for NaN, unlike a grid cell. The GIL is held throughout this
            // loop, so the error can be raised on the spot.
            if (!std::isfinite(xy[k]))
                throw py::value_error("line[" + std::to_string(i) + ", " + std::to_string(k) + "] is " +
                                      py::str(py::float_(xy[k])).cast<std::string>() +
                                      ": every vertex must have finite coordinates");
        }
        out[static_cast<std::uint32_t>(i)] = TUVIKCompGeom::TUVIKVector2D(xy[0], xy[1]);
    }
    return out;
}

// A path given as str or os.PathLike, or nothing for other values.
bool filePath(py::handle value, std::string &path)
{
    // False leaves path untouched and lets profile() go on to test for a Grid. A bytes object has
    // no __fspath__, so it ends there as a wrong type.
    if (!py::isinstance<py::str>(value) && !py::hasattr(value, "__fspath__"))
        return false;
    const py::object text = py::module_::import("os").attr("fspath")(value);
    // os.fspath() may return bytes when an object's __fspath__ does, so its result has to be
    // tested as well.
    if (!py::isinstance<py::str>(text))
        throw py::type_error("raster: expected a path as str, not bytes");
    path = text.cast<std::string>();
    return true;
}

// Settles the kind of raster and converts the line with the GIL held, samples without it, then
// takes it again to build the arrays. A negative status from either kind of source is left to the
// single check after sampling.
py::object profile(py::handle raster, py::handle line, double step, bool bilinear, py::handle profileType)
{
    std::string path;
    const bool fromFile = filePath(raster, path);
    if (!fromFile && !py::isinstance<Grid>(raster))
        throw py::type_error("raster: expected a tqtools3d.Grid or the path of a raster file, got " +
                             py::str(py::type::of(raster).attr("__name__")).cast<std::string>());
#ifndef TQPY_WITH_GDAL
    if (fromFile)
        throw py::type_error("raster: this build of tqtools3d reads no raster files (built without GDAL); "
                             "pass a tqtools3d.Grid");
#endif
    // Converted before any file is opened, so a malformed line is reported without touching the
    // raster.
    const TUVIKHeightSource::Line2D vertices = lineArgument(line);

    TUVIKHeightSource::Points3D samples;
    long status = 0;
    if (fromFile) {
#ifdef TQPY_WITH_GDAL
        py::gil_scoped_release release;
        // The temporary height source lives until the end of this statement, so it outlasts the
        // sampling and is closed right after it.
        status = openRasterFile(path, bilinear)->getLine(vertices, step, samples);
#endif
    } else {
        // The cast works on a Python object, so the reference is taken before the GIL is released.
        Grid &grid = raster.cast<Grid &>();
        // The GIL must go before the mutex is waited for. Otherwise one thread could hold the GIL
        // while waiting for the grid, and another hold the grid while waiting for the GIL. On
        // leaving, the guard is destroyed first, so the mutex is free before the GIL is taken
        // back.
        py::gil_scoped_release release;
        std::lock_guard<std::mutex> guard(grid.lock());
        status = grid.source(bilinear).getLine(vertices, step, samples);
    }
    check(status, "profile");

    const py::ssize_t n = samples.size();
    // Allocating NumPy arrays needs the GIL, so all four are made, and their raw pointers fetched,
    // before the copying loop releases it.
    py::array_t<double> distance(n), x(n), y(n), height(n);
    double *d = distance.mutable_data(), *px = x.mutable_data(), *py_ = y.mutable_data(), *h = height.mutable_data();
    {
        py::gil_scoped_release release;
        double along = 0.0;
        for (py::ssize_t i = 0; i < n; ++i) {
            const TUVIKCompGeom::TUVIKVector3D &p = samples[static_cast<std::uint32_t>(i)];
            // Distances add up from sample to sample in the plane of x and y, in the raster's own
            // units: samples at (0, 0), (3, 4) and (3, 10) give 0, 5 and 11.
            if (i > 0)
                along += std::hypot(p.x - px[i - 1], p.y - py_[i - 1]);
            d[i] = along;
            px[i] = p.x;
            py_[i] = p.y;
            h[i] = p.z;
        }
        samples = TUVIKHeightSource::Points3D(); // freed without the GIL
    }
    return profileType(distance, x, y, height);
}

} // namespace

void bindHeight(py::module_ &module)
{
    py::class_<Grid>(module, "Grid", R"doc(
A grid of heights in memory, in the layout of a GDAL raster.

Grid(values, geotransform, nodata=None, crs=None)

values: a two-dimensional array of heights (rows, columns), any real dtype;
    held by the library as float32. NaN marks a cell without a height.
geotransform: the six numbers of GDAL's geotransform (x0, pixel width, 0,
    y0, 0, pixel height); (x0, y0) is the outer corner of cell [0, 0]. A
    negative pixel height (the usual case) makes row 0 the northernmost.
nodata: a value that marks cells without a height, besides NaN.
crs: the grid's coordinate system: None (local metres), an EPSG code (int)
    or a definition PROJ reads (str).

The values are copied once; the grid does not keep the array.
)doc")
        .def(py::init<py::handle, py::handle, py::handle, py::handle>(), py::arg("values"), py::arg("geotransform"),
             py::arg("nodata") = py::none(), py::arg("crs") = py::none(),
             "Grid(values, geotransform, nodata=None, crs=None)\n\nCopies the values into the library's grid.")
        .def_property_readonly("shape", &Grid::shape, "(rows, columns) of the grid.")
        .def_property_readonly("geotransform", &Grid::geotransform, "The geotransform as given.")
        .def_property_readonly("extent", &Grid::extent, "(xmin, ymin, xmax, ymax) covered by the cells.")
        .def_property_readonly("nodata", &Grid::nodata, "The no-data value, or None.")
        .def_property_readonly("crs", &Grid::crs, "The coordinate system as given.");

    // The type is made once, when the module is loaded, so every result shares one class and can
    // be unpacked like an ordinary tuple.
    py::object namedtuple = py::module_::import("collections").attr("namedtuple");
    py::object profileType = namedtuple("Profile", py::make_tuple("distance", "x", "y", "height"));
    // pickle finds a class by its module and name, so this has to be the package through which
    // users reach Profile.
    profileType.attr("__module__") = "tqtools3d";
    profileType.attr("__doc__") = "Samples of a profile: distance along the line, x, y and height (NumPy arrays).";
    module.add_object("Profile", profileType);

    // The lambda holds its own reference to profileType, so results keep their type even if the
    // module's Profile attribute is rebound.
    module.def(
        "profile",
        [profileType](py::handle raster, py::handle line, double step, bool bilinear) {
            return profile(raster, line, step, bilinear, profileType);
        },
        py::arg("raster"), py::arg("line"), py::arg("step"), py::arg("bilinear") = true,
        R"doc(profile(raster, line, step, bilinear=True) -> Profile

Heights along a line, one sample every `step` along each segment plus every vertex.

raster: a Grid, or the path (str or os.PathLike) of a raster file GDAL
    reads (GeoTIFF, BAG, netCDF, ESRI ASCII grid, ...), whose band 1 gives
    the heights.
line: the vertices, an array-like of shape (n, 2) of x, y in the raster's
    coordinate system; n >= 2.
step: the distance between samples along a segment, above 0 (inf: the
    vertices alone).
bilinear: interpolate between the four surrounding cells (True) or take the
    nearest cell (False).

Returns a Profile of four float64 arrays: distance along the line from its
first vertex, x, y and height (NaN where the raster has no height).
Raises ValueError for a line that is not of shape (n, 2) or holds NaN or
infinities, TypeError for values that are not numbers, and TqError when the
library refuses (fewer than 2 vertices, a step not above 0, too many samples,
a raster file GDAL cannot open).
The GIL is released while the heights are sampled.
)doc");
}

} // namespace tqpy
