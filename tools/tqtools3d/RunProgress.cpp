/*
 * Turns Ctrl-C and a terminal bar into one progress reporter. The handler that catchInterrupt
 * installs only sets a flag; step() then answers false, which lets the reporting work unwind by
 * itself. Install the handler before the work starts, as SIGINT ends the process by default.
 */
#include "RunProgress.h"

#include <unistd.h>

#include <csignal>

namespace tqcli {

namespace {

volatile std::sig_atomic_t g_Interrupted = 0;

extern "C" void onInterrupt(int) { g_Interrupted = 1; }

} // namespace

void addProgressOptions(CLI::App &app, ProgressOptions &options)
{
    app.add_flag("--progress", options.force, "draw a progress bar on standard error even when it is no terminal");
    app.add_flag("--quiet", options.quiet, "no progress bar and no summary");
}

void catchInterrupt()
{
    // The zeroed flags leave SA_RESTART off, so a read that is waiting for input fails with EINTR
    // on Ctrl-C instead of starting again.
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
}

bool interrupted() { return g_Interrupted != 0; }

RunProgress::RunProgress(const ProgressOptions &options)
    : m_Draws(!options.quiet && (options.force || ::isatty(STDERR_FILENO) != 0)), m_Quiet(options.quiet)
{
}

void RunProgress::setTitle(const char *title) { m_Bar.setTitle(title); }

void RunProgress::setNumSteps(unsigned long total)
{
    m_Done = 0;
    m_Started = true;
    if (m_Draws)
        m_Bar.setNumSteps(total);
}

unsigned long RunProgress::getStepsDone() const { return m_Done; }

bool RunProgress::step()
{
    ++m_Done;
    if (m_Draws)
        m_Bar.step();
    return !interrupted();
}

void RunProgress::finish()
{
    // Ends the bar's line once, so the next message starts on its own.
    if (m_Draws && m_Started)
        m_Bar.finish();
    m_Started = false;
}

} // namespace tqcli
