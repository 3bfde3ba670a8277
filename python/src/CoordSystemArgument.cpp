/*
 * Turns a Python crs value into a library coordinate system, raising a Python exception when the
 * type is wrong or the library rejects the definition.
 */
#include "CoordSystemArgument.h"

#include "TqError.h"

#include <string>

namespace tqpy {

namespace py = pybind11;

TUVIKPP_3_12_0::TUVIKCoordSystem coordSystemArgument(py::handle crs)
{
    if (crs.is_none())
        return TUVIKPP_3_12_0::TUVIKCoordSystem::makeLocal(1.0);
    // In Python bool is a subclass of int, so without the first test True would pass as EPSG code
    // 1.
    if (py::isinstance<py::bool_>(crs) || !(py::isinstance<py::int_>(crs) || py::isinstance<py::str>(crs)))
        throw py::type_error("crs: expected None, an EPSG code (int) or a definition (str), got " +
                             py::str(py::type::of(crs).attr("__name__")).cast<std::string>());
    const std::string definition =
        py::isinstance<py::int_>(crs) ? "EPSG:" + std::to_string(crs.cast<long>()) : crs.cast<std::string>();
    TUVIKPP_3_12_0::TUVIKCoordSystem system(definition.c_str());
    check(system.getStatus(), ("crs " + definition).c_str());
    return system;
}

} // namespace tqpy
