#include <tqtools3d/platform/filelayer/TUVIKFileLayer.h>

#include "FileLayerStore.h"

#include <tqtools3d/platform/coord/TUVIKScaler.h>
#include <tqtools3d/platform/filelayer/TUVIKFileLayerStatus.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace TUVIKPP_3_12_0 {

namespace Status = TUVIKFileLayerStatus;
using Kind = TUVIKFileLayerStore::Kind;
using Feature = TUVIKFileLayerStore::Feature;

namespace {

constexpr std::size_t MAX_POINTS_PER_FEATURE = std::size_t(std::numeric_limits<std::uint16_t>::max()) + 1;

bool validRing(const TUVIKArray<long> &coordinates, std::uint32_t dimensions)
{
    return (dimensions == 2 || dimensions == 3) && coordinates.size() % dimensions == 0;
}

// Grows the feature's stored extent by the vertices of one ring.
void extend(Feature &feature, const TUVIKArray<long> &coordinates, std::uint32_t dimensions)
{
    for (std::uint32_t i = 0; i < coordinates.size(); i += dimensions) {
        const double x = static_cast<double>(coordinates[i]);
        const double y = static_cast<double>(coordinates[i + 1]);
        if (feature.maxX < feature.minX) {
            feature.minX = feature.maxX = x;
            feature.minY = feature.maxY = y;
            continue;
        }
        feature.minX = std::min(feature.minX, x);
        feature.maxX = std::max(feature.maxX, x);
        feature.minY = std::min(feature.minY, y);
        feature.maxY = std::max(feature.maxY, y);
    }
}

// Stored values become coordinates through a usable scaler; without one the
// stored values are compared with the cover as they are.
struct StoredToCover {
    explicit StoredToCover(const TUVIKCoordSystem &coSys)
    {
        const TUVIKScaler *candidate = coSys.getScaler();
        scaler = candidate && candidate->getStatus() == 0 ? candidate : nullptr;
    }
    double x(double stored) const { return scaler ? stored * scaler->m_ResolutionX + scaler->m_OriginX : stored; }
    double y(double stored) const { return scaler ? stored * scaler->m_ResolutionY + scaler->m_OriginY : stored; }

    const TUVIKScaler *scaler;
};

} // namespace

TUVIKFileLayer::TUVIKFileLayer(const TUVIKCoordSystem &coSys, unsigned long schemaType)
    : m_Store(std::make_unique<TUVIKFileLayerStore>(coSys, schemaType))
{
}

TUVIKFileLayer::~TUVIKFileLayer() = default;

void TUVIKFileLayer::setCover(const TUVIKCover &cover) { m_Store->cover.emplace(cover); }

void TUVIKFileLayer::removeCover() { m_Store->cover.reset(); }

long TUVIKFileLayer::addLine(const TUVIKArray<long> &coordinates, std::uint32_t dimensions)
{
    if (!validRing(coordinates, dimensions))
        return Status::BAD_GEOMETRY;
    Feature feature;
    feature.kind = Kind::Line;
    feature.dimensions = dimensions;
    feature.coordinates = coordinates;
    extend(feature, coordinates, dimensions);
    feature.firstNode = m_Store->boxNodes.size();
    m_Store->features.push_back(std::move(feature));
    m_Store->boxNodes.emplace_back(static_cast<long>(m_Store->features.size()));
    return Status::OK;
}

long TUVIKFileLayer::addPolygon(const TUVIKArray<long> &outer, const TUVIKArray<TUVIKArray<long>> &islands,
                                std::uint32_t dimensions)
{
    if (!validRing(outer, dimensions))
        return Status::BAD_GEOMETRY;
    for (const TUVIKArray<long> &island : islands)
        if (!validRing(island, dimensions))
            return Status::BAD_GEOMETRY;
    Feature feature;
    feature.kind = Kind::Area;
    feature.dimensions = dimensions;
    feature.coordinates = outer;
    feature.islands.assign(islands.begin(), islands.end());
    extend(feature, outer, dimensions);
    feature.firstNode = m_Store->boxNodes.size();
    m_Store->features.push_back(std::move(feature));
    m_Store->boxNodes.emplace_back(static_cast<long>(m_Store->features.size()));
    return Status::OK;
}

