#pragma once

#include <tqtools3d/partition/TUVIKSoundingSource.h>

#include <cstddef>
#include <string>
#include <vector>

namespace TQTIN_3_12_0 {

/// Soundings of the x y z text file `path`, read by the library's sounding
/// text reader: `columns` as that reader takes them ("x,y,z" names or
/// positions; empty for x y z [id]). Statuses are the reader's (TEXT_* of
/// TUVIKSelectionStatus), with the line at fault in `failedLine`, and
/// FILE_NOT_FOUND when nothing is at `path`.
long readTextSoundings(const char *path, const std::string &columns,
                       std::vector<TUVIKSoundingSource::SoundingStruct> &soundings, std::size_t &failedLine);

/// Whether `path` names x y z text by its ending (.xyz, .txt, .dat, .pts).
bool isXyzTextName(const char *path);

} // namespace TQTIN_3_12_0
