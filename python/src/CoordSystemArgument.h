#pragma once

#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>

#include <pybind11/pybind11.h>

namespace tqpy {

/// The coordinate system a `crs` argument names: None for a local planar
/// system of metres, an int for an EPSG code, a str for anything PROJ reads
/// (EPSG:<code>, a PROJ string, WKT). Raises TypeError for other values and
/// TqError for a definition PROJ does not understand.
TUVIKPP_3_12_0::TUVIKCoordSystem coordSystemArgument(pybind11::handle crs);

} // namespace tqpy
