// The GDAL component's hot paths: a bilinear profile over a raster read
// through GDAL beside the same profile over the in-memory grid holding the
// same cells, and loading a chart cell's soundings and selecting them.
// The BAG survey grid and the chart cell are used when present; otherwise
// a GeoTIFF of the BAG's shape is written and the chart benchmarks are left out.

#include <support/BenchSupport.h>

#include <tqtools3d/gdal/TUVIKGdalRastHeightSource.h>
#include <tqtools3d/gdal/TUVIKSoundingFileReader.h>
#include <tqtools3d/height/TUVIKGridHeightSource.h>
#include <tqtools3d/platform/foundation/TUVIKArray.h>
#include <tqtools3d/suppression/TUVIKSoundingSuppression.h>

#include <gdal_priv.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

namespace {

using TQTIN_3_12_0::TUVIKGdalRastHeightSource;
using TQTIN_3_12_0::TUVIKGridHeightSource;
using TUVIKCompGeom::TUVIKVector2D;
using Points3D = TQTIN_3_12_0::TUVIKHeightSource::Points3D;
using Line2D = TQTIN_3_12_0::TUVIKHeightSource::Line2D;

// Has to stay ahead of kChartCell, which is built from it: namespace-scope objects in one file are
// initialised in the order of their declaration.
const std::string kDataDir = TQTOOLS3D_DATA_DIR;

// A GeoTIFF of the BAG's shape (1707 x 1478 cells of 2 m) with a smooth surface.
std::string syntheticGrid()
{
    // The file serves as a cache between runs: if it exists, it is returned as it is. After a
    // change to the size, the transform or the surface below, the old file must be deleted before
    // the new values take effect.
    const std::string path = (std::filesystem::temp_directory_path() / "tq_gdal_bench_grid.tif").string();
    if (std::filesystem::exists(path))
        return path;
    GDALAllRegister();
    const int cols = 1707, rows = 1478;
    GDALDataset *dataset =
        GetGDALDriverManager()->GetDriverByName("GTiff")->Create(path.c_str(), cols, rows, 1, GDT_Float32, nullptr);
    // GDAL's order is origin x, pixel width, row rotation, origin y, column rotation, pixel
    // height. The negative height puts row 0 in the north, so the cells span x from 500000 to
    // 503414 and y from 6000000 down to 5997044.
    double transform[6] = {500000.0, 2.0, 0.0, 6000000.0, 0.0, -2.0};
    dataset->SetGeoTransform(transform);
    // One row is filled and written at a time, so the raster never has to be in memory as a whole.
    // The values stay between -53 and -51.
    std::vector<float> row(cols);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c)
            row[static_cast<std::size_t>(c)] = static_cast<float>(-52.0 + std::sin(r * 0.01) * std::cos(c * 0.013));
        // The buffer has the same size as the window, cols by 1, so nothing is resampled. The two
        // zero spacings tell GDAL that the values lie next to each other.
        if (dataset->GetRasterBand(1)->RasterIO(GF_Write, 0, r, cols, 1, row.data(), cols, 1, GDT_Float32, 0, 0,
                                                nullptr) != CE_None)
            std::abort();
    }
    // Closing writes out what GDAL still holds in its cache. It has to happen before the path is
    // returned, because the caller opens the file at once.
    GDALClose(dataset);
    return path;
}

// Keeps both sources together with the one line and step they are sampled with, so that the two
// profile benchmarks ask for the same positions and differ only in where the cells come from.
struct ProfileFixture {
    std::unique_ptr<TUVIKGdalRastHeightSource> file;
    std::unique_ptr<TUVIKGridHeightSource> memory;
    Line2D line;
    double step = 1.0;
    std::string what;

    static ProfileFixture &get()
    {
        // Built on the first call, which both profile benchmarks make before their timed loop.
        // Opening and copying the raster is therefore not measured, and a run without these
        // benchmarks never touches the file.
        static ProfileFixture fixture;
        return fixture;
    }

private:
    ProfileFixture()
    {
        const std::string bag = kDataDir + "/JD211_public_Release_1-4_UTM.bag";
        const bool real = std::filesystem::exists(bag);
        what = real ? "BAG survey grid" : "synthetic GeoTIFF of the BAG's shape";
        TUVIKGdalRastHeightSource::Options options;
        options.interpolation = TUVIKGdalRastHeightSource::BILINEAR;
        // The interpolation is set to bilinear here and again for the grid below; the two must
        // agree or the comparison loses its meaning.
        if (TUVIKGdalRastHeightSource::open((real ? bag : syntheticGrid()).c_str(), options, file) != 0)
            std::abort();

        // The same cells in memory, read through the source itself (rows from the south).
        const std::uint32_t rows = file->getNumRows(), cols = file->getNumCols();
        TUVIKPP_3_12_0::TUVIKArray<float> values(rows * cols);
        if (file->readRaster(0, 0, rows, cols, values.data(), values.size(), cols, 0) != 0)
            std::abort();
        TUVIKPP_3_12_0::TUVIKnBox<double, 2> extent;
        file->getExtent(extent);
        TUVIKGridHeightSource::Layout layout;
        layout.numRows = rows;
        layout.numCols = cols;
        // The origin is the south-west corner, which fits values whose first row is the
        // southernmost.
        layout.originX = extent.getMin(0);
        layout.originY = extent.getMin(1);
        file->getPixelSize(layout.pixelSizeX, layout.pixelSizeY);
        bool hasNoData = false;
        const double noData = file->getNoDataValue(hasNoData);
        // The cells are moved, so `values` is not to be used after this. Without a no-data value
        // in the file NAN is passed, which no ordinary cell equals. The dummy height is taken from
        // the file source so that both report the same one.
        memory = std::make_unique<TUVIKGridHeightSource>(file->getCoordSystem(), layout, std::move(values),
                                                         hasNoData ? static_cast<float>(noData) : NAN,
                                                         TUVIKGridHeightSource::BILINEAR, file->getDummyValue());

        // Corner to corner and back across: 1 million positions (fewer in a smoke run).
        const double x0 = extent.getMin(0) + 1.0, y0 = extent.getMin(1) + 1.0;
        const double x1 = extent.getMax(0) - 1.0, y1 = extent.getMax(1) - 1.0;
        // The path runs from south-west to north-east, along the north side to the north-west,
        // then to the south-east. The diagonals change row and column all the time, while the
        // middle leg stays at one y.
        line.append(TUVIKVector2D(x0, y0));
        line.append(TUVIKVector2D(x1, y1));
        line.append(TUVIKVector2D(x0, y1));
        line.append(TUVIKVector2D(x1, y0));
        double length = 0.0;
        for (std::uint32_t i = 1; i < line.size(); ++i)
            length += (line[i] - line[i - 1]).length();
        // Spreads the wanted number of positions over the whole path. An extent of 3414 by 2956
        // gives a path of about 12438, hence a step of about 0.0124 for a million positions.
        step = length / static_cast<double>(tqbench::sized(1000000, 10000));
    }
};