long TUVIKFileLayer::addPointFeature(POINT_KIND kind, const char *key, const TUVIKArray<RawPosition> &points)
{
    if (points.empty())
        return Status::BAD_GEOMETRY;
    if (points.size() > MAX_POINTS_PER_FEATURE)
        return Status::TOO_MANY_POINTS;
    const std::size_t keyLength = key ? std::strlen(key) : 0;
    if (keyLength >= FeatureStruct::KEY_CAPACITY)
        return Status::KEY_TOO_LONG;
    Feature feature;
    feature.kind = kind == POINT_SYMBOL ? Kind::Symbol : kind == POINT_SOUNDING ? Kind::Sounding : Kind::SpotHeight;
    feature.key.assign(key ? key : "", keyLength);
    feature.points.assign(points.begin(), points.end());
    feature.firstNode = m_Store->pointNodes.size();
    m_Store->features.push_back(std::move(feature));
    const long number = static_cast<long>(m_Store->features.size());
    for (std::uint32_t point = 0; point < points.size(); ++point)
        m_Store->pointNodes.emplace_back(number, static_cast<std::uint16_t>(point));
    return Status::OK;
}

long TUVIKFileLayer::markSkipped(long featureNumber)
{
    Feature *feature = nullptr;
    if (featureNumber >= 1 && static_cast<std::size_t>(featureNumber) <= m_Store->features.size())
        feature = &m_Store->features[static_cast<std::size_t>(featureNumber) - 1];
    if (!feature || (feature->kind != Kind::Line && feature->kind != Kind::Area))
        return Status::NO_SUCH_FEATURE;
    feature->skipped = true;
    return Status::OK;
}

long TUVIKFileLayer::getNumFeatures() const { return static_cast<long>(m_Store->features.size()); }

ioprocclass &TUVIKFileLayer::getAndOpenSource(long &status, TUVIK::OPEN_MODE mode)
{
    status = m_Store->source.open(mode);
    return m_Store->source;
}

long TUVIKFileLayer::closeSource(ioprocclass &source)
{
    if (&source != &m_Store->source)
        return Status::SOURCE_NOT_OPEN;
    return m_Store->source.close();
}

const TUVIKCover *TUVIKFileLayer::getCover() const { return m_Store->cover ? &*m_Store->cover : nullptr; }

long TUVIKFileLayer::query(const TUVIKCover &cover, BoxNodes &areas, BoxNodes &lines, BoxNodes &, PointNodes &symbols,
                           PointNodes &soundings, PointNodes &spotHeights, IndexNodes &, IndexNodes &, IndexNodes &,
                           IndexNodes &, IndexNodes &, IndexNodes &) const
{
    const TUVIKnBox<double, 2> &extent = cover.getExtent();
    const StoredToCover toCover(m_Store->coSys);
    const auto inside = [&](double minX, double minY, double maxX, double maxY) {
        return !(toCover.x(maxX) < extent.getMin(0) || toCover.x(minX) > extent.getMax(0) ||
                 toCover.y(maxY) < extent.getMin(1) || toCover.y(minY) > extent.getMax(1));
    };
    for (const Feature &feature : m_Store->features) {
        switch (feature.kind) {
        case Kind::Line:
        case Kind::Area: {
            // A feature without vertices has no extent to compare; it is listed
            // so that readers see it and pass it over themselves.
            const bool noVertices = feature.maxX < feature.minX;
            if (noVertices || inside(feature.minX, feature.minY, feature.maxX, feature.maxY))
                (feature.kind == Kind::Line ? lines : areas).append(&m_Store->boxNodes[feature.firstNode]);
            break;
        }
        default: {
            PointNodes &list = feature.kind == Kind::Symbol ? symbols : feature.kind == Kind::Sounding ? soundings
                                                                                                       : spotHeights;
            for (std::size_t point = 0; point < feature.points.size(); ++point) {
                const double x = feature.points[point].x;
                const double y = feature.points[point].y;
                if (inside(x, y, x, y))
                    list.append(&m_Store->pointNodes[feature.firstNode + point]);
            }
            break;
        }
        }
    }
    return Status::OK;
}

const TUVIKCoordSystem &TUVIKFileLayer::getCoSys() const { return m_Store->coSys; }

const TUVIKFLSchemaConfig &TUVIKFileLayer::getConfig() const { return m_Store->config; }

TUVIKFLSchemaConfig &TUVIKFileLayer::getConfig() { return m_Store->config; }

} // namespace TUVIKPP_3_12_0
