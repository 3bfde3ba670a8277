#pragma once

#include "SoundingReach.h"

#include <tqtools3d/validation/TUVIKValidationReport.h>

#include <cstdint>
#include <vector>

namespace TQTIN_3_12_0 {

/// A kept sounding as the legibility test sees it.
struct ConflictPoint {
    double x;
    double y;
    double radius;      ///< its kind's conflict radius (SoundingReach::conflictRadius), in user units
    std::uint32_t kind; ///< its kind of reach
    std::uint32_t rank; ///< its place in the competition: smaller competes first
};

/// Appends to `conflicts` every pair (i, j) of `points` (named by their index)
/// in which j competes after i, lies within i's radius and, unless the
/// reach's conflicts are those discs, conflicts with i by `reach`; by i and
/// then j.
///
/// The points are packed cell by cell into a grid half the largest radius
/// wide, so that each point's neighbours are read from a few runs of memory.
void findConflictPairs(const std::vector<ConflictPoint> &points, const SoundingReach &reach,
                       std::vector<TUVIKValidationReport::Conflict> &conflicts);

} // namespace TQTIN_3_12_0
