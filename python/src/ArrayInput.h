#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstring>
#include <utility>

namespace tqpy {

/// The value as a NumPy array of real numbers with `ndim` dimensions: the
/// value itself when it is a float64 or float32 array in the machine's byte
/// order, whatever its strides, otherwise its conversion to float64 (lists,
/// integer arrays, other array-likes). Raises TypeError for values that do
/// not hold real numbers (booleans, complex numbers, strings, objects) and
/// ValueError for another number of dimensions or masked elements. `name`
/// names the argument in messages.
pybind11::array realArray(pybind11::handle value, const char *name, pybind11::ssize_t ndim);

/// The value as a one-dimensional int64 NumPy array (itself when it is one);
/// TypeError for values that are not integers, ValueError for another number
/// of dimensions or values beyond 64-bit signed integers.
pybind11::array integerArray(pybind11::handle value, const char *name);

/// Raises ValueError saying that element `index` of `name` is `value`, not a
/// finite number. Needs no GIL.
[[noreturn]] void throwNotFinite(const char *name, pybind11::ssize_t index, double value);

/// Raises ValueError naming the first element of a one-dimensional real
/// array that is not a finite number (NaN or infinite), if any.
void requireFinite(const pybind11::array &array, const char *name);

/// Elements of a one-dimensional array of T at any stride and alignment,
/// readable without the GIL while the array is alive.
template <typename T> class StridedColumn {
public:
    explicit StridedColumn(const pybind11::array &array)
        : m_Data(static_cast<const char *>(array.data())), m_Stride(array.strides(0))
    {
    }
    T operator[](pybind11::ssize_t i) const
    {
        T value;
        std::memcpy(&value, m_Data + i * m_Stride, sizeof(T));
        return value;
    }

private:
    const char *m_Data;
    pybind11::ssize_t m_Stride;
};

/// Calls `f` with the StridedColumn of a real array from realArray (float64 or float32).
template <typename F> decltype(auto) withRealColumn(const pybind11::array &array, F &&f)
{
    if (array.itemsize() == sizeof(double))
        return std::forward<F>(f)(StridedColumn<double>(array));
    return std::forward<F>(f)(StridedColumn<float>(array));
}

} // namespace tqpy
