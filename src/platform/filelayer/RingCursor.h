#pragma once

#include <tqtools3d/platform/foundation/TUVIKArray.h>

#include <algorithm>
#include <cstdint>

namespace TUVIKPP_3_12_0 {

/// Values per vertex of a raw line or ring: 2 to 4.
inline std::uint32_t ringDimensions(std::uint32_t dimensions) { return std::min(std::max(dimensions, 2u), 4u); }

/// Loads vertex `index` of `numPoints` stored vertices into `current`; false past the end.
inline bool loadVertex(const long *vertices, std::uint32_t dimensions, std::uint32_t numPoints, std::uint32_t index,
                       TUVIKArray<long> &current)
{
    if (index >= numPoints)
        return false;
    const long *vertex = vertices + static_cast<std::size_t>(index) * dimensions;
    for (std::uint32_t axis = 0; axis < dimensions; ++axis)
        current[axis] = vertex[axis];
    return true;
}

} // namespace TUVIKPP_3_12_0
