#pragma once

#include <CLI/CLI.hpp>

#include <tqtools3d/platform/foundation/TUVIKTerminalProgress.h>

namespace tqcli {

/// --progress and --quiet of a subcommand.
struct ProgressOptions {
    bool force = false;
    bool quiet = false;
};

/// Adds --progress (draw the bar even when standard error is no terminal)
/// and --quiet (no bar, no summary) to `app`.
void addProgressOptions(CLI::App &app, ProgressOptions &options);

/// From now on Ctrl-C (SIGINT) asks the run to stop instead of ending the
/// process: every RunProgress then answers false, and interrupted() is true.
void catchInterrupt();

/// Whether Ctrl-C was pressed since catchInterrupt().
bool interrupted();

/// The progress reporter of a run: the platform's terminal bar on standard
/// error when it is a terminal (or when forced), silent otherwise; either
/// way its step() answers false once Ctrl-C was pressed, so that the
/// library's long steps stop.
class RunProgress : public TUVIKPP_3_12_0::TUVIKProgress {
public:
    explicit RunProgress(const ProgressOptions &options);

    void setTitle(const char *title) override;
    void setNumSteps(unsigned long total) override;
    unsigned long getStepsDone() const override;
    bool step() override;
    void finish() override;

    /// Whether the summary lines may be printed on standard error.
    bool talks() const { return !m_Quiet; }

private:
    bool m_Draws;
    bool m_Quiet;
    bool m_Started = false;
    unsigned long m_Done = 0;
    TUVIKPP_3_12_0::TUVIKTerminalProgress m_Bar;
};

} // namespace tqcli
