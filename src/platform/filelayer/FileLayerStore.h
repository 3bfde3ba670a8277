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

    struct Feature {
        Kind kind;
        bool skipped = false;
        std::uint32_t dimensions = 2;
        TUVIKArray<long> coordinates; ///< line or outer ring
        std::vector<TUVIKArray<long>> islands;
        std::string key;
        std::vector<TUVIKFileLayer::RawPosition> points;
        /// Stored extent of a line or polygon; empty when it has no vertices.
        double minX = 0.0, minY = 0.0, maxX = -1.0, maxY = -1.0;
        /// Index of the feature's first node in its deque.
        std::size_t firstNode = 0;
    };

    TUVIKFileLayerStore(const TUVIKCoordSystem &system, unsigned long schemaType)
        : coSys(system), config(schemaType), source(*this)
    {
    }

    const Feature *find(long featureNumber, Kind kind) const
    {
        if (featureNumber < 1 || static_cast<std::size_t>(featureNumber) > features.size())
            return nullptr;
        const Feature &feature = features[static_cast<std::size_t>(featureNumber) - 1];
        return feature.kind == kind ? &feature : nullptr;
    }

    TUVIKCoordSystem coSys;
    TUVIKFLSchemaConfig config;
    std::optional<TUVIKCover> cover;
    std::vector<Feature> features;
    std::deque<TUVIKFLBoxNode> boxNodes;
    std::deque<TUVIKFLPointNode> pointNodes;
    MemorySource source;
};

} // namespace TUVIKPP_3_12_0
