// Export of a large file layer held in memory: the whole-layer stream into the
// 3-D point importer beside a plain loop that copies the same stored integers
// through the scaler into a reserved block (the floor), and the
// attribute-split export against SQLite beside one bound statement per feature, and
// both lookups as bare SQLite statements, which bound what batching can gain.
#include "support/BenchSupport.h"

#include <tqtools3d/import/TUVIK3DPointImporter.h>
#include <tqtools3d/layerexport/TUVIKLayerExporter.h>
#include <tqtools3d/platform/coord/TUVIKScaler.h>
#include <tqtools3d/platform/database/TUVIKDBAttributes.h>
#include <tqtools3d/platform/database/TUVIKDBConnection.h>
#include <tqtools3d/platform/geometry/TUVIKVector3D.h>

#include <malloc.h>
#include <sqlite3.h>

#include <cstdint>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using TQTIN_3_12_0::TUVIK3DPointImporter;
using TQTIN_3_12_0::TUVIKImporter;
using TQTIN_3_12_0::TUVIKLayerExporter;
using namespace TUVIKPP_3_12_0;

namespace {

constexpr double ORIGIN_X = 500000.0, ORIGIN_Y = 5200000.0, ORIGIN_Z = 0.0;
constexpr double RES_XY = 0.01, RES_Z = 0.001;

// Collects every point as (x, y, z) doubles in a block reserved up front, z
// 0 for planar points: the floor's store, and the attribute exports' sink.
class PointSink : public TUVIKImporter {
public:
    explicit PointSink(std::size_t points) : m_Values(points * 3) {}
    long startImport() override
    {
        m_Next = 0;
        return 0;
    }
    void endImport() override {}
    long point(TUVIKCompGeom::TUVIKVector3D v) override
    {
        store(v.x, v.y, v.z);
        return 0;
    }
    long point(const TUVIKArray<double> &v) override
    {
        store(v[0], v[1], v.size() > 2 ? v[2] : 0.0);
        return 0;
    }
    std::size_t size() const { return m_Next / 3; }
    double checksum() const { return m_Next ? m_Values[m_Next - 1] : 0.0; }

    void store(double x, double y, double z)
    {
        double *at = m_Values.data() + m_Next;
        at[0] = x;
        at[1] = y;
        at[2] = z;
        m_Next += 3;
    }

private:
    std::vector<double> m_Values;
    std::size_t m_Next = 0;
};

TUVIKCoordSystem scaledSystem()
{
    TUVIKCoordSystem coSys = TUVIKCoordSystem::makeLocal();
    coSys.setScaler(TUVIKScaler(ORIGIN_X, ORIGIN_Y, ORIGIN_Z, RES_XY, RES_XY, RES_Z));
    return coSys;
}

// The whole-layer case: soundings and lines with x, y and z (depth contours;
// the 3-D point importer keeps only vertices with three values), and the same
// stored integers kept aside for the floor.
struct LargeLayer {
    std::size_t soundings = tqbench::sized(1000000, 2000);
    std::size_t lines = tqbench::sized(100000, 200);
    std::size_t verticesPerLine = tqbench::sized(100, 10);
    TUVIKFileLayer layer{scaledSystem(), TUVIKFLSchemaConfig::TYPE_SOUNDINGS};
    std::vector<long> lineCoordinates;
    std::vector<std::int32_t> soundingCoordinates;

