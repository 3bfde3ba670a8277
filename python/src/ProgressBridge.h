#pragma once

#include <tqtools3d/platform/foundation/TUVIKProgress.h>

#include <pybind11/pybind11.h>

#include <chrono>
#include <memory>

namespace tqpy {

/// The library's progress reporter for a call made with the GIL released.
///
/// At a step, at most every few hundredths of a second, it takes the GIL,
/// runs Python's pending signal handlers (so Ctrl-C raises KeyboardInterrupt
/// there) and calls the optional callable with the fraction done. An
/// exception from either cancels the library's run; the host raises it again
/// with raisePending() once the library has returned. Made and destroyed with
/// the GIL held.
class ProgressBridge final : public TUVIKPP_3_12_0::TUVIKProgress {
public:
    /// `callback` is None or a callable taking a float.
    explicit ProgressBridge(pybind11::object callback);
    ~ProgressBridge() override;

    void setTitle(const char *) override {}
    void setNumSteps(unsigned long total) override;
    unsigned long getStepsDone() const override { return m_Done; }
    bool step() override;
    void finish() override {}

    /// True once a Python exception asked the run to stop.
    bool cancelled() const { return m_Error != nullptr; }
    /// With the GIL held: raises the exception that cancelled the run, if
    /// any; otherwise reports 1.0 to the callable when it has not seen it.
    void finishCall();

private:
    bool report(double fraction);

    pybind11::object m_Callback;
    unsigned long m_Total = 0;
    unsigned long m_Done = 0;
    double m_Reported = -1.0;
    std::chrono::steady_clock::time_point m_LastReport;
    std::unique_ptr<pybind11::error_already_set> m_Error;
};

} // namespace tqpy
