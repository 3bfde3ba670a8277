/*
 * Chooses the origin and resolution with which an axis is stored as 32-bit integers, and converts
 * values with them. chooseAxisScale() writes `scale` only on success.
 */
#include "ScalerChoice.h"

#include <tqtools3d/gdal/TUVIKGdalStatus.h>

#include <cmath>

namespace TQTIN_3_12_0 {

namespace Status = TUVIKGdalStatus;

namespace {

// One step inside the 32-bit range, so rounding at either end stays inside.
constexpr double LARGEST_STORED = 2147483646.0;

// Testing both ends is enough, since the values between them round to integers between theirs.
bool fits(const AxisRange &range, const AxisScale &scale)
{
    const double low = std::nearbyint((range.min - scale.origin) / scale.resolution);
    const double high = std::nearbyint((range.max - scale.origin) / scale.resolution);
    return std::fabs(low) <= LARGEST_STORED && std::fabs(high) <= LARGEST_STORED;
}

} // namespace

long chooseAxisScale(const AxisRange &range, double stated, bool centred, AxisScale &scale)
{
    // Zero means that no resolution was stated; NaN differs from zero and is refused here.
    if (stated != 0.0 && !(std::isfinite(stated) && stated > 0.0))
        return Status::RESOLUTION_NOT_POSITIVE;
    const AxisRange values = range.isEmpty() ? AxisRange{0.0, 0.0} : range;
    AxisScale candidate;
    // If max - min overflows, the origin becomes infinite and the next check refuses it.
    candidate.origin = centred ? values.min + (values.max - values.min) / 2.0 : 0.0;
    if (!std::isfinite(candidate.origin))
        return Status::EXTENT_TOO_LARGE;
    if (stated > 0.0) {
        candidate.resolution = stated;
        if (!fits(values, candidate))
            return Status::EXTENT_TOO_LARGE;
        scale = candidate;
        return Status::OK;
    }
    // Goes from fine to coarse and takes the first power of ten that fits. For 0 to 5000 with
    // origin 0, 1e-6 would need 5e9 steps, too many, so 1e-5 with 5e8 is chosen.
    for (int exponent = -9; exponent <= 300; ++exponent) {
        candidate.resolution = std::pow(10.0, exponent);
        if (fits(values, candidate)) {
            scale = candidate;
            return Status::OK;
        }
    }
    return Status::EXTENT_TOO_LARGE;
}

std::int32_t toStored(double value, const AxisScale &scale)
{
    // The value must lie in the range the scale was chosen for, or the cast may overflow.
    return static_cast<std::int32_t>(std::nearbyint((value - scale.origin) / scale.resolution));
}

} // namespace TQTIN_3_12_0
