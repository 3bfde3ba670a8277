/*
 * Turns Python arguments into NumPy arrays of a known element type and shape, and raises Python
 * errors that begin with the argument's name. The two converters share one path: obtain an array,
 * check its dtype kind, check its dimensions, then return it as it is or converted by astype. The
 * finiteness check is a separate step, to be run on a one-dimensional result of the real-number
 * converter, because the column reader tells float64 from float32 by item size alone.
 */
#include "ArrayInput.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace tqpy {

namespace py = pybind11;

namespace {

std::string prefixed(const char *name, const std::string &text) { return std::string(name) + ": " + text; }

py::module_ numpy() { return py::module_::import("numpy"); }

// np.asarray(value), with NumPy's own refusals (ragged nesting, say) named
// after the argument.
py::array asArray(py::handle value, const char *name)
{
    if (py::isinstance<py::array>(value)) {
        // A masked array with no element actually masked passes and is treated like any other
        // array.
        if (py::bool_(numpy().attr("ma").attr("is_masked")(value)))
            throw py::value_error(prefixed(name, "masked elements have no value; fill or drop them first"));
        return py::reinterpret_borrow<py::array>(value);
    }
    try {
        return numpy().attr("asarray")(value);
    } catch (py::error_already_set &error) {
        if (error.matches(PyExc_ValueError))
            throw py::value_error(prefixed(name, py::str(error.value()).cast<std::string>()));
        if (error.matches(PyExc_TypeError))
            throw py::type_error(prefixed(name, py::str(error.value()).cast<std::string>()));
        // Other Python exceptions, such as KeyboardInterrupt or MemoryError, travel on unchanged.
        throw;
    }
}

std::string dtypeName(const py::array &array) { return py::str(array.dtype()).cast<std::string>(); }

void requireDimensions(const py::array &array, const char *name, py::ssize_t ndim)
{
    if (array.ndim() == ndim)
        return;
    const std::string shape = py::str(array.attr("shape")).cast<std::string>();
    throw py::value_error(prefixed(name, "expected " + std::to_string(ndim) + " dimension" + (ndim == 1 ? "" : "s") +
                                             ", got an array of shape " + shape));
}

} // namespace

py::array realArray(py::handle value, const char *name, py::ssize_t ndim)
{
    py::array array = asArray(value, name);
    const char kind = array.dtype().kind();
    if (kind != 'f' && kind != 'i' && kind != 'u')
        throw py::type_error(prefixed(name, "expected real numbers, got an array of " + dtypeName(array)));
    requireDimensions(array, name, ndim);
    // The dtype comparison includes byte order, so a byte-swapped float64 array goes through
    // astype and comes out native, as do float16 and long double.
    if (array.dtype().equal(py::dtype::of<double>()) || array.dtype().equal(py::dtype::of<float>()))
        return array;
    return array.attr("astype")(py::dtype::of<double>());
}

py::array integerArray(py::handle value, const char *name)
{
    py::array array = asArray(value, name);
    const char kind = array.dtype().kind();
    if (kind != 'i' && kind != 'u')
        throw py::type_error(prefixed(name, "expected integers, got an array of " + dtypeName(array)));
    requireDimensions(array, name, 1);
    if (array.dtype().equal(py::dtype::of<std::int64_t>()))
        return array;
    // Only unsigned 64-bit values can exceed int64, and astype would wrap them silently: 2^63
    // would become -2^63. The size test comes first because max() raises on an empty array.
    if (kind == 'u' && array.itemsize() == 8 && array.size() > 0 &&
        py::int_(array.attr("max")()).cast<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
        throw py::value_error(prefixed(name, "a value is beyond the 64-bit signed integers"));
    return array.attr("astype")(py::dtype::of<std::int64_t>());
}

void throwNotFinite(const char *name, py::ssize_t index, double value)
{
    // NaN is tested first because it compares false with 0 and would otherwise be shown as -inf.
    const char *shown = std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf";
    throw py::value_error(std::string(name) + "[" + std::to_string(index) + "] is " + shown +
                          ": every value must be a finite number");
}

void requireFinite(const py::array &array, const char *name)
{
    const py::ssize_t n = array.shape(0);
    withRealColumn(array, [n, name](auto column) {
        for (py::ssize_t i = 0; i < n; ++i)
            if (!std::isfinite(column[i]))
                throwNotFinite(name, i, static_cast<double>(column[i]));
    });
}

} // namespace tqpy
