#pragma once

#include <pybind11/pybind11.h>

#include <string>

namespace tqpy {

/// A non-zero status of the library, raised in Python as tqtools3d.TqError
/// with the status code, its name and what it names in the input.
struct StatusError {
    long status;
    std::string context; ///< what failed, for the message ("profile")
    /// The sounding (index into the input) or radius band (index into
    /// radii) the status names; -1 when none.
    long long sounding = -1;
    long long band = -1;
};

/// Throws a StatusError when `status` is not 0.
void check(long status, const char *context);

/// Adds TqError, status_name and status_message to the module and turns
/// StatusError into TqError.
void bindErrors(pybind11::module_ &module);

} // namespace tqpy
