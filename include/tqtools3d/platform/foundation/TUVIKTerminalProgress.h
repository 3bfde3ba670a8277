#pragma once

#include <tqtools3d/platform/foundation/TUVIKProgress.h>

#include <atomic>
#include <iosfwd>
#include <string>

namespace TUVIKPP_3_12_0 {

/// Progress bar drawn on a terminal stream (standard error by default).
///
/// It redraws only when the shown percentage changes, so stepping costs little.
/// requestCancel() may be called from a signal handler or another thread; the
/// next step() then returns false.
class TQPLATFORM_EXPORT TUVIKTerminalProgress : public TUVIKProgress {
public:
    /// `width` is the number of characters of the bar itself.
    explicit TUVIKTerminalProgress(std::ostream &out, unsigned int width = 40);
    TUVIKTerminalProgress();
    ~TUVIKTerminalProgress() override;

    void setTitle(const char *title) override;
    void setNumSteps(unsigned long total) override;
    unsigned long getStepsDone() const override;
    bool step() override;
    void finish() override;

    void requestCancel() { m_CancelRequested.store(true); }

private:
    void draw(unsigned int percent);

    std::ostream &m_Out;
    unsigned int m_Width;
    std::string m_Title;
    unsigned long m_Total = 0;
    unsigned long m_Done = 0;
    unsigned int m_Shown = 101; // no percentage drawn yet
    std::atomic<bool> m_CancelRequested{false};
};

} // namespace TUVIKPP_3_12_0
