#pragma once

#include <tqtools3d/partition/TUVIKSoundingSource.h>

#include <cstddef>
#include <string_view>
#include <vector>

namespace TQTIN_3_12_0 {

/// Soundings of x y z text: three numbers a line, separated by blanks, tabs,
/// commas or semicolons, further columns passed over, blank lines, lines
/// starting with '#' and a first line of words (a header) skipped. Appends to
/// `soundings`, identifiers counting from their number there. TEXT_MALFORMED,
/// COORDINATE_NOT_FINITE or DEPTH_NOT_FINITE name the 1-based `failedLine`.
long parseTextSoundings(std::string_view text, std::vector<TUVIKSoundingSource::SoundingStruct> &soundings,
                        std::size_t &failedLine);

/// The same, read from the file `path`; FILE_NOT_FOUND when it cannot be opened.
long readTextSoundings(const char *path, std::vector<TUVIKSoundingSource::SoundingStruct> &soundings,
                       std::size_t &failedLine);

/// Whether `path` names x y z text by its ending (.xyz, .txt, .dat, .pts).
bool isXyzTextName(const char *path);

} // namespace TQTIN_3_12_0
