#pragma once

#include <tqtools3d/partition/TUVIKSoundingSource.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace tqcli {

using Sounding = TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct;

/// Writes the soundings `kept` (indices into `soundings`) as "x y z id"
/// lines, or comma-separated lines after an "x,y,z,id" header when `csv`,
/// each value exactly as read.
void writeSoundingText(std::ostream &out, const std::vector<Sounding> &soundings, const std::vector<std::size_t> &kept,
                       bool csv);

} // namespace tqcli
