/*
 * Recognises x y z text by its name and hands such a file to the library's text reader. An
 * existence check comes first, so a missing file has a status of its own.
 */
#include "TextSoundings.h"

#include <tqtools3d/gdal/TUVIKGdalStatus.h>
#include <tqtools3d/selection/TUVIKSoundingTextReader.h>

#include <cstring>
#include <filesystem>
#include <system_error>

namespace TQTIN_3_12_0 {

bool isXyzTextName(const char *path)
{
    const char *dot = path ? std::strrchr(path, '.') : nullptr;
    // A slash after the last dot means the dot belongs to a directory, as in "run.xyz/points".
    if (!dot || std::strchr(dot, '/'))
        return false;
    for (const char *ending : {".xyz", ".txt", ".dat", ".pts", ".XYZ", ".TXT", ".DAT", ".PTS"})
        if (std::strcmp(dot, ending) == 0)
            return true;
    return false;
}

long readTextSoundings(const char *path, const std::string &columns,
                       std::vector<TUVIKSoundingSource::SoundingStruct> &soundings, std::size_t &failedLine)
{
    // With an error code the check does not throw; a path that cannot be examined counts as not
    // found.
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return TUVIKGdalStatus::FILE_NOT_FOUND;
    TUVIKSoundingTextReader::Options options;
    options.columns = columns;
    TUVIKSoundingTextReader::Result result;
    const long status = TUVIKSoundingTextReader::readFile(path, options, result);
    failedLine = static_cast<std::size_t>(result.problemLine);
    // The caller's soundings are replaced on success alone, whereas the line number is passed on
    // either way.
    if (status == 0)
        soundings = std::move(result.soundings);
    return status;
}

} // namespace TQTIN_3_12_0
