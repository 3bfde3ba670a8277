#include <tqtools3d/partition/TUVIKSuppressedSoundings.h>

#include <tqtools3d/partition/TUVIKPartitionStatus.h>

#include <cmath>
#include <cstdint>

namespace TQTIN_3_12_0 {
namespace TUVIKSuppressedSoundings {

namespace {

// Rounds (value - origin) / resolution to the nearest integer; false when the
// result is not a finite value inside the signed 32-bit range.
bool toScaled(double value, double origin, double resolution, std::int32_t &scaled)
{
    const double steps = std::nearbyint((value - origin) / resolution);
    if (!(steps >= static_cast<double>(INT32_MIN) && steps <= static_cast<double>(INT32_MAX)))
        return false; // also catches NaN and infinities
    scaled = static_cast<std::int32_t>(steps);
    return true;
}

} // namespace

SoundingSet::SoundingSet(const TUVIKPP_3_12_0::TUVIKScaler &fragmentScaler) : scaler(fragmentScaler) {}

long SoundingSet::add(double x, double y, double z, std::int64_t id)
{
    ScaledSounding sounding{0, 0, 0, id};
    if (!toScaled(x, scaler.m_OriginX, scaler.m_ResolutionX, sounding.x) ||
        !toScaled(y, scaler.m_OriginY, scaler.m_ResolutionY, sounding.y) ||
        !toScaled(z, scaler.m_OriginZ, scaler.m_ResolutionZ, sounding.z))
        return TUVIKPartitionStatus::SOUNDING_OUT_OF_RANGE;
    soundings.push_back(sounding);
    return 0;
}

void SoundingSet::clear() { std::vector<ScaledSounding>().swap(soundings); }

} // namespace TUVIKSuppressedSoundings
} // namespace TQTIN_3_12_0
