// A host of the GDAL component: writes soundings to a file and reads them back.
#include <tqtools3d/gdal/TUVIKOgrPointWriter.h>
#include <tqtools3d/gdal/TUVIKSoundingFileReader.h>

#include <cstdio>
#include <iostream>
#include <string>

// Exits with 0 only if both points survive the round trip. The directory for the file is the first
// argument, or the current one without an argument.
int main(int argc, char **argv)
{
    const std::string path = std::string(argc > 1 ? argv[1] : ".") + "/soundings.geojson";
    const TUVIKPP_3_12_0::TUVIKCoordSystem utm10(32610);
    const std::vector<TQTIN_3_12_0::TUVIKOgrPointWriter::Point> points = {{1.0, 2.0, 3.5, 1}, {4.0, 5.0, 6.5, 2}};
    if (TQTIN_3_12_0::TUVIKOgrPointWriter().write(path.c_str(), utm10, points) != 0)
        return 1;
    std::unique_ptr<TQTIN_3_12_0::TUVIKMemorySoundingSource> source;
    TQTIN_3_12_0::TUVIKSoundingFileReader reader;
    const long status = reader.read(path.c_str(), source);
    // Removed before the result is judged, so a failed read does not leave the file behind.
    std::remove(path.c_str());
    // The status comes first, so source is dereferenced only after a successful read.
    if (status != 0 || source->size() != 2)
        return 1;
    std::cout << "consumer ok\n";
    return 0;
}
