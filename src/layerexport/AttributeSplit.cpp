// The attribute-split export: the point features of the layer's schema kind,
// each with the value of one database attribute as its third coordinate.
#include <tqtools3d/layerexport/TUVIKLayerExporter.h>

#include "BatchKeyIndex.h"
#include "LookupStatement.h"
#include "PointKinds.h"
#include "QueryLists.h"

#include <tqtools3d/layerexport/TUVIKLayerExportStatus.h>
#include <tqtools3d/platform/coord/TUVIKScaler.h>
#include <tqtools3d/platform/database/TUVIKDBAttributes.h>
#include <tqtools3d/platform/database/TUVIKDBConnection.h>
#include <tqtools3d/platform/database/TUVIKDBResultSet.h>
#include <tqtools3d/platform/filelayer/TUVIKFLSchemaConfig.h>

#include <string>
#include <string_view>
#include <vector>

namespace TQTIN_3_12_0 {

using TUVIKPP_3_12_0::FeatureStruct;
using TUVIKPP_3_12_0::ioprocclass;
using TUVIKPP_3_12_0::readInt32;
using TUVIKPP_3_12_0::TUVIKArray;
using TUVIKPP_3_12_0::TUVIKDBAttributes;
using TUVIKPP_3_12_0::TUVIKDBColumn;
using TUVIKPP_3_12_0::TUVIKDBConnection;
using TUVIKPP_3_12_0::TUVIKDBResultSet;
using TUVIKPP_3_12_0::TUVIKDBRowBlock;
using TUVIKPP_3_12_0::TUVIKFLPointNode;
using TUVIKPP_3_12_0::TUVIKFLSchemaConfig;
using TUVIKPP_3_12_0::TUVIKScaler;
using TUVIKPP_3_12_0::TUVIKType;
using TUVIKPP_3_12_0::TUVIKUString;

namespace {

// The first of the `count` keys equal to `text` as Unicode text, or NOT_FOUND.
std::int32_t firstEqualKey(const TUVIKPP_3_12_0::TUVIKArray<TUVIKUString> &keys, int count, const char *text)
{
    const TUVIKUString rowKey(text);
    for (std::uint32_t entry = 0; entry < static_cast<std::uint32_t>(count); ++entry) {
        if (keys[entry] == rowKey)
            return static_cast<std::int32_t>(entry);
    }
    return BatchKeyIndex::NOT_FOUND;
}

} // namespace

long TUVIKLayerExporter::layerAttribSplit(TUVIKImporter &importer, ioprocclass &source, const TUVIKUString &attribute)
{
    const TUVIKPP_3_12_0::TUVIKCover *cover = m_Layer->getCover();
    if (!cover)
        return 0;
    QueryLists lists;
    const long queryStatus = lists.fill(*m_Layer, *cover);
    switch (m_Layer->getConfig().getType()) {
    case TUVIKFLSchemaConfig::TYPE_SYMBOLS:
        return procSymbols(importer, source, lists.symbols, attribute);
    case TUVIKFLSchemaConfig::TYPE_SOUNDINGS:
        return procSoundings(importer, source, lists.soundings, attribute);
    case TUVIKFLSchemaConfig::TYPE_SPOTHEIGHTS:
        return procSpots(importer, source, lists.spotHeights, attribute);
    case TUVIKFLSchemaConfig::TYPE_LINES:
    case TUVIKFLSchemaConfig::TYPE_AREAS:
    case TUVIKFLSchemaConfig::TYPE_NAMES:
        return TUVIKLayerExportStatus::NOT_A_POINT_LAYER;
    default:
        return queryStatus;
    }
}

long TUVIKLayerExporter::procSymbols(TUVIKImporter &importer, ioprocclass &source, const PointNodes &nodes,
                                     TUVIKUString attribute)
{
    return procPoints(SYMBOL_KIND, importer, source, nodes, attribute);
}

long TUVIKLayerExporter::procSoundings(TUVIKImporter &importer, ioprocclass &source, const PointNodes &nodes,
                                       TUVIKUString attribute)
{
    return procPoints(SOUNDING_KIND, importer, source, nodes, attribute);
}

long TUVIKLayerExporter::procSpots(TUVIKImporter &importer, ioprocclass &source, const PointNodes &nodes,
                                   TUVIKUString attribute)
{
    return procPoints(SPOTHEIGHT_KIND, importer, source, nodes, attribute);
}

long TUVIKLayerExporter::procPoints(const LayerPointKind &kind, TUVIKImporter &importer, ioprocclass &source,
                                    const PointNodes &nodes, const TUVIKUString &attribute)
{
    if (nodes.isEmpty())
        return 0;
    const TUVIKScaler *scaler = m_Layer->getCoSys().getScaler();
    if (!scaler)
        return TUVIKLayerExportStatus::NO_SCALER;
    Keys keys(KEY_BATCH + 1);
    Positions positions(KEY_BATCH + 1);
    Positions points(KEY_BATCH + 1);

    const auto sendBatch = [&](int count) -> long {
        const long matched = processKeys(attribute, count, keys, positions, points);
        for (long k = 0; k < matched; ++k) {
            (importer.*kind.start)();
            if (const long status = importer.point(points[static_cast<std::uint32_t>(k)]))
                return status;
            (importer.*kind.end)();
        }
        return 0;
    };

    int gathered = 0;
    for (const TUVIKFLPointNode *node : nodes) {
        long status = 0;
        const FeatureStruct *record = (source.*kind.read)(node->getFeatureNumber(), node->getPointNumber(), status);
        if (status != 0)
            return status;
        if (!record)
            return TUVIKLayerExportStatus::NO_POINT_GEOMETRY;
        const auto entry = static_cast<std::uint32_t>(gathered);
        const std::string_view key = record->getKey();
        keys[entry] = TUVIKUString(
            icu::UnicodeString::fromUTF8(icu::StringPiece(key.data(), static_cast<std::int32_t>(key.size()))));
        if (keys[entry].isEmpty())
            continue; // an unkeyed feature has no attribute to look up
        const unsigned char *geometry = record->getGeometry();
        if (!geometry)
            return TUVIKLayerExportStatus::NO_POINT_GEOMETRY;
        TUVIKArray<double> &position = positions[entry];
        position.setSize(3);
        position[0] =
            static_cast<double>(readInt32(geometry, kind.xOffset)) * scaler->m_ResolutionX + scaler->m_OriginX;
        position[1] =
            static_cast<double>(readInt32(geometry, kind.yOffset)) * scaler->m_ResolutionY + scaler->m_OriginY;
        position[2] = 0.0;
        if (++gathered == KEY_BATCH) {
            if (const long batchStatus = sendBatch(gathered))
                return batchStatus;
            gathered = 0;
        }
    }
    return gathered > 0 ? sendBatch(gathered) : 0;
}

long TUVIKLayerExporter::processKeys(const TUVIKUString &attribute, int count, Keys &keys, Positions &positions,
                                     Positions &points)
{
    long written = 0;
    const TUVIKDBAttributes *attributes = m_Layer->getTextualAttributes().getDBAttributes();
    if (!attributes)
        return 0;
    const char *keyColumnName = attributes->getKeyColumnName();
    const char *tableName = attributes->getTableName(0);
    TUVIKDBConnection *connection = attributes->getConnection();
    if (!connection || !keyColumnName || !tableName)
        return 0;
    if (!isPlainAttributeName(attribute))
        return 0;

    TUVIKArray<unsigned char> matched(static_cast<std::uint32_t>(count));
    for (unsigned char &flag : matched)
        flag = 0;
    std::vector<std::string> narrowKeys(static_cast<std::size_t>(count));
    for (std::uint32_t entry = 0; entry < static_cast<std::uint32_t>(count); ++entry)
        keys[entry].getUnicodeString().toUTF8String(narrowKeys[entry]);
    const std::string sql = buildLookupStatement(keyColumnName, attribute.c_str(), tableName, narrowKeys);
    // Keys are made from UTF-8 text, so each is valid Unicode and its narrow
    // text is valid UTF-8: a row whose bytes equal a key's narrow text is
    // equal to that key as Unicode text, and the first such entry is the same
    // either way. A row that matches no key's bytes is still compared as
    // Unicode text, which can only succeed when its text is not valid UTF-8.
    const BatchKeyIndex byText(narrowKeys);

    TUVIKType<TUVIKDBResultSet> result;
    long status = 0;
    connection->executeQuery(result, sql.c_str(), status);
    if (status != 0 || !result || !result->hasData(status) || status != 0)
        return 0;
    for (const TUVIKDBRowBlock *block = result->firstBlock(status); block && status == 0;
         block = result->nextBlock(status)) {
        const TUVIKDBColumn *keyColumn = block->getColumn(1);
        const TUVIKDBColumn *valueColumn = block->getColumn(2);
        if (!keyColumn || !valueColumn)
            break;
        for (int row = 0; row < block->getRowCount(); ++row) {
            if (valueColumn->isNull(row))
                continue; // a key without a value is no match
            const char *rowText = keyColumn->getText(row);
            std::int32_t found = byText.find(rowText);
            if (found == BatchKeyIndex::NOT_FOUND)
                found = firstEqualKey(keys, count, rowText);
            if (found == BatchKeyIndex::NOT_FOUND || matched[static_cast<std::uint32_t>(found)])
                continue;
            const auto entry = static_cast<std::uint32_t>(found);
            TUVIKArray<double> &point = points[static_cast<std::uint32_t>(written)];
            point = positions[entry];
            point[2] = valueColumn->getDouble(row);
            matched[entry] = 1;
            ++written;
        }
    }
    return written;
}

} // namespace TQTIN_3_12_0
