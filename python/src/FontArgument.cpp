/*
 * Reads the optional font pair into two doubles, leaving the caller's defaults in place for None.
 */
#include "FontArgument.h"

#include "ArrayInput.h"

#include <pybind11/numpy.h>

#include <cmath>

namespace tqpy {

namespace py = pybind11;

void fontArgument(py::handle font, double &height, double &width)
{
    if (font.is_none())
        return;
    const py::array sizes = realArray(font, "font", 1);
    if (sizes.shape(0) != 2)
        throw py::value_error("font: expected (height, width) in chart millimetres");
    withRealColumn(sizes, [&height, &width](auto column) {
        height = column[0];
        width = column[1];
    });
    // The condition is negated as a whole so that NaN, which fails every comparison, is refused as
    // well.
    if (!(height > 0.0 && width > 0.0 && std::isfinite(height) && std::isfinite(width)))
        throw py::value_error("font: the height and width must be finite numbers above 0");
}

} // namespace tqpy
