#pragma once

#include <tqtools3d/platform/foundation/TUVIKArray.h>

#include <cstdint>

namespace TUVIKPP_3_12_0 {

/// Loads vertex `index` of `numPoints` stored vertices into `current`; false
/// past the end. Shared by the raw lines and rings, kept inline for the
/// per-vertex path.
inline bool loadVertex(const long *vertices, std::uint32_t dimensions, std::uint32_t numPoints, std::uint32_t index,
                       TUVIKArray<long> &current)
{
    if (index >= numPoints)
        return false;
    const long *vertex = vertices + static_cast<std::size_t>(index) * dimensions;
    current[0] = vertex[0];
    current[1] = vertex[1];
    if (dimensions == 3)
        current[2] = vertex[2];
    return true;
}

} // namespace TUVIKPP_3_12_0
