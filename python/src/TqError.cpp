/*
 * Carries the library's status codes into Python exceptions. check() throws a StatusError, a plain
 * C++ struct without Python objects; when it leaves a bound function, pybind11 runs the translator
 * registered in bindErrors, which builds the TqError with its message and attributes. The two
 * share the static type pointer, which bindErrors sets before it registers the translator.
 */
#include "TqError.h"

#include <tqtools3d/status/TUVIKStatusName.h>

namespace tqpy {

namespace py = pybind11;

void check(long status, const char *context)
{
    // The struct's sounding and band keep their default of -1, so errors thrown here show None for
    // both in Python. The context must not be null, as a std::string is built from it.
    if (status != 0)
        throw StatusError{status, context};
}

void bindErrors(py::module_ &module)
{
    // The class lives as long as the module; the translator borrows it.
    static PyObject *tqErrorType = nullptr;
    // Static storage lets the translator below use the pointer without a capture, which it needs
    // to convert to the function pointer pybind11 registers.
    tqErrorType = PyErr_NewExceptionWithDoc(
        "tqtools3d.TqError",
        "A call of the library failed with a status.\n\n"
        "Attributes:\n"
        "    status: the library's status code (an int).\n"
        "    name: the status's qualified name, such as 'TUVIKHeightStatus::STEP_NOT_POSITIVE'.\n"
        "    sounding: the position in the input of the sounding the status names, or None.\n"
        "    band: the index in radii of the radius band the status names, or None.",
        PyExc_RuntimeError, nullptr);
    if (tqErrorType == nullptr)
        throw py::error_already_set();
    module.add_object("TqError", py::handle(tqErrorType));

    py::register_exception_translator([](std::exception_ptr thrown) {
        try {
            if (thrown)
                std::rethrow_exception(thrown);
        } catch (const StatusError &error) {
            // Any other exception passes through the catch unhandled, and pybind11 offers it to
            // the next translator. The text grows from left to right: context, message, then ":
            // sounding 12" or ": radii[2]" where set, and last the name and status in brackets.
            const char *name = TQTIN_3_12_0::statusName(error.status);
            std::string message = error.context + ": " + TQTIN_3_12_0::statusMessage(error.status);
            if (error.sounding >= 0)
                message += ": sounding " + std::to_string(error.sounding);
            if (error.band >= 0)
                message += ": radii[" + std::to_string(error.band) + "]";
            message += std::string(" (") + name + ", status " + std::to_string(error.status) + ")";
            py::object instance = py::handle(tqErrorType)(message);
            instance.attr("status") = error.status;
            instance.attr("name") = name;
            instance.attr("sounding") = error.sounding >= 0 ? py::object(py::int_(error.sounding)) : py::none();
            instance.attr("band") = error.band >= 0 ? py::object(py::int_(error.band)) : py::none();
            PyErr_SetObject(tqErrorType, instance.ptr());
        }
    });

    module.def(
        "status_name", [](long status) { return TQTIN_3_12_0::statusName(status); }, py::arg("status"),
        "status_name(status) -> str\n\nThe qualified name of a status of the library "
        "('TUVIKSuppressionStatus::CANCELLED'), 'OK' for 0 and\n"
        "'UNKNOWN' for a code the library does not name.");
    module.def(
        "status_message", [](long status) { return TQTIN_3_12_0::statusMessage(status); }, py::arg("status"),
        "status_message(status) -> str\n\nOne line saying what a status of the library means.");
}

} // namespace tqpy
