#pragma once

#include <pybind11/pybind11.h>

namespace tqpy {

/// The `font` argument of select, validate and repair: None leaves `height`
/// and `width` as they are; otherwise (height, width) of a label character in
/// chart millimetres, finite and above 0 (TypeError, ValueError).
void fontArgument(pybind11::handle font, double &height, double &width);

} // namespace tqpy
