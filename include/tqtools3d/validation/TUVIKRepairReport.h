#pragma once

#include <tqtools3d/partition/TUVIKSoundingSource.h>
#include <tqtools3d/validation/TUVIKValidationReport.h>

#include <vector>

namespace TQTIN_3_12_0 {

/// What a repair did to a selection, and the repaired selection.
struct TUVIKRepairReport {
    /// The repaired selection: the kept soundings given, less those dropped, in
    /// their order, then the source soundings added, in the order added.
    std::vector<TUVIKSoundingSource::SoundingStruct> soundings;
    /// Source soundings added back, in the order added: the shoalest failing one each time.
    std::vector<TUVIKSoundingSource::SoundingStruct> added;
    /// Kept soundings that thinning dropped, in the order dropped.
    std::vector<TUVIKSoundingSource::SoundingStruct> dropped;
    /// The validation of the repaired selection: no failures, and the
    /// legibility conflicts that remain (repair never hides them), with kept
    /// soundings named by their index in `soundings`.
    TUVIKValidationReport validation;
};

} // namespace TQTIN_3_12_0
