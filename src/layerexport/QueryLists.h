#pragma once

#include <tqtools3d/platform/filelayer/TUVIKFileLayer.h>

namespace TQTIN_3_12_0 {

/// The twelve node lists of one layer query, in the layer's order. They live
/// in one call and free their list nodes when it ends.
struct QueryLists {
    TUVIKPP_3_12_0::TUVIKFileLayer::BoxNodes areas;
    TUVIKPP_3_12_0::TUVIKFileLayer::BoxNodes lines;
    TUVIKPP_3_12_0::TUVIKFileLayer::BoxNodes otherBoxes;
    TUVIKPP_3_12_0::TUVIKFileLayer::PointNodes symbols;
    TUVIKPP_3_12_0::TUVIKFileLayer::PointNodes soundings;
    TUVIKPP_3_12_0::TUVIKFileLayer::PointNodes spotHeights;
    TUVIKPP_3_12_0::TUVIKFileLayer::IndexNodes index[6];

    /// Queries `layer` with a copy of `cover`; returns the status of the query.
    long fill(const TUVIKPP_3_12_0::TUVIKFileLayer &layer, const TUVIKPP_3_12_0::TUVIKCover &cover)
    {
        const TUVIKPP_3_12_0::TUVIKCover copy(cover);
        return layer.query(copy, areas, lines, otherBoxes, symbols, soundings, spotHeights, index[0], index[1],
                           index[2], index[3], index[4], index[5]);
    }
};

} // namespace TQTIN_3_12_0
