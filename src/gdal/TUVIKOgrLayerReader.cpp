/*
 * Copies one vector layer into a layer of scaled integer coordinates with an attribute table
 * beside it. load() first settles the layer, coordinate system, key field and resolutions, then
 * makes a single pass that collects geometry as doubles and writes attribute rows. Only after that
 * pass is the extent known, so the scales are chosen then and the collected parts are converted
 * and added. Geometry and attributes are joined by the key made for each feature. The summary is
 * filled along the way and keeps what was learnt when a load fails.
 */
#include <tqtools3d/gdal/TUVIKOgrLayerReader.h>

#include "AttributeTable.h"
#include "CollectedLayer.h"
#include "GdalRuntime.h"
#include "LayerChoice.h"
#include "OpenDataset.h"
#include "SpatialReference.h"

#include <tqtools3d/gdal/TUVIKGdalStatus.h>
#include <tqtools3d/platform/coord/TUVIKCover.h>
#include <tqtools3d/platform/coord/TUVIKScaler.h>
#include <tqtools3d/platform/database/TUVIKDBAttributes.h>
#include <tqtools3d/platform/filelayer/FeatureStruct.h>
#include <tqtools3d/platform/filelayer/TUVIKFileLayerStatus.h>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <cstring>
#include <unordered_map>

