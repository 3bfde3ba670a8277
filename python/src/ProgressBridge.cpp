/*
 * Counts the library's steps without the GIL and takes it at intervals to run signal handlers and
 * the callable. An exception raised there is stored, makes later steps return false, and is thrown
 * again by finishCall() after the library has returned.
 */
#include "ProgressBridge.h"

#include <algorithm>

namespace tqpy {

namespace py = pybind11;

namespace {
// Often enough that Ctrl-C feels immediate, seldom enough that a library
// stepping millions of times does not spend its time in Python.
constexpr std::chrono::milliseconds REPORT_INTERVAL{20};
} // namespace

ProgressBridge::ProgressBridge(py::object callback)
    : m_Callback(callback.is_none() ? py::object() : std::move(callback)),
      m_LastReport(std::chrono::steady_clock::now())
{
}

ProgressBridge::~ProgressBridge() = default;

void ProgressBridge::setNumSteps(unsigned long total)
{
    m_Total = total;
    m_Done = 0;
}

bool ProgressBridge::step()
{
    if (m_Error)
        return false;
    ++m_Done;
    const auto now = std::chrono::steady_clock::now();
    // The step that reaches the total is reported even within the interval.
    if (now - m_LastReport < REPORT_INTERVAL && m_Done < m_Total)
        return true;
    m_LastReport = now;
    const double fraction =
        m_Total == 0 ? 0.0 : std::min(1.0, static_cast<double>(m_Done) / static_cast<double>(m_Total));
    return report(fraction);
}

bool ProgressBridge::report(double fraction)
{
    py::gil_scoped_acquire gil;
    try {
        if (PyErr_CheckSignals() != 0)
            throw py::error_already_set();
        // Only a growing fraction is passed on. Starting from -1.0 lets 0.0 through once, and
        // after setNumSteps() restarts the count, nothing is sent until the earlier maximum is
        // passed.
        if (m_Callback && fraction > m_Reported) {
            m_Reported = fraction;
            m_Callback(fraction);
        }
    } catch (py::error_already_set &error) {
        m_Error = std::make_unique<py::error_already_set>(std::move(error));
        return false;
    }
    return true;
}

void ProgressBridge::finishCall()
{
    if (m_Error) {
        // Moved to a local first, so the bridge is already cleared when the exception leaves.
        py::error_already_set error = std::move(*m_Error);
        m_Error.reset();
        throw error;
    }
    if (m_Callback && m_Reported < 1.0) {
        m_Reported = 1.0;
        m_Callback(1.0);
    }
}

} // namespace tqpy
