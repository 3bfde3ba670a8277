#pragma once

#include <tqtools3d/height/TUVIKHeightSource.h>
#include <tqtools3d/platform/foundation/TUVIKProgress.h>

#include <vector>

namespace tqcli {

/// One position of a profile. `height` is NaN where the surface has none.
struct ProfileRow {
    double distance; ///< along the line from its first vertex, in the surface's units
    double x;
    double y;
    double height;
};

/// Samples `line` over `surface` with the library's line profile: every
/// vertex, and a position every `step` along each segment from its start
/// vertex. The line is sampled segment by segment (which gives the same
/// positions as one call for the whole line) so that `progress` (may be
/// null) is stepped once per segment and can stop the run: then -1 is
/// returned. Heights equal to the surface's dummy value become NaN. Any
/// other failure returns the library's status.
long sampleProfile(const TQTIN_3_12_0::TUVIKHeightSource &surface, const TQTIN_3_12_0::TUVIKHeightSource::Line2D &line,
                   double step, TUVIKPP_3_12_0::TUVIKProgress *progress, std::vector<ProfileRow> &rows);

/// Status of sampleProfile when the progress reporter stopped it.
constexpr long PROFILE_CANCELLED = -1;

} // namespace tqcli
