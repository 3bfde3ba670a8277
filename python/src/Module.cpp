// The extension module behind the Python package tqtools3d.
#include "Bindings.h"
#include "TqError.h"

#include <pybind11/pybind11.h>

namespace py = pybind11;

PYBIND11_MODULE(_tqtools3d, module)
{
    // Each docstring starts with the call as Python users write it.
    py::options options;
    options.disable_function_signatures();
    module.doc() = "The tqtools3d library for Python; import the package tqtools3d instead.";
    tqpy::bindErrors(module);
    tqpy::bindHeight(module);
    tqpy::bindSelection(module);
    tqpy::bindValidation(module);
#ifdef TQPY_WITH_GDAL
    tqpy::bindSoundingFiles(module);
#endif
}
