#pragma once

#include <tqtools3d/platform/foundation/TUVIKObject.h>

#include <cstdint>
#include <vector>

namespace TUVIKPP_3_12_0 {

/// The rules by which a sounding's value is rounded for its label: how many
/// decimals are shown below which depth, always rounding towards the
/// shallower value, as chart safety requires (a depth of 12.37 with one
/// decimal prints as 12.3, a drying height of 1.21 as 1.3).
///
/// A rule (belowDepth, decimals) applies to values strictly less than
/// belowDepth; the rule with the smallest such limit wins, and a value that no
/// rule holds is shown in whole units. A limit that is not finite or a decimal
/// count above 3 puts the object in error (status).
class TQPLATFORM_EXPORT TUVIKSoundingRounding : public TUVIKObject {
public:
    struct Rule {
        double belowDepth;
        unsigned int decimals;
    };

    /// A value rounded for printing: `whole` and, when `decimals` is non-zero,
    /// the digits `fraction` shown after it (fraction < 10^decimals).
    struct Rounded {
        std::int64_t whole;
        std::uint32_t fraction;
        unsigned int decimals;
    };

    /// One decimal below 31 units, whole units from there on.
    TUVIKSoundingRounding();
    explicit TUVIKSoundingRounding(const std::vector<Rule> &rules);
    TUVIKSoundingRounding(const TUVIKSoundingRounding &other);
    TUVIKSoundingRounding &operator=(const TUVIKSoundingRounding &other);
    ~TUVIKSoundingRounding() override;

    /// Decimals shown for the value `magnitude` (not negative).
    unsigned int getDecimals(double magnitude) const;

    /// Rounds `magnitude` (finite, not negative) towards the shallower value:
    /// down for a depth, up for a drying height (`isDepth` false). Trailing
    /// zero decimals are dropped, so 12.0 has no decimals.
    Rounded round(double magnitude, bool isDepth) const;

    /// The rules, sorted by their limits.
    const std::vector<Rule> &getRules() const { return m_Rules; }

private:
    std::vector<Rule> m_Rules;
};

} // namespace TUVIKPP_3_12_0
