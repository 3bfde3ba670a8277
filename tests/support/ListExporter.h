#pragma once

#include <tqtools3d/import/TUVIKExporter.h>

#include <vector>

namespace tqtest {

/// Producer over features held in memory, following the stream protocol:
/// empty lines, rings and islands produce no calls; the first non-zero
/// status ends the export without further calls.
class ListExporter : public TQTIN_3_12_0::TUVIKExporter {
public:
    using Vertex = std::vector<double>;
    using Ring = std::vector<Vertex>;
    enum class Kind { Line, Polygon, Symbol, Sounding, SpotHeight };
    struct Feature {
        Kind kind;
        Ring vertices; ///< the line, the outer ring, or the one point
        std::vector<Ring> islands;
    };

    long exportTo(TQTIN_3_12_0::TUVIKImporter &importer) override;

    std::vector<Feature> features;

private:
    static long sendRing(TQTIN_3_12_0::TUVIKImporter &importer, const Ring &ring);
};

} // namespace tqtest
