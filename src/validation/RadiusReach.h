#pragma once

#include "SoundingReach.h"

#include <tqtools3d/platform/foundation/TUVIKArray.h>

#include <vector>

namespace TQTIN_3_12_0 {

/// The reach of kept soundings in the radius mode: the radius table's row for
/// a sounding's own z, as the suppression looks it up. A kind is a row.
class RadiusReach : public SoundingReach {
public:
    /// `table` has radii in user units; no rows means no reach.
    void setTable(const TUVIKPP_3_12_0::TUVIKArray<TUVIKPP_3_12_0::TUVIKArray<double>> &table);

    TUVIKSoundingSuppression::SUPPRESS_MODE mode() const override
    {
        return m_Radii.empty() ? TUVIKSoundingSuppression::SUPPRESS_NONE : TUVIKSoundingSuppression::SUPPRESS_RADIUS;
    }
    std::uint32_t kindOf(double z) override;
    double span() const override { return m_Largest; }
    double spanOf(std::uint32_t kind) const override { return m_Radii[kind]; }
    double conflictRadius(std::uint32_t kind) const override { return m_Radii[kind]; }
    bool conflictIsDisc() const override { return true; }
    bool reaches(std::uint32_t kept, std::uint32_t dropped, double dx, double dy, double widen) const override;
    bool conflicts(std::uint32_t first, std::uint32_t second, double dx, double dy) const override;

private:
    TUVIKPP_3_12_0::TUVIKArray<TUVIKPP_3_12_0::TUVIKArray<double>> m_Table;
    /// By row: the radius in the single precision in which the suppression holds it.
    std::vector<double> m_Radii;
    double m_Largest = 0.0;
};

} // namespace TQTIN_3_12_0
