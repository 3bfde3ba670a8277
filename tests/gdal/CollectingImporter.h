#pragma once

#include <tqtools3d/import/TUVIKImporter.h>

#include <array>
#include <string>
#include <vector>

namespace tqgdaltest {

/// Importer that keeps every feature it receives with its coordinates.
class CollectingImporter : public TQTIN_3_12_0::TUVIKImporter {
public:
    struct Feature {
        std::string kind; ///< "line", "poly", "symbol", "sounding" or "spot"
        /// The vertices of each ring: the line, or a polygon's outer ring then its islands.
        std::vector<std::vector<std::vector<double>>> rings;
    };

    long startImport() override { return 0; }
    void endImport() override { ended = true; }
    void startLine() override { begin("line"); }
    void startPoly() override { begin("poly"); }
    void startPolyIsland() override { features.back().rings.emplace_back(); }
    void startSymbol() override { begin("symbol"); }
    void startSounding() override { begin("sounding"); }
    void startSpotHeight() override { begin("spot"); }
    long point(TUVIKCompGeom::TUVIKVector3D vertex) override
    {
        features.back().rings.back().push_back({vertex.x, vertex.y, vertex.z});
        return 0;
    }
    long point(const TUVIKPP_3_12_0::TUVIKArray<double> &vertex) override
    {
        features.back().rings.back().emplace_back(vertex.begin(), vertex.end());
        return 0;
    }

    /// The features of one kind, in arrival order.
    std::vector<Feature> ofKind(const std::string &kind) const
    {
        std::vector<Feature> found;
        for (const Feature &feature : features)
            if (feature.kind == kind)
                found.push_back(feature);
        return found;
    }

    std::vector<Feature> features;
    bool ended = false;

private:
    void begin(const char *kind) { features.push_back({kind, {{}}}); }
};

} // namespace tqgdaltest
