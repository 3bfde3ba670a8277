// A host of the GDAL component: reads the soundings of a chart cell (or any
// point file), samples a survey grid at the shallowest of them and writes the
// soundings to a GeoPackage.
//
//   tq_chart_and_grid US5WA22M.000 survey.bag kept.gpkg
#include <tqtools3d/gdal/TUVIKGdalRastHeightSource.h>
#include <tqtools3d/gdal/TUVIKOgrPointWriter.h>
#include <tqtools3d/gdal/TUVIKSoundingFileReader.h>
#include <tqtools3d/status/TUVIKStatusName.h>

#include <algorithm>
#include <iostream>

namespace {

int fail(const char *what, long status)
{
    std::cerr << what << ": " << TQTIN_3_12_0::statusName(status) << " (" << TQTIN_3_12_0::statusMessage(status)
              << ")\n";
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::cerr << "usage: tq_chart_and_grid SOUNDINGS GRID OUTPUT\n";
        return 2;
    }
    std::unique_ptr<TQTIN_3_12_0::TUVIKMemorySoundingSource> soundings;
    long status = TQTIN_3_12_0::TUVIKSoundingFileReader().read(argv[1], soundings);
    if (status != 0)
        return fail(argv[1], status);

    std::unique_ptr<TQTIN_3_12_0::TUVIKGdalRastHeightSource> grid;
    status = TQTIN_3_12_0::TUVIKGdalRastHeightSource::open(argv[2], {}, grid);
    if (status != 0)
        return fail(argv[2], status);

    const auto &all = soundings->soundings();
    const auto shallowest = std::min_element(all.begin(), all.end(),
                                             [](const auto &a, const auto &b) { return a.position.z < b.position.z; });
    double x = shallowest->position.x, y = shallowest->position.y;
    const double height = grid->getHeight(x, y, status); // bilinear; the dummy value outside the grid
    std::cout << all.size() << " soundings, the shallowest " << shallowest->position.z << " m; the grid gives "
              << height << " there\n";

    status = TQTIN_3_12_0::TUVIKOgrPointWriter().write(argv[3], soundings->getCoordSystem(), all);
    return status == 0 ? 0 : fail(argv[3], status);
}
