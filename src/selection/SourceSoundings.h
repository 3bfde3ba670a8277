#pragma once

#include <tqtools3d/partition/TUVIKSoundingSource.h>

#include <vector>

namespace TQTIN_3_12_0 {

/// Every sounding of every group of `source`, as the source hands them over:
/// through a scaler centred on its extent with the finest power-of-ten step
/// that holds the extent, and depths in steps of 0.0001. Returns the first
/// status of the source.
long readAllSoundings(const TUVIKSoundingSource &source, std::vector<TUVIKSoundingSource::SoundingStruct> &soundings);

} // namespace TQTIN_3_12_0
