#pragma once

#include "suppression/SuppressionFixtures.h"

#include <tqtools3d/validation/TUVIKSelectionValidator.h>

#include <cstdint>
#include <vector>

namespace tqtest {

/// Scale at which one chart millimetre is one metre on the ground.
constexpr double METRE_SCALE = 1000.0;

/// Built with the sanitizers, which make runs on real surveys some forty
/// times slower: those tests do less or skip there.
#ifdef TQTEST_SANITIZED
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif

/// A survey, by default in a local system of metres at a 1 cm resolution,
/// with the kept soundings picked from it by identifier.
struct ValidationFixture {
    struct Point {
        double x;
        double y;
        double z;
    };

    /// Kept soundings first, identifiers 0, 1, ...; then the dropped ones.
    ValidationFixture(const std::vector<Point> &keptPoints, const std::vector<Point> &droppedPoints,
                      const TUVIKPP_3_12_0::TUVIKCoordSystem &system = metresWithScaler())
        : source(system)
    {
        std::int64_t id = 0;
        for (const Point &p : keptPoints) {
            source.add(p.x, p.y, p.z, id);
            kept.push_back({{p.x, p.y, p.z}, id++});
        }
        for (const Point &p : droppedPoints)
            source.add(p.x, p.y, p.z, id++);
    }

    MemorySoundingSource source;
    std::vector<TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct> kept;
};

/// The soundings of `soundings` with z negated, for the other bias.
inline std::vector<ValidationFixture::Point> negated(std::vector<ValidationFixture::Point> points)
{
    for (ValidationFixture::Point &p : points)
        p.z = -p.z;
    return points;
}

} // namespace tqtest
