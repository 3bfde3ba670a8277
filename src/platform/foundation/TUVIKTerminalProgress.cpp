/*
 * Draws a text progress bar on a stream, returning to the start of the line to overwrite it. A run
 * goes from setNumSteps through repeated step calls to finish, which ends the line. A redraw
 * happens when the whole percentage changes, and step returns false once cancellation is
 * requested.
 */
#include <tqtools3d/platform/foundation/TUVIKTerminalProgress.h>

#include <iostream>

namespace TUVIKPP_3_12_0 {

TUVIKTerminalProgress::TUVIKTerminalProgress(std::ostream &out, unsigned int width)
    : m_Out(out), m_Width(width == 0 ? 1 : width)
{
}

TUVIKTerminalProgress::TUVIKTerminalProgress() : TUVIKTerminalProgress(std::cerr) {}

TUVIKTerminalProgress::~TUVIKTerminalProgress() = default;

void TUVIKTerminalProgress::setTitle(const char *title) { m_Title = title ? title : ""; }

void TUVIKTerminalProgress::setNumSteps(unsigned long total)
{
    m_Total = total;
    m_Done = 0;
    // 101 is no reachable percentage, so the draw(0) below is not skipped as unchanged.
    m_Shown = 101;
    draw(0);
}

unsigned long TUVIKTerminalProgress::getStepsDone() const { return m_Done; }

bool TUVIKTerminalProgress::step()
{
    ++m_Done;
    const unsigned long total = m_Total == 0 ? 1 : m_Total;
    // Surplus steps hold the bar at 100. A total of 0 counts as 1, so the first step already shows
    // 100.
    const unsigned long done = m_Done > total ? total : m_Done;
    draw(static_cast<unsigned int>(static_cast<double>(done) * 100.0 / static_cast<double>(total)));
    return !m_CancelRequested.load();
}

void TUVIKTerminalProgress::finish()
{
    draw(100);
    m_Out << '\n' << std::flush;
}

void TUVIKTerminalProgress::draw(unsigned int percent)
{
    if (percent == m_Shown)
        return;
    m_Shown = percent;
    // Rounds down: 45 percent of width 30 gives 13 marks and 17 dots. A percentage above 100 would
    // make the unsigned subtraction below wrap.
    const unsigned int filled = percent * m_Width / 100;
    m_Out << '\r';
    if (!m_Title.empty())
        m_Out << m_Title << ' ';
    m_Out << '[' << std::string(filled, '#') << std::string(m_Width - filled, '.') << "] " << percent << '%'
          << std::flush;
}

} // namespace TUVIKPP_3_12_0
