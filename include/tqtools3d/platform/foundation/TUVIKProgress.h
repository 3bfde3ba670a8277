#pragma once

#include <tqtools3d/platform/foundation/TUVIKObject.h>

namespace TUVIKPP_3_12_0 {

/// Progress reporter that a host hands to long operations.
///
/// The operation announces its number of steps once with setNumSteps() and
/// calls step() after each; step() returning false asks the operation to stop.
/// The library never owns a reporter and accepts a null one.
class TQPLATFORM_EXPORT TUVIKProgress : public TUVIKObject {
public:
    ~TUVIKProgress() override;

    /// Names the operation being reported, for display.
    virtual void setTitle(const char *title) = 0;
    /// Announces the total number of steps and restarts the count at 0.
    virtual void setNumSteps(unsigned long total) = 0;
    /// Number of steps taken since the last setNumSteps().
    virtual unsigned long getStepsDone() const = 0;
    /// Advances by one step; false means the user asked to cancel.
    virtual bool step() = 0;
    /// Marks the operation as ended, whatever the count reached.
    virtual void finish() = 0;

protected:
    TUVIKProgress() = default;
    TUVIKProgress(const TUVIKProgress &) = default;
    TUVIKProgress &operator=(const TUVIKProgress &) = default;
};

} // namespace TUVIKPP_3_12_0
