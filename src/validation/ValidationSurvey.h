#pragma once

#include "SpatialGrid.h"

#include "../selection/LocalConformalPlane.h"

#include <tqtools3d/partition/TUVIKSoundingSource.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace TQTIN_3_12_0 {

/// The soundings of a source, read once and held in memory for the tests.
///
/// The soundings are stored in the order of a walk through a grid over them,
/// so that consecutive ones lie close together, and the grid answers which
/// lie near a place, shoalest first in every cell. `depth` is the value the
/// tests compare: smaller is shoaler.
/// Positions are those of the plane the tests measure in: the source's own,
/// or for a geographic source metres of the local conformal plane centred on
/// its extent, beside which the positions as read are kept for reports.
struct ValidationSurvey {
    struct Sounding {
        double x;
        double y;
        double z;
        std::int64_t id;
    };

    /// Reads every group of `source` through a scaler over its extent; a
    /// sounding's depth is z, or -z when `depthIsMinusZ`.
    long read(const TUVIKSoundingSource &source, bool depthIsMinusZ, double sourceResolution, double sourceZResolution);

    double depth(std::uint32_t i) const { return m_DepthIsMinusZ ? -soundings[i].z : soundings[i].z; }
    /// Sounding `i` in the source's coordinates, as read.
    TUVIKSoundingSource::SoundingStruct asRead(std::uint32_t i) const
    {
        const Sounding &s = soundings[i];
        if (readPositions.empty())
            return {{s.x, s.y, s.z}, s.id};
        return {{readPositions[i][0], readPositions[i][1], s.z}, s.id};
    }

    std::vector<Sounding> soundings;
    /// For a geographic source, the plane of the tests and each sounding's
    /// longitude and latitude as read; empty otherwise.
    std::optional<LocalConformalPlane> plane;
    std::vector<std::array<double, 2>> readPositions;
    SpatialGrid grid;
    PlanarBox extent;
    /// Distance within which a kept sounding's position matches a source sounding's.
    double matchTolerance = 0.0;
    /// Difference of z within which a kept sounding's z matches a source sounding's.
    double matchToleranceZ = 0.0;
    /// Index of a shoalest sounding; meaningless when there are none.
    std::uint32_t shoalest = 0;

private:
    bool m_DepthIsMinusZ = false;
};

} // namespace TQTIN_3_12_0
