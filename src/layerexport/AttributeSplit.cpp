// The attribute-split export: the point features of the layer's schema kind,
// each with the value of one database attribute as its third coordinate.
#include <tqtools3d/layerexport/TUVIKLayerExporter.h>

#include "GeometryExport.h"
#include "KeyIndex.h"
#include "LookupStatement.h"
#include "PointKinds.h"
#include "QueryLists.h"

#include <tqtools3d/layerexport/TUVIKLayerExportStatus.h>
#include <tqtools3d/platform/coord/TUVIKScaler.h>
#include <tqtools3d/platform/database/TUVIKDBAttributes.h>
#include <tqtools3d/platform/database/TUVIKDBConnection.h>
#include <tqtools3d/platform/database/TUVIKDBResultSet.h>
#include <tqtools3d/platform/filelayer/TUVIKFLSchemaConfig.h>

#include <unicode/unistr.h>
#include <unicode/utf8.h>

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

// True when `bytes` is well-formed UTF-8.
bool isWellFormedUtf8(std::string_view bytes)
{
    const auto *data = reinterpret_cast<const std::uint8_t *>(bytes.data());
    const auto length = static_cast<std::int32_t>(bytes.size());
    for (std::int32_t at = 0; at < length;) {
        UChar32 c = 0;
        U8_NEXT(data, at, length, c);
        if (c < 0)
            return false;
    }
    return true;
}

// Sets `text` to the UTF-8 of the Unicode text `bytes` stand for: the bytes
// themselves when they are well-formed, else what they read as with each
// ill-formed sequence replaced by U+FFFD. Two texts are equal as Unicode text
// exactly when these narrow forms are equal byte for byte.
void assignNarrowText(std::string_view bytes, std::string &text)
{
    if (isWellFormedUtf8(bytes)) {
        text.assign(bytes.data(), bytes.size());
        return;
    }
    text.clear();
    icu::UnicodeString::fromUTF8(icu::StringPiece(bytes.data(), static_cast<std::int32_t>(bytes.size())))
        .toUTF8String(text);
}

// True when the attribute table exists and `attribute`, written as the lookup
// writes it, reads none of its columns: the lookup would hand back a literal
// (5, NULL, CURRENT_DATE) as every point's height, or nothing. Asked of the
// schema, not by a statement. What the lookup itself refuses or cannot run
// (no database, a name other than letters, digits and underscores, no such
// table) is left to it: those batches yield no points.
bool isNotAColumn(const TUVIKPP_3_12_0::TUVIKFileLayer &layer, const TUVIKUString &attribute)
{
    const TUVIKDBAttributes *attributes = layer.getTextualAttributes().getDBAttributes();
    const TUVIKDBConnection *connection = attributes ? attributes->getConnection() : nullptr;
    const char *table = attributes ? attributes->getTableName(0) : nullptr;
    if (!connection || !table || !isPlainAttributeName(attribute))
        return false;
    return connection->classifyUnquotedName(table, attribute.c_str()) == TUVIKDBConnection::UnquotedName::NotAColumn;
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
    const TUVIKScaler *scaler = usableScaler(m_Layer->getCoSys());
    if (!scaler)
        return TUVIKLayerExportStatus::NO_SCALER;
    if (isNotAColumn(*m_Layer, attribute))
        return TUVIKLayerExportStatus::NO_SUCH_ATTRIBUTE;
    KeyTexts keyTexts(KEY_BATCH + 1);
    Positions positions(KEY_BATCH + 1);
    Positions points(KEY_BATCH + 1);

    const auto sendBatch = [&](int count) -> long {
        const long matched = processKeys(attribute, count, keyTexts, positions, points);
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
        const std::string_view key = record->getKey();
        if (key.empty())
            continue; // an unkeyed feature has no attribute to look up
        const auto entry = static_cast<std::uint32_t>(gathered);
        assignNarrowText(key, keyTexts[entry]);
        const unsigned char *geometry = record->getGeometry();
        if (!geometry)
            return TUVIKLayerExportStatus::NO_POINT_GEOMETRY;
        TUVIKArray<double> &position = positions[entry];
        position.setSize(3);
        position[0] = scaler->toReal(readInt32(geometry, kind.xOffset), 0);
        position[1] = scaler->toReal(readInt32(geometry, kind.yOffset), 1);
        position[2] = 0.0;
        if (++gathered == KEY_BATCH) {
            if (const long batchStatus = sendBatch(gathered))
                return batchStatus;
            gathered = 0;
        }
    }
    return gathered > 0 ? sendBatch(gathered) : 0;
}

long TUVIKLayerExporter::processKeys(const TUVIKUString &attribute, int count, const KeyTexts &keyTexts,
                                     Positions &positions, Positions &points)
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
    const std::string sql =
        buildLookupStatement(keyColumnName, attribute.c_str(), tableName, keyTexts, static_cast<std::size_t>(count));

    const KeyIndex keyIndex(keyTexts, static_cast<std::size_t>(count));

    TUVIKType<TUVIKDBResultSet> result;
    std::string rowNarrowText;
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
            // Rows are matched by narrow text, so the first key equal to the
            // row's text as Unicode text wins. Well-formed rows are compared
            // as they are; only an ill-formed one is read and written again.
            const char *rowText = keyColumn->getText(row);
            std::uint32_t entry = keyIndex.find(rowText);
            if (entry == KeyIndex::NOT_FOUND && !isWellFormedUtf8(rowText)) {
                assignNarrowText(rowText, rowNarrowText);
                entry = keyIndex.find(rowNarrowText);
            }
            if (entry == KeyIndex::NOT_FOUND || matched[entry])
                continue;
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
