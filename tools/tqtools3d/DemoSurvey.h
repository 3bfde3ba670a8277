#pragma once

#include "DemoSeabed.h"

#include <tqtools3d/partition/TUVIKSoundingSource.h>

#include <cstdint>
#include <iosfwd>
#include <vector>

namespace tqcli {

using DemoSounding = TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct;

/// The demo's survey of a DemoSeabed: east-west lines 25 m apart with a
/// sounding every 3 m, the vessel wandering a few metres off each line, a
/// few close development lines across the wreck, and echo-sounder noise
/// that grows with depth. The same seed gives the same soundings on every
/// machine (the generator and its conversion to numbers are fixed, not the
/// standard library's distributions). Depths are positive down, to the
/// centimetre; identifiers count from 1.
std::vector<DemoSounding> surveyDemoSeabed(const DemoSeabed &seabed, std::uint64_t seed);

/// Writes the soundings as "x y z id" lines, positions and depths to the centimetre.
void writeDemoSurvey(std::ostream &out, const std::vector<DemoSounding> &soundings);

/// The seabed as a grid of heights (negative down) on `cellSize` metre cells
/// over the whole area, row 0 southernmost; cells the survey could not reach
/// hold `noData`.
std::vector<float> gridDemoSeabed(const DemoSeabed &seabed, double cellSize, float noData, std::uint32_t &columns,
                                  std::uint32_t &rows);

} // namespace tqcli
