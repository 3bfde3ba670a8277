#pragma once

#include "ScalerChoice.h"

#include <string>
#include <vector>

class OGRGeometry;

namespace TQTIN_3_12_0 {

/// The geometry of a layer's features in coordinates, as a file layer will
/// take it, and the ranges it spans.
struct CollectedLayer {
    struct Part {
        enum Kind { LINE, POLYGON, POINTS } kind;
        bool hasZ;
        /// LINE: one ring, the line's vertices. POLYGON: the outer ring, then
        /// the islands. POINTS: one ring of the points. Each ring holds x, y
        /// and, with hasZ, z per vertex.
        std::vector<std::vector<double>> rings;
        std::string key; ///< POINTS only
    };

    std::vector<Part> parts;
    AxisRange x, y, z;
    bool anyLine = false, anyPolygon = false, anyPoints = false;

    /// Appends the parts of one feature's geometry: a part per line and
    /// polygon, one POINTS part for all its points. Curves are made linear,
    /// polyhedral surfaces become polygons. With `swapXY` the file's first
    /// coordinate is y. COORDINATE_NOT_FINITE for a coordinate that is not a
    /// finite number, GEOMETRY_NOT_SUPPORTED for kinds without an equivalent;
    /// on failure nothing of the feature is kept.
    long add(const OGRGeometry &geometry, bool swapXY, const std::string &key);
};

} // namespace TQTIN_3_12_0
