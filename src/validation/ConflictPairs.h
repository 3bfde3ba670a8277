#pragma once

#include <tqtools3d/validation/TUVIKValidationReport.h>

#include <cstdint>
#include <vector>

namespace TQTIN_3_12_0 {

/// A kept sounding as the legibility test sees it.
struct ConflictPoint {
    double x;
    double y;
    double radius;      ///< the reach of its label, in user units
    std::uint32_t rank; ///< its place in the competition: smaller competes first
};

/// Appends to `conflicts` every pair (i, j) of `points` (named by their index)
/// in which j competes after i and lies within i's radius, by i and then j.
///
/// The points are packed cell by cell into a grid half the largest radius
/// wide, so that each point's neighbours are read from a few runs of memory.
void findConflictPairs(const std::vector<ConflictPoint> &points,
                       std::vector<TUVIKValidationReport::Conflict> &conflicts);

} // namespace TQTIN_3_12_0
