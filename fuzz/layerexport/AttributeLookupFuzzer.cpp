// Attribute-split exports of soundings whose keys, and whose attribute
// table's name, are arbitrary bytes from the input. The keys reach the
// database as literals in lookup statements and the table name as an
// identifier; whatever the bytes, each batch must run as the one lookup it
// is, the table must be left as it was, and every sounding whose key has a
// row must arrive once with that row's value.
#include <tqtools3d/import/TUVIKImporter.h>
#include <tqtools3d/layerexport/TUVIKLayerExporter.h>
#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>
#include <tqtools3d/platform/coord/TUVIKScaler.h>
#include <tqtools3d/platform/database/TUVIKDBAttributes.h>
#include <tqtools3d/platform/database/TUVIKDBConnection.h>
#include <tqtools3d/platform/filelayer/FeatureStruct.h>
#include <tqtools3d/platform/filelayer/TUVIKFLSchemaConfig.h>
#include <tqtools3d/platform/filelayer/TUVIKFileLayer.h>

#include <unicode/unistr.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using TQTIN_3_12_0::TUVIKLayerExporter;
using namespace TUVIKPP_3_12_0;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// Keeps the x (the sounding's number) and the value of every point.
class PointCollector : public TQTIN_3_12_0::TUVIKImporter {
public:
    long startImport() override { return 0; }
    void endImport() override {}
    long point(TUVIKCompGeom::TUVIKVector3D) override { return 0; }
    long point(const TUVIKArray<double> &a) override
    {
        require(a.size() == 3);
        points.emplace_back(static_cast<int>(a[0]), a[2]);
        return 0;
    }
    std::vector<std::pair<int, double>> points;
};

// The key as the export asks for it: read as UTF-8, written back as UTF-8.
std::string lookedUpText(const std::string &key)
{
    std::string text;
    icu::UnicodeString::fromUTF8(key).toUTF8String(text);
    return text;
}

std::string hexLiteral(const std::string &bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string literal = "X'";
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        literal += digits[c >> 4];
        literal += digits[c & 15];
    }
    return literal + "'";
}

std::string quotedIdentifier(const std::string &name)
{
    std::string quoted = "\"";
    for (const char c : name)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

long rowCount(TUVIKDBConnection &connection, const std::string &table)
{
    TUVIKType<TUVIKDBResultSet> result;
    long status = 0;
    connection.executeQuery(result, ("SELECT count(*) FROM " + quotedIdentifier(table) + ";").c_str(), status);
    const TUVIKDBRowBlock *block = status == 0 && result ? result->firstBlock(status) : nullptr;
    return block ? static_cast<long>(block->getColumn(1)->getDouble(0)) : -1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Segments separated by any byte below 0x10 (so that random input holds
    // several): the table name, then one key per sounding.
    constexpr std::uint8_t SEPARATOR_BELOW = 0x10;
    std::vector<std::string> segments(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] < SEPARATOR_BELOW)
            segments.emplace_back();
        else
            segments.back() += static_cast<char>(data[i]);
    }
    // The layer hands its table name on as Unicode text, so the table is made under that name.
    const std::string table = lookedUpText(segments.front().substr(0, 40));
    std::vector<std::string> keys(segments.begin() + 1, segments.end());
    for (std::string &key : keys)
        key.resize(std::min(key.size(), FeatureStruct::KEY_CAPACITY - 1));

    auto connection = std::make_shared<TUVIKDBConnection>(":memory:");
    if (connection->execute(
            ("CREATE TABLE " + quotedIdentifier(table) + " (id TEXT PRIMARY KEY, depth REAL);").c_str()) != 0)
        return 0; // not a name the database takes
    // Every other distinct key has a row; its value is the number of its first sounding.
    std::map<std::string, double> values;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string text = lookedUpText(keys[i]);
        if (text.empty() || values.count(text) || (i % 2) != 0)
            continue;
        values.emplace(text, static_cast<double>(i));
        const std::string insert = "INSERT INTO " + quotedIdentifier(table) + " VALUES (CAST(" + hexLiteral(text) +
                                   " AS TEXT)," + std::to_string(i) + ");";
        require(connection->execute(insert.c_str()) == 0);
    }
    const long rowsBefore = rowCount(*connection, table);

    TUVIKCoordSystem coSys = TUVIKCoordSystem::makeLocal();
    coSys.setScaler(TUVIKScaler(0, 0, 0, 1, 1, 1));
    TUVIKFileLayer layer(coSys, TUVIKFLSchemaConfig::TYPE_SOUNDINGS);
    layer.setCover(TUVIKCover(TUVIKnBox<double, 2>(-1e9, -1e9, 1e9, 1e9)));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const TUVIKFileLayer::RawPosition position{static_cast<std::int32_t>(i), 0, 0, false};
        require(layer.addPointFeature(TUVIKFileLayer::POINT_SOUNDING, keys[i].c_str(), {position}) == 0);
    }
    layer.getTextualAttributes().setDBAttributes(TUVIKDBAttributes("id", {TUVIKUString(table.c_str())}, connection));
    std::size_t statements = 0;
    connection->setQueryObserver([&statements](const char *) { ++statements; });

    PointCollector collector;
    TUVIKLayerExporter exporter(layer);
    require(exporter.exportTo(collector, TUVIKUString("depth")) == 0);
    connection->setQueryObserver({});
    require(rowCount(*connection, table) == rowsBefore);

    // Expected: batch by batch (50 keyed soundings each), the first sounding
    // of every distinct key that has a row, with that row's value.
    std::vector<std::pair<int, double>> expected;
    std::size_t keyed = 0;
    std::map<std::string, bool> inBatch;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string text = lookedUpText(keys[i]);
        if (text.empty())
            continue;
        if (keyed % TUVIKLayerExporter::KEY_BATCH == 0)
            inBatch.clear();
        ++keyed;
        const auto value = values.find(text);
        if (value != values.end() && !inBatch[text])
            expected.emplace_back(static_cast<int>(i), value->second);
        inBatch[text] = true;
    }
    require(statements == (keyed + TUVIKLayerExporter::KEY_BATCH - 1) / TUVIKLayerExporter::KEY_BATCH);
    std::sort(expected.begin(), expected.end());
    std::sort(collector.points.begin(), collector.points.end());
    require(collector.points == expected);
    return 0;
}
