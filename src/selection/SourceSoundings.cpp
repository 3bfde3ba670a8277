/*
 * Reads a whole source into one flat vector of soundings in real coordinates. The source delivers
 * scaled integer steps, so a scaler is first fitted to its extent, and each group is then unscaled
 * with the same centre and step. A failing status ends the reading and may leave the vector partly
 * filled.
 */
#include "SourceSoundings.h"

#include <tqtools3d/partition/TUVIKPartitionStatus.h>
#include <tqtools3d/partition/TUVIKSuppressedSoundings.h>
#include <tqtools3d/platform/coord/TUVIKScaler.h>
#include <tqtools3d/platform/geometry/TUVIKnBox.h>

#include <algorithm>
#include <cmath>

namespace TQTIN_3_12_0 {

namespace {

constexpr double LARGEST_STEPS = 2147483647.0;
constexpr double DEPTH_STEP = 0.0001;

// The finest power of ten that holds half of `span` on either side of the centre in 32-bit steps.
double stepFor(double span)
{
    // For a span of 100000, half of it over 2147483647 is about 2.3e-5, which rounds up to 1e-4:
    // 50000 then takes 5e8 steps, while 1e-5 would need 5e9. A span of 0 gives no usable step, so
    // 1 is returned.
    const double step = std::pow(10.0, std::ceil(std::log10(0.5 * span / LARGEST_STEPS)));
    return span > 0.0 && std::isnormal(step) ? step : 1.0;
}

} // namespace

long readAllSoundings(const TUVIKSoundingSource &source, std::vector<TUVIKSoundingSource::SoundingStruct> &soundings)
{
    soundings.clear();
    if (source.getStatus() != 0)
        return source.getStatus();
    TUVIKPP_3_12_0::TUVIKnBox<double, 2> extent;
    source.getExtent(extent);
    // Written so that a NaN bound also counts as having no soundings.
    if (!(extent.getMin(0) <= extent.getMax(0) && extent.getMin(1) <= extent.getMax(1)))
        return 0; // no soundings
    const double spanX = extent.getMax(0) - extent.getMin(0);
    const double spanY = extent.getMax(1) - extent.getMin(1);
    if (!std::isfinite(spanX) || !std::isfinite(spanY))
        return TUVIKPartitionStatus::EXTENT_NOT_FINITE;
    const double step = stepFor(std::max(spanX, spanY));
    const double centreX = extent.getMin(0) + 0.5 * spanX;
    const double centreY = extent.getMin(1) + 0.5 * spanY;
    TUVIKSuppressedSoundings::SoundingSet set(
        TUVIKPP_3_12_0::TUVIKScaler(centreX, centreY, 0.0, step, step, DEPTH_STEP));

    long status = 0;
    const unsigned long count = source.getNumSoundings(extent, status);
    if (status != 0)
        return status;
    soundings.reserve(count);
    for (unsigned long g = 0; g < source.getNumSoundingGroups(); ++g) {
        // The set is reused, so it is emptied to keep the previous group from being added again.
        set.clear();
        unsigned long group = g; // the source may not move the loop
        status = source.getSoundings(group, extent, set);
        if (status != 0)
            return status;
        // This must mirror the scaler above: same centre, same steps, and depth without an offset.
        for (const TUVIKSuppressedSoundings::ScaledSounding &s : set.soundings)
            soundings.push_back(TUVIKSoundingSource::SoundingStruct{
                TUVIKCompGeom::TUVIKVector3D(s.x * step + centreX, s.y * step + centreY, s.z * DEPTH_STEP), s.id});
    }
    return 0;
}

} // namespace TQTIN_3_12_0
