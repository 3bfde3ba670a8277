#pragma once

#include "PlanarBox.h"
#include "SoundingReach.h"

#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>
#include <tqtools3d/platform/display/TUVIKFont2.h>
#include <tqtools3d/platform/display/TUVIKSoundingAttributes.h>
#include <tqtools3d/platform/display/TUVIKSoundingRounding.h>
#include <tqtools3d/platform/display/TUVIKSymbolSet.h>
#include <tqtools3d/platform/foundation/TUVIKArray.h>
#include <tqtools3d/platform/foundation/TUVIKType.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace TQTIN_3_12_0 {

/// Copies of the display objects an overplot selection measured its labels with.
struct LabelStyle {
    TUVIKPP_3_12_0::TUVIKType<TUVIKPP_3_12_0::TUVIKSymbolSet> symbols;
    TUVIKPP_3_12_0::TUVIKSoundingRounding rounding;
    TUVIKPP_3_12_0::TUVIKSoundingAttributes attributes;
    TUVIKPP_3_12_0::TUVIKFont2 font;
};

/// The reach of kept soundings in the overplot mode: the footprints of their
/// labels, measured as the suppression measures them (centred on the
/// position, the value |z| rounded as a depth). A kept sounding reaches a
/// dropped one whose footprint meets its own, as the suppression would have
/// suppressed it; two kept ones conflict when their footprints overlap by
/// more than the tolerance, which absorbs the suppression's rounding of
/// positions. A kind is a label of its own digits.
class FootprintReach : public SoundingReach {
public:
    /// Labels at 1 : `scale` become user units through `groundToUser`, user
    /// units per metre on the ground. The style is kept by reference.
    FootprintReach(const LabelStyle &style, double scale, double groundToUser, double tolerance);

    TUVIKSoundingSuppression::SUPPRESS_MODE mode() const override
    {
        return TUVIKSoundingSuppression::SUPPRESS_OVERPLOT;
    }
    /// NO_KIND when the label cannot be measured: its value has more integer
    /// digits than a label shows, or its footprint is not finite.
    std::uint32_t kindOf(double z) override;
    double span() const override { return 2.0 * m_Largest; }
    double spanOf(std::uint32_t kind) const override { return m_Labels[kind].reach + m_Largest; }
    /// The disc that holds the square of half-width spanOf(kind).
    double conflictRadius(std::uint32_t kind) const override { return std::sqrt(2.0) * spanOf(kind); }
    bool conflictIsDisc() const override { return false; }
    bool reaches(std::uint32_t kept, std::uint32_t dropped, double dx, double dy, double widen) const override;
    bool conflicts(std::uint32_t first, std::uint32_t second, double dx, double dy) const override;

private:
    /// A label's footprint boxes about its sounding's position, user units.
    struct Label {
        std::array<PlanarBox, 2> boxes;
        std::uint32_t count;
        double reach; ///< the farthest the boxes reach from the position along x or y
    };

    std::uint32_t measure(double magnitude);

    const LabelStyle &m_Style;
    double m_Scale;
    double m_GroundToUser;
    double m_Tolerance;
    double m_Largest = 0.0; ///< the farthest any footprint reaches from its position
    TUVIKPP_3_12_0::TUVIKCoordSystem m_Metres;
    std::vector<Label> m_Labels;
    std::unordered_map<std::uint64_t, std::uint32_t> m_KindOfDigits;
    TUVIKPP_3_12_0::TUVIKArray<double> m_Position;
    TUVIKPP_3_12_0::TUVIKArray<TUVIKPP_3_12_0::TUVIKArray<double>> m_IntegerCover;
    TUVIKPP_3_12_0::TUVIKArray<TUVIKPP_3_12_0::TUVIKArray<double>> m_DecimalCover;
};

} // namespace TQTIN_3_12_0
