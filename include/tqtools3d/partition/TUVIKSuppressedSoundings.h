#pragma once

#include <tqtools3d/TQToolsExport.h>
#include <tqtools3d/platform/coord/TUVIKScaler.h>

#include <cstdint>
#include <vector>

namespace TQTIN_3_12_0 {

/// The records in which a sounding source hands soundings to the suppression.
namespace TUVIKSuppressedSoundings {

/// One sounding as scaled integers of its set's scaler, with the host's identifier.
struct ScaledSounding {
    std::int32_t x;  ///< the coordinate is x * rx + x0
    std::int32_t y;  ///< the coordinate is y * ry + y0
    std::int32_t z;  ///< the value is z * rz + z0
    std::int64_t id; ///< carried unchanged into the result
};

/// The order in which soundings compete when the smaller z wins: by z, then y,
/// then x, so that the outcome does not depend on the source's order.
struct LowZFirst {
    bool operator()(const ScaledSounding &a, const ScaledSounding &b) const
    {
        if (a.z != b.z)
            return a.z < b.z;
        if (a.y != b.y)
            return a.y < b.y;
        return a.x < b.x;
    }
};

/// The order when the larger z wins: the reverse of LowZFirst.
struct HighZFirst {
    bool operator()(const ScaledSounding &a, const ScaledSounding &b) const { return LowZFirst()(b, a); }
};

/// The soundings of one group within one fragment, filled by the source.
struct TQTOOLS3D_EXPORT SoundingSet {
    explicit SoundingSet(const TUVIKPP_3_12_0::TUVIKScaler &fragmentScaler);

    /// Scales a real sounding (x, y, z) through `scaler`, rounding to the
    /// nearest step, and appends it. Returns a non-zero status, and appends
    /// nothing, when a value is not finite or its scaled value does not fit in
    /// a signed 32-bit integer.
    long add(double x, double y, double z, std::int64_t id);

    /// Empties the list and releases its storage.
    void clear();

    TUVIKPP_3_12_0::TUVIKScaler scaler;
    std::vector<ScaledSounding> soundings;
};

} // namespace TUVIKSuppressedSoundings

} // namespace TQTIN_3_12_0