namespace TQTIN_3_12_0 {

namespace Status = TUVIKGdalStatus;
namespace LayerStatus = TUVIKPP_3_12_0::TUVIKFileLayerStatus;
using TUVIKPP_3_12_0::TUVIKArray;
using TUVIKPP_3_12_0::TUVIKCoordSystem;
using TUVIKPP_3_12_0::TUVIKFileLayer;
using TUVIKPP_3_12_0::TUVIKFLSchemaConfig;
using Part = CollectedLayer::Part;

namespace {

constexpr std::size_t MAX_POINTS_PER_FEATURE = 65536;

// Keys by feature id: the id's text, with "#2", "#3", ... for the later
// features that share it (the soundings of one S-57 multipoint).
class IdKeys {
public:
    std::string next(GIntBig id)
    {
        // A new id enters the map as 0, so its first use counts as 1 and keeps the plain text: ids
        // 7, 7, 8 give "7", "7#2", "8".
        const unsigned int seen = ++m_Seen[id];
        std::string key = std::to_string(id);
        if (seen > 1)
            key += "#" + std::to_string(seen);
        return key;
    }

private:
    std::unordered_map<GIntBig, unsigned int> m_Seen;
};

TUVIKFileLayer::POINT_KIND pointKindOf(TUVIKOgrLayerReader::Point_Kind kind, bool soundingLayer)
{
    switch (kind) {
    case TUVIKOgrLayerReader::POINTS_AS_SOUNDINGS:
        return TUVIKFileLayer::POINT_SOUNDING;
    case TUVIKOgrLayerReader::POINTS_AS_SPOTHEIGHTS:
        return TUVIKFileLayer::POINT_SPOTHEIGHT;
    case TUVIKOgrLayerReader::POINTS_AS_SYMBOLS:
        return TUVIKFileLayer::POINT_SYMBOL;
    case TUVIKOgrLayerReader::POINTS_BY_LAYER:
        // No kind was asked for, so the layer decides below.
        break;
    }
    return soundingLayer ? TUVIKFileLayer::POINT_SOUNDING : TUVIKFileLayer::POINT_SYMBOL;
}

// The type flags are combined, so a layer holding lines and polygons gets both. Points add one
// flag, chosen by the kind that all points of the layer share.
unsigned long schemaTypeOf(const CollectedLayer &collected, TUVIKFileLayer::POINT_KIND kind)
{
    unsigned long type = 0;
    if (collected.anyLine)
        type |= TUVIKFLSchemaConfig::TYPE_LINES;
    if (collected.anyPolygon)
        type |= TUVIKFLSchemaConfig::TYPE_AREAS;
    if (collected.anyPoints)
        type |= kind == TUVIKFileLayer::POINT_SOUNDING     ? TUVIKFLSchemaConfig::TYPE_SOUNDINGS
                : kind == TUVIKFileLayer::POINT_SPOTHEIGHT ? TUVIKFLSchemaConfig::TYPE_SPOTHEIGHTS
                                                           : TUVIKFLSchemaConfig::TYPE_SYMBOLS;
    return type;
}

// The stored integers of one ring of `dimensions` values per vertex.
TUVIKArray<long> storedRing(const std::vector<double> &ring, std::uint32_t dimensions, const AxisScale scales[3])
{
    TUVIKArray<long> stored(static_cast<std::uint32_t>(ring.size()));
    // Vertices lie flat as x, y or x, y, z, so the remainder gives the axis: with 3 values per
    // vertex, index 4 is a y and uses scales[1].
    for (std::size_t i = 0; i < ring.size(); ++i)
        stored[static_cast<std::uint32_t>(i)] = toStored(ring[i], scales[i % dimensions]);
    return stored;
}

// A part must have at least one ring. Ring 0 is the line, the outer boundary or the list of
// points; later rings of a polygon are its islands.
long addPart(TUVIKFileLayer &layer, const Part &part, TUVIKFileLayer::POINT_KIND kind, const AxisScale scales[3])
{
    const std::uint32_t dimensions = part.hasZ ? 3 : 2;
    switch (part.kind) {
    case Part::LINE:
        return layer.addLine(storedRing(part.rings[0], dimensions, scales), dimensions);
    case Part::POLYGON: {
        TUVIKArray<TUVIKArray<long>> islands;
        islands.reserve(static_cast<std::uint32_t>(part.rings.size() - 1));
        for (std::size_t i = 1; i < part.rings.size(); ++i)
            islands.append(storedRing(part.rings[i], dimensions, scales));
        return layer.addPolygon(storedRing(part.rings[0], dimensions, scales), islands, dimensions);
    }
    case Part::POINTS:
        break;
    }
    const std::vector<double> &values = part.rings[0];
    TUVIKArray<TUVIKFileLayer::RawPosition> points;
    points.reserve(static_cast<std::uint32_t>(values.size() / dimensions));
    // Points without z are stored with z 0 and the flag false, so that the 0 is not taken for a
    // height.
    for (std::size_t i = 0; i < values.size(); i += dimensions)
        points.append({toStored(values[i], scales[0]), toStored(values[i + 1], scales[1]),
                       part.hasZ ? toStored(values[i + 2], scales[2]) : 0, part.hasZ});
    return layer.addPointFeature(kind, part.key.c_str(), points);
}

} // namespace

TUVIKOgrLayerReader::TUVIKOgrLayerReader() = default;

TUVIKOgrLayerReader::TUVIKOgrLayerReader(const Options &options) : m_Options(options) {}

TUVIKOgrLayerReader::~TUVIKOgrLayerReader() = default;

// `layer` is emptied first and filled only at the very end, so a failing load never hands out a
// partly filled layer.
long TUVIKOgrLayerReader::load(const char *path, std::unique_ptr<TUVIKFileLayer> &layer)
{
    layer.reset();
    m_Summary = Summary();
    DatasetHandle dataset;
    long status = openDataset(path, OpenFor::Vector, dataset);
    if (status != 0)
        return status;
    QuietGdalErrors quiet;
    m_Summary.driver = driverName(*dataset);
    OGRLayer *source = nullptr;
    status = chooseLayer(*dataset, m_Options.layer, source);
    if (status != 0)
        return status;
    m_Summary.layer = source->GetName();

    FileCoordSystem coordSystem;
    status = coordSystemOf(source->GetSpatialRef(), m_Options.coordSystem, coordSystem);
    if (status != 0)
        return status;
    m_Summary.coordSystemFromFile = coordSystem.fromFile;

    OGRFeatureDefn &fields = *source->GetLayerDefn();
    // Staying at -1 means that no key field was asked for, and keys then come from feature ids.
    int keyField = -1;
    if (!m_Options.keyField.empty() && (keyField = fields.GetFieldIndex(m_Options.keyField.c_str())) < 0)
        return Status::FIELD_NOT_FOUND;
    // Exactly 0 leaves the choice to chooseAxisScale. Other values are checked here, so a bad
    // option is reported before any feature is read.
    if (m_Options.resolution != 0.0 && !(std::isfinite(m_Options.resolution) && m_Options.resolution > 0.0))
        return Status::RESOLUTION_NOT_POSITIVE;
    if (m_Options.zResolution != 0.0 && !(std::isfinite(m_Options.zResolution) && m_Options.zResolution > 0.0))
        return Status::RESOLUTION_NOT_POSITIVE;

    // The attributes live in an in-memory SQLite database, which exists only while its connection
    // is open; the finished layer is therefore given a share of this connection.
    auto connection = std::make_shared<TUVIKPP_3_12_0::TUVIKDBConnection>(":memory:");
    AttributeTable table;
    if (connection->getStatus() != 0 || table.create(*connection, m_Summary.layer, fields) != 0)
        return Status::ATTRIBUTES_NOT_COPIED;

    // One pass over the features: geometry in coordinates, attribute rows.
    CollectedLayer collected;
    IdKeys idKeys;
    source->ResetReading();
    // GetNextFeature returns null both at the end and on an error. Clearing the error state here
    // lets the test after the loop tell the two apart.
    CPLErrorReset();
    for (OGRFeatureUniquePtr feature(source->GetNextFeature()); feature; feature.reset(source->GetNextFeature())) {
        ++m_Summary.features;
        // A key field that is unset or null gives an empty key; it does not fall back to the
        // feature id.
        const std::string key =
            keyField >= 0 ? (feature->IsFieldSetAndNotNull(keyField) ? std::string(feature->GetFieldAsString(keyField))
                                                                     : std::string())
                          : idKeys.next(feature->GetFID());
        const OGRGeometry *geometry = feature->GetGeometryRef();
        // Comparing the count before and after shows whether this feature added any part, which
        // covers both a missing geometry and one that yielded nothing.
        const std::size_t partsBefore = collected.parts.size();
        // The key must be shorter than KEY_CAPACITY; a key of exactly that length is refused.
        if (key.size() >= TUVIKPP_3_12_0::FeatureStruct::KEY_CAPACITY)
            status = LayerStatus::KEY_TOO_LONG;
        else if (geometry)
            status = collected.add(*geometry, coordSystem.swapXY, key);
        if (status == 0 && collected.parts.size() == partsBefore)
            ++m_Summary.withoutGeometry;
        if (status == 0 && collected.parts.size() > partsBefore && collected.parts.back().kind == Part::POINTS &&
            collected.parts.back().rings[0].size() > MAX_POINTS_PER_FEATURE * 3)
            status = LayerStatus::TOO_MANY_POINTS;
        // The row is written for features without geometry too, so the table can hold keys that no
        // part uses.
        if (status == 0)
            status = table.addRow(key, *feature);
        if (status != 0) {
            // Reported for a geometry, key or attribute failure alike, so the caller can name the
            // feature.
            m_Summary.failedFeature = feature->GetFID();
            return status;
        }
    }
    if (CPLGetLastErrorType() >= CE_Failure)
        return Status::READ_FAILED;
    if (table.finish() != 0)
        return Status::ATTRIBUTES_NOT_COPIED;
    // Tested before the scales are chosen, because without parts there is no extent to choose them
    // from.
    if (collected.parts.empty())
        return Status::LAYER_EMPTY;

    // The scaler: x and y about the middle of the extent, z about 0.
    AxisScale scales[3];
    // Each axis is scaled on its own, then both take the coarser resolution: 1e-6 for x and 1e-5
    // for y become 1e-5 for both. The coarser one also fits the other axis, as it only makes the
    // stored integers smaller.
    if ((status = chooseAxisScale(collected.x, m_Options.resolution, true, scales[0])) != 0 ||
        (status = chooseAxisScale(collected.y, m_Options.resolution, true, scales[1])) != 0)
        return status;
    // x and y share the resolution that suits both.
    scales[0].resolution = scales[1].resolution = std::max(scales[0].resolution, scales[1].resolution);
    // Without any z there is no range to fit, but the scaler still gets a resolution above 0.
    if (collected.z.isEmpty())
        scales[2].resolution = m_Options.zResolution > 0.0 ? m_Options.zResolution : 1.0;
    else if ((status = chooseAxisScale(collected.z, m_Options.zResolution, false, scales[2])) != 0)
        return status;
    m_Summary.resolution = scales[0].resolution;
    m_Summary.zResolution = scales[2].resolution;

    TUVIKCoordSystem &system = *coordSystem.system;
    // The scaler is set before the layer is built from this system, so that the integers added
    // below are read with the same scales that made them.
    system.setScaler(TUVIKPP_3_12_0::TUVIKScaler(scales[0].origin, scales[1].origin, scales[2].origin,
                                                 scales[0].resolution, scales[1].resolution, scales[2].resolution));
    const bool soundingLayer = m_Summary.driver == "S57" && m_Summary.layer == "SOUNDG";
    const TUVIKFileLayer::POINT_KIND kind = pointKindOf(m_Options.pointKind, soundingLayer);
    auto made = std::make_unique<TUVIKFileLayer>(system, schemaTypeOf(collected, kind));
    // Adding stops at the first part refused, and the unfinished layer is dropped with `made`.
    for (const Part &part : collected.parts) {
        if ((status = addPart(*made, part, kind, scales)) != 0)
            return status;
    }

    // The cover: the extent of the stored coordinates as the layer converts them.
    const auto real = [](double value, const AxisScale &scale) {
        // Rounds to the stored integer and back, so the cover matches what the layer holds. With
        // origin 100 and resolution 0.5, 103.2 is stored as 6 and comes back as 103.
        return static_cast<double>(toStored(value, scale)) * scale.resolution + scale.origin;
    };
    made->setCover(TUVIKPP_3_12_0::TUVIKCover(
        TUVIKPP_3_12_0::TUVIKnBox<double, 2>(real(collected.x.min, scales[0]), real(collected.y.min, scales[1]),
                                             real(collected.x.max, scales[0]), real(collected.y.max, scales[1]))));
    made->getTextualAttributes().setDBAttributes(TUVIKPP_3_12_0::TUVIKDBAttributes(
        table.getKeyColumn().c_str(), {TUVIKPP_3_12_0::TUVIKUString(m_Summary.layer)}, connection));
    m_Summary.attributeTable = m_Summary.layer;
    m_Summary.keyColumn = table.getKeyColumn();
    layer = std::move(made);
    return Status::OK;
}

// The names are copied because the dataset closes on return. When the file cannot be opened the
// list is left empty.
long TUVIKOgrLayerReader::listLayers(const char *path, std::vector<std::string> &names)
{
    names.clear();
    DatasetHandle dataset;
    const long status = openDataset(path, OpenFor::Vector, dataset);
    if (status != 0)
        return status;
    for (OGRLayer *layer : dataset->GetLayers())
        names.emplace_back(layer->GetName());
    return Status::OK;
}

} // namespace TQTIN_3_12_0
