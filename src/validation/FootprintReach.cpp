#include "FootprintReach.h"

#include <tqtools3d/platform/display/TUVIKSoundingSymbolizer.h>

#include <algorithm>
#include <cmath>

namespace TQTIN_3_12_0 {

namespace {

// Labels show at most nine integer digits; larger values cannot be rounded for one.
constexpr double LARGEST_LABEL_VALUE = 1e9;

PlanarBox boxOfCover(const TUVIKPP_3_12_0::TUVIKArray<TUVIKPP_3_12_0::TUVIKArray<double>> &cover, double factor)
{
    // Point 0 is the minimum corner, point 2 the maximum.
    return {cover[0][0] * factor, cover[0][1] * factor, cover[2][0] * factor, cover[2][1] * factor};
}

// Whether `a` and `b`, shifted by (dx, dy), meet when `a` is widened by `margin`.
bool meet(const PlanarBox &a, const PlanarBox &b, double dx, double dy, double margin)
{
    return a.minX - margin <= b.maxX + dx && b.minX + dx <= a.maxX + margin && a.minY - margin <= b.maxY + dy &&
           b.minY + dy <= a.maxY + margin;
}

// Whether `a` and `b`, shifted by (dx, dy), overlap by more than `depth` along both axes.
bool overlapBeyond(const PlanarBox &a, const PlanarBox &b, double dx, double dy, double depth)
{
    return std::min(a.maxX, b.maxX + dx) - std::max(a.minX, b.minX + dx) > depth &&
           std::min(a.maxY, b.maxY + dy) - std::max(a.minY, b.minY + dy) > depth;
}

} // namespace

FootprintReach::FootprintReach(const LabelStyle &style, double scale, double groundToUser, double tolerance)
    : m_Style(style), m_Scale(scale), m_GroundToUser(groundToUser), m_Tolerance(tolerance),
      m_Metres(TUVIKPP_3_12_0::TUVIKCoordSystem::makeLocal(1.0))
{
    m_Position.setSize(3);
    m_Position[0] = 0.0;
    m_Position[1] = 0.0;
}

std::uint32_t FootprintReach::kindOf(double z)
{
    const double magnitude = std::fabs(z);
    if (!(magnitude < LARGEST_LABEL_VALUE))
        return NO_KIND;
    // Labels of the same digits have the same footprint.
    const TUVIKPP_3_12_0::TUVIKSoundingRounding::Rounded label = m_Style.rounding.round(magnitude, true);
    const std::uint64_t digits =
        (static_cast<std::uint64_t>(label.whole) * 4u + label.decimals) * 1000u + label.fraction;
    const auto found = m_KindOfDigits.find(digits);
    if (found != m_KindOfDigits.end())
        return found->second;
    const std::uint32_t kind = measure(magnitude);
    if (kind != NO_KIND)
        m_KindOfDigits.emplace(digits, kind);
    return kind;
}

std::uint32_t FootprintReach::measure(double magnitude)
{
    // Measured about the origin in ground metres, as the suppression measures
    // a label at the scale, then carried into user units.
    m_Position[2] = magnitude;
    if (TUVIKPP_3_12_0::TUVIKSoundingSymbolizer::getCovers(m_Position, true, m_Scale, m_Scale, m_Metres,
                                                           *m_Style.symbols, m_Style.font, m_Style.attributes, 0.0,
                                                           TUVIKPP_3_12_0::TUVIKSoundingSymbolizer::JUSTIFY_CENTRE,
                                                           m_Style.rounding, m_IntegerCover, m_DecimalCover) != 0)
        return NO_KIND;
    Label label{};
    label.boxes[label.count++] = boxOfCover(m_IntegerCover, m_GroundToUser);
    if (!m_DecimalCover.empty())
        label.boxes[label.count++] = boxOfCover(m_DecimalCover, m_GroundToUser);
    for (std::uint32_t i = 0; i < label.count; ++i) {
        const PlanarBox &b = label.boxes[i];
        label.reach =
            std::max({label.reach, std::fabs(b.minX), std::fabs(b.minY), std::fabs(b.maxX), std::fabs(b.maxY)});
    }
    if (!std::isfinite(label.reach))
        return NO_KIND;
    m_Largest = std::max(m_Largest, label.reach);
    m_Labels.push_back(label);
    return static_cast<std::uint32_t>(m_Labels.size() - 1);
}

bool FootprintReach::reaches(std::uint32_t kept, std::uint32_t dropped, double dx, double dy, double widen) const
{
    const Label &k = m_Labels[kept], &d = m_Labels[dropped];
    for (std::uint32_t i = 0; i < k.count; ++i)
        for (std::uint32_t j = 0; j < d.count; ++j)
            if (meet(k.boxes[i], d.boxes[j], dx, dy, widen))
                return true;
    return false;
}

bool FootprintReach::conflicts(std::uint32_t first, std::uint32_t second, double dx, double dy) const
{
    const Label &a = m_Labels[first], &b = m_Labels[second];
    for (std::uint32_t i = 0; i < a.count; ++i)
        for (std::uint32_t j = 0; j < b.count; ++j)
            if (overlapBeyond(a.boxes[i], b.boxes[j], dx, dy, m_Tolerance))
                return true;
    return false;
}

} // namespace TQTIN_3_12_0
