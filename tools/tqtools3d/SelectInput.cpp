/*
 * Chooses select's reader from the path alone, without opening the file, and gives soundings from
 * GDAL the shape of the text reader's result, so that later stages treat both alike.
 */
#include "SelectInput.h"

#include "LibraryStatus.h"

#include <tqtools3d/gdal/TUVIKSoundingFileReader.h>
#include <tqtools3d/partition/TUVIKMemorySoundingSource.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace tqcli {

bool isSoundingText(const std::string &path)
{
    if (path == "-")
        return true;
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: in data.v2/survey the dot is at 4 and the
    // slash at 7, so the file has no ending and is text.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return true;
    std::string ending = path.substr(dot + 1);
    if (ending.empty())
        return true;
    // std::tolower is undefined for negative values, hence the unsigned char. SURVEY.XYZ is text
    // like survey.xyz.
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char *text : {"xyz", "txt", "dat", "pts", "csv"})
        if (ending == text)
            return true;
    return false;
}

bool readSoundingFile(const SelectOptions &options, bool elevations,
                      TQTIN_3_12_0::TUVIKSoundingTextReader::Result &read, TUVIKPP_3_12_0::TUVIKCoordSystem &system,
                      std::string &error)
{
    using TQTIN_3_12_0::TUVIKSoundingFileReader;
    TUVIKSoundingFileReader::Options choice;
    choice.layer = options.layer;
    choice.coordSystem = options.crs;
    choice.convention = elevations ? TUVIKSoundingFileReader::Z_NEGATIVE_DOWN : TUVIKSoundingFileReader::Z_BY_FORMAT;
    TUVIKSoundingFileReader reader(choice);
    std::unique_ptr<TQTIN_3_12_0::TUVIKMemorySoundingSource> source;
    const long status = reader.read(options.input.c_str(), source);
    if (status != 0) {
        error = options.input + ": " + describeStatus(status);
        return false;
    }
    // `read` and `system` are changed only after the status test, so a failed read leaves both as
    // they were.
    read.soundings = source->soundings();
    read.lines.resize(read.soundings.size());
    for (std::size_t i = 0; i < read.lines.size(); ++i)
        read.lines[i] = i + 1;
    read.numDataLines = read.soundings.size();
    read.numLines = read.soundings.size();
    read.hasIdentifiers = true;
    system = source->getCoordSystem();
    return true;
}

} // namespace tqcli