void profile(benchmark::State &state, const TQTIN_3_12_0::TUVIKHeightSource &source)
{
    ProfileFixture &f = ProfileFixture::get();
    // One output object serves both benchmarks, so neither of them times its creation or
    // destruction.
    static Points3D out;
    for (auto _ : state) {
        if (source.getLine(f.line, f.step, out) != 0)
            state.SkipWithError("profile failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * out.size());
    state.SetLabel(f.what);
}

void BM_GdalBilinearProfile(benchmark::State &state) { profile(state, *ProfileFixture::get().file); }
void BM_MemoryBilinearProfile(benchmark::State &state) { profile(state, *ProfileFixture::get().memory); }

// Reading the chart cell's 978 soundings (compiled for 1 : 15 000) alone, and
// with their selection for 1 : 50 000 at a radius of 125 m on the ground
// (2.5 mm on the chart).
// Registered only when the chart cell is present.
const std::string kChartCell = kDataDir + "/US5WA22M.000";

std::unique_ptr<TQTIN_3_12_0::TUVIKMemorySoundingSource> loadChartCell(benchmark::State &state)
{
    std::unique_ptr<TQTIN_3_12_0::TUVIKMemorySoundingSource> source;
    if (TQTIN_3_12_0::TUVIKSoundingFileReader().read(kChartCell.c_str(), source) != 0)
        state.SkipWithError("the chart cell could not be read");
    return source;
}

void BM_ChartCellLoad(benchmark::State &state)
{
    for (auto _ : state) {
        // The loaded source is a temporary that dies within this condition, so freeing it is timed
        // too, as it is in BM_ChartCellLoadAndSelect.
        if (!loadChartCell(state))
            return;
    }
}

void BM_ChartCellLoadAndSelect(benchmark::State &state)
{
    std::size_t kept = 0;
    for (auto _ : state) {
        // Loaded afresh in each iteration, so that the ratio to BM_ChartCellLoad shows what the
        // selection adds to the load.
        const std::unique_ptr<TQTIN_3_12_0::TUVIKMemorySoundingSource> source = loadChartCell(state);
        if (!source)
            return;
        TQTIN_3_12_0::TUVIKSoundingSuppression suppression(*source, TQTIN_3_12_0::TUVIKSoundingSuppression::LOW_Z_BIAS,
                                                           64, nullptr);
        // A single row, with limits wide enough for any real depth and the radius after them: 2.5
        // mm times 50 000 is 125 m.
        const TUVIKPP_3_12_0::TUVIKArray<TUVIKPP_3_12_0::TUVIKArray<double>> radii{
            TUVIKPP_3_12_0::TUVIKArray<double>{-1e9, 1e9, 125.0}};
        // The selection is only started once the radius mode has been accepted, because || stops
        // at the first failure.
        if (suppression.setRadiusMode(radii, 50000.0, true) != 0 || suppression.process() != 0) {
            state.SkipWithError("the selection failed");
            return;
        }
        // Fetching the result happens inside the loop and so counts as part of the selection's
        // time.
        std::vector<TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct> result;
        suppression.getAllSoundings(result);
        kept = result.size();
    }
    state.counters["kept"] = static_cast<double>(kept);
}

BENCHMARK(BM_GdalBilinearProfile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryBilinearProfile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // These two are registered by hand because the BENCHMARK macro would register them regardless
    // of the file. It must be done before runAndReportRatios, which runs what is registered.
    if (std::filesystem::exists(kChartCell)) {
        benchmark::RegisterBenchmark("BM_ChartCellLoad", BM_ChartCellLoad)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_ChartCellLoadAndSelect", BM_ChartCellLoadAndSelect)
            ->Unit(benchmark::kMillisecond);
    } else {
        std::cout << "No chart cell at " << kChartCell << ": its benchmarks are left out.\n";
    }
    return tqbench::runAndReportRatios(
        argc, argv,
        {
            {"BM_GdalBilinearProfile", "BM_MemoryBilinearProfile", 3.0,
             "bilinear profile of 1 million positions, GDAL raster vs the same cells in memory"},
            {"BM_ChartCellLoadAndSelect", "BM_ChartCellLoad", 0.0, "chart cell: load and select vs load alone"},
        });
}
