#pragma once

#include "MemorySource.h"

#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>
#include <tqtools3d/platform/coord/TUVIKCover.h>
#include <tqtools3d/platform/filelayer/TUVIKFLIndexNode.h>
#include <tqtools3d/platform/filelayer/TUVIKFLSchemaConfig.h>
#include <tqtools3d/platform/filelayer/TUVIKFileLayer.h>
#include <tqtools3d/platform/foundation/TUVIKArray.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace TUVIKPP_3_12_0 {

/// Everything a layer held in memory stores: its features, their index nodes
/// (in deques, so that handed-out node pointers stay valid) and its source.
struct TUVIKFileLayerStore {
    enum class Kind : unsigned char { Line, Area, Symbol, Sounding, SpotHeight };

    /// What a feature number stands for: its kind and its place among the shapes or point features.
    struct Entry {
        Kind kind;
        std::uint32_t index;
    };

    /// A line or a polygon.
    struct Shape {
        bool skipped = false;
        std::uint32_t dimensions = 2;
        TUVIKArray<long> coordinates; ///< line or outer ring
        std::vector<TUVIKArray<long>> islands;
        /// Stored extent; empty when the shape has no vertices.
        long minX = 0, minY = 0, maxX = -1, maxY = -1;
        std::size_t node = 0; ///< index of its node in boxNodes
    };

    /// A symbol, sounding or spot-height feature: one key, points kept in `points`.
    struct PointFeature {
        std::string key;
        std::size_t firstPoint = 0; ///< index of point 0 in `points` and in pointNodes
        std::uint32_t count = 0;
    };

    TUVIKFileLayerStore(const TUVIKCoordSystem &system, unsigned long schemaType)
        : coSys(system), config(schemaType), source(*this)
    {
    }

    const Entry *find(long featureNumber, Kind kind) const
    {
        if (featureNumber < 1 || static_cast<std::size_t>(featureNumber) > features.size())
            return nullptr;
        const Entry &entry = features[static_cast<std::size_t>(featureNumber) - 1];
        return entry.kind == kind ? &entry : nullptr;
    }

    TUVIKCoordSystem coSys;
    TUVIKFLSchemaConfig config;
    std::optional<TUVIKCover> cover;
    std::vector<Entry> features;
    std::vector<Shape> shapes;
    std::vector<PointFeature> pointFeatures;
    std::vector<TUVIKFileLayer::RawPosition> points;
    std::deque<TUVIKFLBoxNode> boxNodes;
    std::deque<TUVIKFLPointNode> pointNodes;
    MemorySource source;
};

} // namespace TUVIKPP_3_12_0
