#pragma once

#include <algorithm>
#include <cstdint>

namespace TQTIN_3_12_0 {
namespace SampleIndex {

/// Index of the nearest sample to sample coordinate `u` (whole numbers at the
/// samples), clamped to the `count` samples; points inside the extent give
/// `u` >= -0.5, so truncation of `u` + 0.5 rounds.
inline std::uint32_t nearest(double u, std::uint32_t count)
{
    const double shifted = u + 0.5;
    if (!(shifted > 0.0))
        return 0;
    return shifted >= count ? count - 1 : static_cast<std::uint32_t>(shifted);
}

/// Lower sample index and the weight of the next one, for `u` clamped to the samples.
inline std::uint32_t lower(double u, std::uint32_t count, double &fraction)
{
    const double clamped = std::min(std::max(u, 0.0), static_cast<double>(count - 1));
    const auto index = static_cast<std::uint32_t>(clamped);
    fraction = clamped - index;
    return index;
}

} // namespace SampleIndex
} // namespace TQTIN_3_12_0
