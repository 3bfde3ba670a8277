#pragma once

#include <tqtools3d/platform/foundation/TUVIKArray.h>

namespace TQTIN_3_12_0 {

/// The reach of kept soundings in the radius mode: the radius table's row for
/// a sounding's own z, as the suppression looks it up.
class RadiusReach {
public:
    /// `table` has radii in user units; no rows means no reach.
    void setTable(const TUVIKPP_3_12_0::TUVIKArray<TUVIKPP_3_12_0::TUVIKArray<double>> &table);

    bool isActive() const { return m_Active; }
    /// The radius for z, in the single precision in which the suppression holds it.
    double radius(double z) const;
    double largestRadius() const { return m_Largest; }

private:
    TUVIKPP_3_12_0::TUVIKArray<TUVIKPP_3_12_0::TUVIKArray<double>> m_Table;
    double m_Largest = 0.0;
    bool m_Active = false;
};

} // namespace TQTIN_3_12_0