    LargeLayer()
    {
        std::mt19937 random(20261222);
        std::uniform_int_distribution<std::int32_t> position(0, 10000000), depth(0, 50000);
        layer.setCover(TUVIKCover(TUVIKnBox<double, 2>(-1e9, -1e9, 1e9, 1e9)));
        TUVIKArray<long> line(static_cast<std::uint32_t>(verticesPerLine * 3));
        lineCoordinates.reserve(lines * verticesPerLine * 3);
        for (std::size_t l = 0; l < lines; ++l) {
            for (std::size_t v = 0; v < line.size(); v += 3) {
                line[static_cast<std::uint32_t>(v)] = position(random);
                line[static_cast<std::uint32_t>(v + 1)] = position(random);
                line[static_cast<std::uint32_t>(v + 2)] = depth(random);
            }
            layer.addLine(line, 3);
            lineCoordinates.insert(lineCoordinates.end(), line.begin(), line.end());
        }
        soundingCoordinates.reserve(soundings * 3);
        for (std::size_t s = 0; s < soundings; ++s) {
            const TUVIKFileLayer::RawPosition p{position(random), position(random), depth(random), true};
            layer.addPointFeature(TUVIKFileLayer::POINT_SOUNDING, "", {p});
            soundingCoordinates.insert(soundingCoordinates.end(), {p.x, p.y, p.z});
        }
    }
    std::size_t points() const { return soundings + lines * verticesPerLine; }
};

LargeLayer &largeLayer()
{
    static LargeLayer instance;
    return instance;
}

void BM_ExportLayer(benchmark::State &state)
{
    LargeLayer &data = largeLayer();
    TUVIKLayerExporter exporter(data.layer);
    // The exporter's own memory: one export into a sink whose storage exists
    // before the measurement, from a trimmed heap so that what earlier runs
    // freed does not hide it.
    std::size_t peakGrowth = 0;
    {
        PointSink sink(data.points());
        malloc_trim(0);
        const std::size_t before = tqbench::currentResidentBytes();
        tqbench::resetPeakResident();
        if (exporter.exportTo(sink) != 0 || sink.size() != data.points())
            state.SkipWithError("export failed");
        const std::size_t peak = tqbench::peakResidentBytes();
        peakGrowth = peak > before ? peak - before : 0;
    }
    TUVIK3DPointImporter importer;
    for (auto _ : state) {
        // Emptied outside the timing: every pass collects the layer afresh.
        state.PauseTiming();
        importer.getPoints().clear();
        state.ResumeTiming();
        if (exporter.exportTo(importer) != 0 || importer.getPoints().size() != data.points())
            state.SkipWithError("export failed");
        benchmark::DoNotOptimize(importer.getPoints()[importer.getPoints().size() - 1]);
    }
    state.counters["points/s"] =
        benchmark::Counter(static_cast<double>(data.points()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_growth_MB"] = static_cast<double>(peakGrowth) / 1e6;
    state.counters["features"] = static_cast<double>(data.lines + data.soundings);
    state.counters["node_list_MB"] = static_cast<double>((data.lines + data.soundings) * 2 * sizeof(void *)) / 1e6;
}

// The exporter's share of the above: the same export into the floor's store.
void BM_ExportLayerToBlock(benchmark::State &state)
{
    LargeLayer &data = largeLayer();
    PointSink sink(data.points());
    TUVIKLayerExporter exporter(data.layer);
    for (auto _ : state) {
        if (exporter.exportTo(sink) != 0 || sink.size() != data.points())
            state.SkipWithError("export failed");
        benchmark::DoNotOptimize(sink.checksum());
    }
    state.counters["points/s"] =
        benchmark::Counter(static_cast<double>(data.points()), benchmark::Counter::kIsIterationInvariantRate);
}

// The plain loop a host would write: every stored (x, y, z) of the lines, then
// of the soundings, converted through the scaler and handed to `store`.
template <typename Store> void copyThroughScaler(const LargeLayer &data, const TUVIKScaler &scaler, Store store)
{
    const auto convert = [&](auto x, auto y, auto z) {
        store(static_cast<double>(x) * scaler.m_ResolutionX + scaler.m_OriginX,
              static_cast<double>(y) * scaler.m_ResolutionY + scaler.m_OriginY,
              static_cast<double>(z) * scaler.m_ResolutionZ + scaler.m_OriginZ);
    };
    const std::vector<long> &lines = data.lineCoordinates;
    for (std::size_t i = 0; i < lines.size(); i += 3)
        convert(lines[i], lines[i + 1], lines[i + 2]);
    const std::vector<std::int32_t> &soundings = data.soundingCoordinates;
    for (std::size_t i = 0; i < soundings.size(); i += 3)
        convert(soundings[i], soundings[i + 1], soundings[i + 2]);
}

// The floor: the same stored integers converted through the scaler into the same sink storage.
void BM_CopyThroughScalerFloor(benchmark::State &state)
{
    LargeLayer &data = largeLayer();
    PointSink sink(data.points());
    const TUVIKScaler &scaler = *data.layer.getCoSys().getScaler();
    for (auto _ : state) {
        sink.startImport();
        copyThroughScaler(data, scaler, [&sink](double x, double y, double z) { sink.store(x, y, z); });
        benchmark::DoNotOptimize(sink.checksum());
    }
    state.counters["points/s"] =
        benchmark::Counter(static_cast<double>(data.points()), benchmark::Counter::kIsIterationInvariantRate);
}

// The same plain copy into storage obtained afresh for every pass, as the
// importer's is: a vector reserved to the count, freed outside the timing.
void BM_CopyThroughScalerIntoFreshVector(benchmark::State &state)
{
    LargeLayer &data = largeLayer();
    const TUVIKScaler &scaler = *data.layer.getCoSys().getScaler();
    for (auto _ : state) {
        std::vector<TUVIKCompGeom::TUVIKVector3D> points;
        points.reserve(data.points());
        copyThroughScaler(data, scaler, [&points](double x, double y, double z) { points.emplace_back(x, y, z); });
        benchmark::DoNotOptimize(points.back());
        state.PauseTiming();
        std::vector<TUVIKCompGeom::TUVIKVector3D>().swap(points);
        state.ResumeTiming();
    }
    state.counters["points/s"] =
        benchmark::Counter(static_cast<double>(data.points()), benchmark::Counter::kIsIterationInvariantRate);
}

// An attribute table of `rows` soundings keyed "SND0", "SND1", ... with their depths.
std::string fillStatement(std::size_t rows)
{
    return "CREATE TABLE soundings (id TEXT PRIMARY KEY, depth REAL);"
           "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           std::to_string(rows - 1) + ") INSERT INTO soundings SELECT 'SND' || i, i * 0.01 FROM n;";
}

// The attribute case: keyed soundings whose depths live in an SQLite table keyed by the same text.
struct KeyedLayer {
    std::size_t soundings = tqbench::sized(100000, 200);
    TUVIKFileLayer layer{scaledSystem(), TUVIKFLSchemaConfig::TYPE_SOUNDINGS};
    std::shared_ptr<TUVIKDBConnection> connection = std::make_shared<TUVIKDBConnection>(":memory:");

    KeyedLayer()
    {
        layer.setCover(TUVIKCover(TUVIKnBox<double, 2>(-1e9, -1e9, 1e9, 1e9)));
        std::mt19937 random(20261223);
        std::uniform_int_distribution<std::int32_t> position(0, 10000000);
        for (std::size_t s = 0; s < soundings; ++s) {
            const std::string key = "SND" + std::to_string(s);
            layer.addPointFeature(TUVIKFileLayer::POINT_SOUNDING, key.c_str(),
                                  {TUVIKFileLayer::RawPosition{position(random), position(random), 0, false}});
        }
        if (connection->execute(fillStatement(soundings).c_str()) != 0)
            std::cerr << "could not fill the attribute table\n";
        layer.getTextualAttributes().setDBAttributes(TUVIKDBAttributes("id", {TUVIKUString("soundings")}, connection));
    }
};

KeyedLayer &keyedLayer()
{
    static KeyedLayer instance;
    return instance;
}

void BM_AttributeSplit(benchmark::State &state)
{
    KeyedLayer &data = keyedLayer();
    PointSink sink(data.soundings);
    TUVIKLayerExporter exporter(data.layer);
    const TUVIKUString attribute("depth");
    for (auto _ : state) {
        if (exporter.exportTo(sink, attribute) != 0 || sink.size() != data.soundings)
            state.SkipWithError("attribute export failed");
        benchmark::DoNotOptimize(sink.checksum());
    }
    state.counters["soundings/s"] =
        benchmark::Counter(static_cast<double>(data.soundings), benchmark::Counter::kIsIterationInvariantRate);
}

// What a host would write without batching: the same records, one lookup per
// feature through a statement prepared once and bound to each key. The
// platform connection runs only whole statement texts, so the host opens the
// attribute table with SQLite itself (here a database of the same rows).
void BM_OneBoundStatementPerFeature(benchmark::State &state)
{
    KeyedLayer &data = keyedLayer();
    PointSink sink(data.soundings);
    const TUVIKScaler &scaler = *data.layer.getCoSys().getScaler();
    sqlite3 *db = nullptr;
    sqlite3_stmt *lookup = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK ||
        sqlite3_exec(db, fillStatement(data.soundings).c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "SELECT \"id\",depth FROM \"soundings\" WHERE \"id\" = ?1;", -1, &lookup, nullptr) !=
            SQLITE_OK) {
        state.SkipWithError("could not prepare the attribute lookup");
        sqlite3_close(db);
        return;
    }
    for (auto _ : state) {
        sink.startImport();
        TUVIKFileLayer::BoxNodes areas, lines, boxes;
        TUVIKFileLayer::PointNodes symbols, soundings, spots;
        TUVIKFileLayer::IndexNodes i1, i2, i3, i4, i5, i6;
        data.layer.query(*data.layer.getCover(), areas, lines, boxes, symbols, soundings, spots, i1, i2, i3, i4, i5,
                         i6);
        long status = 0;
        ioprocclass &source = data.layer.getAndOpenSource(status, TUVIK::OPEN_READ);
        for (const TUVIKFLPointNode *node : soundings) {
            const FeatureStruct *record = source.SndGet(node->getFeatureNumber(), node->getPointNumber(), status);
            sqlite3_reset(lookup);
            const std::string_view key = record->getKey();
            sqlite3_bind_text(lookup, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (sqlite3_step(lookup) != SQLITE_ROW)
                continue;
            const unsigned char *geometry = record->getGeometry();
            sink.store(readInt32(geometry, SndGeometry::X_OFFSET) * scaler.m_ResolutionX + scaler.m_OriginX,
                       readInt32(geometry, SndGeometry::Y_OFFSET) * scaler.m_ResolutionY + scaler.m_OriginY,
                       sqlite3_column_double(lookup, 1));
        }
        data.layer.closeSource(source);
        if (sink.size() != data.soundings)
            state.SkipWithError("lookup failed");
        benchmark::DoNotOptimize(sink.checksum());
    }
    sqlite3_finalize(lookup);
    sqlite3_close(db);
    state.counters["soundings/s"] =
        benchmark::Counter(static_cast<double>(data.soundings), benchmark::Counter::kIsIterationInvariantRate);
}

// SQLite alone, without the layer or the exporter, on a table of the same
// rows, each row's depth read as a double: the attribute export's lookups as
// bare statements of 50 keys, each compiled from its text as the export's
// are, beside one statement prepared once and bound to each key in turn.
// What SQLite itself gains from 50 keys a statement bounds what the
// attribute export can gain.
bool fillBareTable(benchmark::State &state, sqlite3 *&db, std::size_t rows)
{
    if (sqlite3_open(":memory:", &db) == SQLITE_OK &&
        sqlite3_exec(db, fillStatement(rows).c_str(), nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    state.SkipWithError("could not fill the attribute table");
    return false;
}

// Reads every row `statement` yields; returns their number.
std::size_t readRows(sqlite3_stmt *statement, double &sum)
{
    std::size_t found = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_text(statement, 0));
        sum += sqlite3_column_double(statement, 1);
        ++found;
    }
    return found;
}

void BM_BareSQLite50KeysPerStatement(benchmark::State &state)
{
    const std::size_t rows = tqbench::sized(100000, 200);
    constexpr std::size_t keysPer = 50;
    sqlite3 *db = nullptr;
    if (fillBareTable(state, db, rows)) {
        for (auto _ : state) {
            double sum = 0.0;
            std::size_t found = 0;
            for (std::size_t first = 0; first < rows; first += keysPer) {
                std::string sql = "SELECT \"id\",depth FROM \"soundings\" WHERE \"id\" IN (";
                for (std::size_t k = first; k < first + keysPer && k < rows; ++k)
                    sql += (k == first ? "'SND" : ",'SND") + std::to_string(k) + "'";
                sql += ");";
                sqlite3_stmt *statement = nullptr;
                if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
                    break;
                found += readRows(statement, sum);
                sqlite3_finalize(statement);
            }
            if (found != rows)
                state.SkipWithError("lookup failed");
            benchmark::DoNotOptimize(sum);
        }
    }
    sqlite3_close(db);
}

void BM_BareSQLiteOneBoundKeyPerStatement(benchmark::State &state)
{
    const std::size_t rows = tqbench::sized(100000, 200);
    sqlite3 *db = nullptr;
    sqlite3_stmt *lookup = nullptr;
    if (fillBareTable(state, db, rows) &&
        sqlite3_prepare_v2(db, "SELECT \"id\",depth FROM \"soundings\" WHERE \"id\" = ?1;", -1, &lookup, nullptr) ==
            SQLITE_OK) {
        std::vector<std::string> keys;
        for (std::size_t k = 0; k < rows; ++k)
            keys.push_back("SND" + std::to_string(k));
        for (auto _ : state) {
            double sum = 0.0;
            std::size_t found = 0;
            for (const std::string &key : keys) {
                sqlite3_reset(lookup);
                sqlite3_bind_text(lookup, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
                found += readRows(lookup, sum);
            }
            if (found != rows)
                state.SkipWithError("lookup failed");
            benchmark::DoNotOptimize(sum);
        }
    }
    sqlite3_finalize(lookup);
    sqlite3_close(db);
}

} // namespace

BENCHMARK(BM_ExportLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportLayerToBlock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyThroughScalerFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyThroughScalerIntoFreshVector)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AttributeSplit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneBoundStatementPerFeature)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSQLite50KeysPerStatement)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSQLiteOneBoundKeyPerStatement)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return tqbench::runAndReportRatios(
        argc, argv,
        {{"BM_ExportLayer", "BM_CopyThroughScalerIntoFreshVector", 3.0,
          "whole-layer export over a plain copy of the stored integers through the scaler into storage obtained "
          "afresh, as the importer's is"},
         {"BM_ExportLayer", "BM_CopyThroughScalerFloor", 0.0,
          "the same export over the plain copy into a block already in memory (no page faults)"},
         {"BM_ExportLayerToBlock", "BM_CopyThroughScalerFloor", 0.0,
          "the exporter's share: the same export into the floor's reserved block"},
         {"BM_AttributeSplit", "BM_OneBoundStatementPerFeature", 1.25,
          "lookups of 50 keys per statement over one bound statement per feature"},
         {"BM_AttributeSplit", "BM_BareSQLite50KeysPerStatement", 0.0,
          "the attribute export over its statements run bare on SQLite"},
         {"BM_BareSQLite50KeysPerStatement", "BM_BareSQLiteOneBoundKeyPerStatement", 0.0,
          "SQLite alone, 50 keys per statement over one: the most batching can gain"}});
}
