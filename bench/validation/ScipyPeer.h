#pragma once

#include <tqtools3d/partition/TUVIKSoundingSource.h>

#include <string>
#include <vector>

namespace tqbench {

/// Runs the SciPy script beside this benchmark on the kept and source
/// soundings (x, y and the depth compared). Returns false, with the reason in
/// `error`, when python3 or SciPy cannot run it; else the script's own time.
bool runScipyTriangleTest(const std::vector<TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct> &kept,
                          const std::vector<TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct> &source, double &seconds,
                          long &failing, std::string &error);

} // namespace tqbench
