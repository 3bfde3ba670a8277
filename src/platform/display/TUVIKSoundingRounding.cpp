/*
 * Rounds a sounding's magnitude to as many decimals as its size calls for, down for depths and up
 * for other values. The rules are kept sorted by limit, so the first limit above the magnitude
 * decides.
 */
#include <tqtools3d/platform/display/TUVIKSoundingRounding.h>

#include <tqtools3d/platform/display/TUVIKDisplayStatus.h>

#include <algorithm>
#include <cmath>

namespace TUVIKPP_3_12_0 {

namespace {

constexpr unsigned int MAX_DECIMALS = 3;

// Values within this share of one printed step below a step boundary count as
// on it, so that 12.3 held as 12.2999999999 still prints as 12.3.
constexpr double STEP_TOLERANCE = 1e-6;

} // namespace

// One decimal below 31 and none from there on: a depth of 30.96 becomes 30.9, and 31.7 becomes 31.
TUVIKSoundingRounding::TUVIKSoundingRounding() : m_Rules{{31.0, 1}} {}

TUVIKSoundingRounding::TUVIKSoundingRounding(const std::vector<Rule> &rules) : m_Rules(rules)
{
    for (const Rule &rule : m_Rules)
        if (!std::isfinite(rule.belowDepth) || rule.decimals > MAX_DECIMALS)
            setStatus(TUVIKDisplayStatus::ROUNDING_BAD_RULE);
    // One bad rule discards them all, and values are then rounded to whole units.
    if (getStatus() != 0)
        m_Rules.clear();
    // A stable sort lets the rule given first win among equal limits.
    std::stable_sort(m_Rules.begin(), m_Rules.end(),
                     [](const Rule &a, const Rule &b) { return a.belowDepth < b.belowDepth; });
}

TUVIKSoundingRounding::TUVIKSoundingRounding(const TUVIKSoundingRounding &other) = default;

TUVIKSoundingRounding &TUVIKSoundingRounding::operator=(const TUVIKSoundingRounding &other) = default;

TUVIKSoundingRounding::~TUVIKSoundingRounding() = default;

unsigned int TUVIKSoundingRounding::getDecimals(double magnitude) const
{
    for (const Rule &rule : m_Rules)
        if (magnitude < rule.belowDepth)
            return rule.decimals;
    return 0;
}

TUVIKSoundingRounding::Rounded TUVIKSoundingRounding::round(double magnitude, bool isDepth) const
{
    unsigned int decimals = getDecimals(magnitude);
    std::int64_t perUnit = 1;
    for (unsigned int i = 0; i < decimals; ++i)
        perUnit *= 10;
    // With one decimal, 12.37 is 123.7 steps: 123 as a depth (12.3), 124 otherwise (12.4).
    const double steps = magnitude * static_cast<double>(perUnit);
    const double rounded = isDepth ? std::floor(steps + STEP_TOLERANCE) : std::ceil(steps - STEP_TOLERANCE);
    const auto total = static_cast<std::int64_t>(rounded);

    Rounded result{total / perUnit, static_cast<std::uint32_t>(total % perUnit), decimals};
    // Drops trailing zeros, so 12.50 becomes 12.5 and 12.0 becomes 12, while 12.05 keeps both
    // decimals.
    while (result.decimals > 0 && result.fraction % 10 == 0) {
        result.fraction /= 10;
        --result.decimals;
    }
    return result;
}

} // namespace TUVIKPP_3_12_0
