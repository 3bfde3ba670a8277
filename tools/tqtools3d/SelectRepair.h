#pragma once

#include <tqtools3d/partition/TUVIKSoundingSource.h>
#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>
#include <tqtools3d/selection/TUVIKSoundingSelection.h>

#include <cstddef>
#include <iosfwd>
#include <vector>

namespace tqcli {

/// Repairs a selection made by TUVIKSoundingSelection with the validator:
/// the soundings that fail the chart tests are added back, shoalest first,
/// until every test passes; with `thin`, kept soundings an added shoaler one
/// conflicts with are then dropped where every test still passes. The radii
/// or the labels (by the selection's mode), the edge tolerance (0.5 chart
/// millimetres) and the positions are measured as the selection measured
/// them: through its ground factor, or for geographic soundings in the local
/// conformal projection. `kept` (indices
/// into `soundings`, ascending) becomes the repaired selection; what was
/// added and dropped and the legibility conflicts left go to `summary`.
/// Returns a library status.
long repairSelection(const std::vector<TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct> &soundings,
                     const TUVIKPP_3_12_0::TUVIKCoordSystem &system,
                     const TQTIN_3_12_0::TUVIKSoundingSelection::Options &choice, double groundFactor, bool thin,
                     std::vector<std::size_t> &kept, std::ostream &summary);

} // namespace tqcli
