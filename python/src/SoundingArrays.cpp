/*
 * Turns three Python columns into the library's soundings in two stages: the constructor checks
 * the arrays and compares their lengths, and makeSoundings then copies the values into one vector.
 * withRealColumn is nested once per column, so fill is instantiated for the column types it is
 * handed. The lengths must agree because fill indexes all three columns with the one count taken
 * from x.
 */
#include "SoundingArrays.h"

#include "ArrayInput.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace tqpy {

namespace py = pybind11;
using Sounding = TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct;

SoundingArrays::SoundingArrays(py::handle xValue, py::handle yValue, py::handle zValue)
    : x(realArray(xValue, "x", 1)), y(realArray(yValue, "y", 1)), z(realArray(zValue, "z", 1))
{
    if (y.shape(0) != x.shape(0) || z.shape(0) != x.shape(0))
        throw py::value_error("x, y and z must have one length, got " + std::to_string(x.shape(0)) + ", " +
                              std::to_string(y.shape(0)) + " and " + std::to_string(z.shape(0)));
}

namespace {

template <typename X, typename Y, typename Z>
void fill(const X &x, const Y &y, const Z &z, std::vector<Sounding> &out, py::ssize_t n)
{
    bool finite = true;
    for (py::ssize_t i = 0; i < n; ++i) {
        const double xi = x[i], yi = y[i], zi = z[i];
        // The bitwise & tests all three values without a branch, and the loop runs on past a bad
        // one. The second pass repeats the test on the same converted doubles row by row, so an
        // infinite z[3] is met before a NaN in x[5].
        finite &= std::isfinite(xi) & std::isfinite(yi) & std::isfinite(zi);
        out.push_back(Sounding{TUVIKCompGeom::TUVIKVector3D(xi, yi, zi), static_cast<std::int64_t>(i)});
    }
    if (finite)
        return;
    // Rare: name the first value at fault.
    for (py::ssize_t i = 0; i < n; ++i) {
        if (!std::isfinite(static_cast<double>(x[i])))
            throwNotFinite("x", i, x[i]);
        if (!std::isfinite(static_cast<double>(y[i])))
            throwNotFinite("y", i, y[i]);
        if (!std::isfinite(static_cast<double>(z[i])))
            throwNotFinite("z", i, z[i]);
    }
}

} // namespace

std::vector<Sounding> makeSoundings(const SoundingArrays &arrays)
{
    const py::ssize_t n = arrays.size();
    std::vector<Sounding> soundings;
    soundings.reserve(static_cast<std::size_t>(n));
    withRealColumn(arrays.x, [&](auto x) {
        withRealColumn(arrays.y,
                       [&](auto y) { withRealColumn(arrays.z, [&](auto z) { fill(x, y, z, soundings, n); }); });
    });
    return soundings;
}

} // namespace tqpy
