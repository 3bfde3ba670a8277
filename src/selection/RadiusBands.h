#pragma once

#include <tqtools3d/selection/TUVIKSoundingSelection.h>

#include <cstddef>
#include <vector>

namespace TQTIN_3_12_0 {

/// Checks the radius bands and gives them sorted by their start in `sorted`,
/// with `order[k]` the index in `bands` of sorted band k. Returns
/// RADIUS_BAND_BAD, RADIUS_BANDS_GAP or RADIUS_BANDS_OVERLAP with the index of
/// the band at fault (in `bands`) in `problemBand`.
long sortRadiusBands(const std::vector<TUVIKSoundingSelection::RadiusBand> &bands,
                     std::vector<TUVIKSoundingSelection::RadiusBand> &sorted, std::vector<std::size_t> &order,
                     std::size_t &problemBand);

/// Index of the sorted band holding `depth`, or bands.size() when none does.
std::size_t bandOf(const std::vector<TUVIKSoundingSelection::RadiusBand> &sorted, double depth);

} // namespace TQTIN_3_12_0
