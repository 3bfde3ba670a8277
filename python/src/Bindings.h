#pragma once

#include <pybind11/pybind11.h>

namespace tqpy {

/// Grid and profile.
void bindHeight(pybind11::module_ &module);
/// select and Selection.
void bindSelection(pybind11::module_ &module);
/// validate, repair, Validation and Repair.
void bindValidation(pybind11::module_ &module);
/// read_soundings, write_soundings and Soundings (built with GDAL only).
void bindSoundingFiles(pybind11::module_ &module);

} // namespace tqpy
