// Runs the selection on soundings and options decoded from the input, values
// that are not finite or far out of range included. A refusal must name what
// it refuses; a success must give ascending indices into the input, and in
// the radius mode with one band every dropped sounding must have a kept one
// within its radius that is at least as shoal.
#include "support/FuzzInput.h"

#include <tqtools3d/selection/TUVIKSelectionStatus.h>
#include <tqtools3d/selection/TUVIKSoundingSelection.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

using TQTIN_3_12_0::TUVIKSoundingSelection;
using Sounding = TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct;
namespace Status = TQTIN_3_12_0::TUVIKSelectionStatus;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    tqfuzz::Reader in{data, size};
    TUVIKSoundingSelection::Options options;
    options.mode = static_cast<TUVIKSoundingSelection::Mode>(in.next() % 4);
    options.z = static_cast<TUVIKSoundingSelection::ZConvention>(in.next() % 2);
    options.bias = static_cast<TUVIKSoundingSelection::Bias>(in.next() % 3);
    options.radiusUnit = TUVIKSoundingSelection::GROUND_METRES;
    const bool oneBand = (in.next() & 1) != 0;
    options.radii.clear();
    if (oneBand) {
        options.radii.push_back({-HUGE_VAL, HUGE_VAL, in.next() * 0.5});
    } else {
        const unsigned bands = in.next() % 4;
        for (unsigned b = 0; b < bands; ++b)
            options.radii.push_back({in.raw<double>(), in.raw<double>(), in.raw<double>()});
    }
    if ((in.next() & 1) != 0)
        options.resolution = in.raw<double>();
    if ((in.next() & 1) != 0)
        options.depthResolution = in.raw<double>();
    // Seldom geographic: PROJ builds each run's local projection from its database.
    const bool geographic = in.next() % 16 == 0;

    std::vector<Sounding> soundings;
    const unsigned count = in.next() % 48;
    for (unsigned i = 0; i < count; ++i) {
        const bool wide = (in.next() & 1) != 0;
        Sounding s{};
        s.position.x = wide ? in.raw<double>() : static_cast<std::int8_t>(in.next()) * (geographic ? 1e-4 : 1.0);
        s.position.y = wide ? in.raw<double>() : static_cast<std::int8_t>(in.next()) * (geographic ? 1e-4 : 1.0);
        s.position.z = wide ? in.raw<double>() : static_cast<std::int8_t>(in.next()) * 0.25;
        soundings.push_back(s);
    }

    // Made once: PROJ takes milliseconds to build a system from its database.
    static const TUVIKPP_3_12_0::TUVIKCoordSystem wgs84(4326);
    static const TUVIKPP_3_12_0::TUVIKCoordSystem local = TUVIKPP_3_12_0::TUVIKCoordSystem::makeLocal(1.0);
    const TUVIKPP_3_12_0::TUVIKCoordSystem &system = geographic ? wgs84 : local;
    TUVIKSoundingSelection::Result result;
    const long status = TUVIKSoundingSelection::select(soundings, system, options, result);
    if (status == Status::SOUNDING_NOT_FINITE || status == Status::DEPTH_OUTSIDE_BANDS ||
        status == Status::DEPTH_NOT_HELD || status == Status::LOCAL_PROJECTION_FAILED)
        tqfuzz::check(result.problemSounding < soundings.size());
    if (status == Status::RADIUS_BAND_BAD || status == Status::RADIUS_BANDS_GAP ||
        status == Status::RADIUS_BANDS_OVERLAP)
        tqfuzz::check(result.problemBand < options.radii.size());
    if (status == Status::BAD_OPTION)
        tqfuzz::check(!result.problemOption.empty());
    if (status != 0)
        return 0;

    std::vector<bool> kept(soundings.size());
    for (std::size_t k = 0; k < result.kept.size(); ++k) {
        tqfuzz::check(result.kept[k] < soundings.size());
        tqfuzz::check(k == 0 || result.kept[k - 1] < result.kept[k]);
        kept[result.kept[k]] = true;
    }
    if (options.mode != TUVIKSoundingSelection::RADIUS || !oneBand || geographic ||
        options.bias != TUVIKSoundingSelection::SHOALEST_WINS)
        return 0;
    // Positions compete to the resolution, depths to the depth step.
    const double radius = options.radii[0].radius;
    const double slack = 2.0 * result.resolution;
    const double sign = options.z == TUVIKSoundingSelection::ELEVATION ? -1.0 : 1.0;
    for (std::size_t i = 0; i < soundings.size(); ++i) {
        if (kept[i])
            continue;
        bool covered = false;
        for (std::size_t k : result.kept) {
            const double distance = std::hypot(soundings[k].position.x - soundings[i].position.x,
                                               soundings[k].position.y - soundings[i].position.y);
            const double shoaler = sign * (soundings[i].position.z - soundings[k].position.z);
            covered = covered || (distance <= radius + slack && shoaler >= -result.depthResolution);
        }
        tqfuzz::check(covered);
    }
    return 0;
}
