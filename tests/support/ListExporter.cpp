/*
 * Plays the feature list into an importer as one bracketed stream: startImport, then a start call,
 * the points and an end call for each feature, then endImport. exportTo picks the calls by kind,
 * and sendRing turns vertices into point calls for all of them. When a point is refused, the
 * feature in progress gets no end call and endImport is not sent either.
 */
#include "support/ListExporter.h"

namespace tqtest {

using TQTIN_3_12_0::TUVIKImporter;

long ListExporter::sendRing(TUVIKImporter &importer, const Ring &ring)
{
    for (const Vertex &vertex : ring) {
        // The array takes the vertex's own length, so vertices with two, three or more values pass
        // through unchanged.
        TUVIKPP_3_12_0::TUVIKArray<double> values(static_cast<std::uint32_t>(vertex.size()));
        for (std::uint32_t i = 0; i < values.size(); ++i)
            values[i] = vertex[i];
        if (const long status = importer.point(values))
            return status;
    }
    return 0;
}

long ListExporter::exportTo(TUVIKImporter &importer)
{
    if (const long status = importer.startImport())
        return status;
    for (const Feature &feature : features) {
        // Also protects the front() calls below, which are undefined on an empty vector. A polygon
        // without an outer ring is skipped together with its islands.
        if (feature.vertices.empty())
            continue;
        long status = 0;
        switch (feature.kind) {
        case Kind::Line:
            importer.startLine();
            if ((status = sendRing(importer, feature.vertices)))
                return status;
            importer.endLine();
            break;
        case Kind::Polygon:
            importer.startPoly();
            if ((status = sendRing(importer, feature.vertices)))
                return status;
            // Islands are nested inside the polygon: they follow the outer ring's points and are
            // closed before endPoly.
            for (const Ring &island : feature.islands) {
                if (island.empty())
                    continue;
                importer.startPolyIsland();
                if ((status = sendRing(importer, island)))
                    return status;
                importer.endPolyIsland();
            }
            importer.endPoly();
            break;
        case Kind::Symbol:
            importer.startSymbol();
            // The braces build a ring of one vertex, so further vertices of a point feature are
            // ignored.
            if ((status = sendRing(importer, {feature.vertices.front()})))
                return status;
            importer.endSymbol();
            break;
        case Kind::Sounding:
            importer.startSounding();
            if ((status = sendRing(importer, {feature.vertices.front()})))
                return status;
            importer.endSounding();
            break;
        case Kind::SpotHeight:
            importer.startSpotHeight();
            if ((status = sendRing(importer, {feature.vertices.front()})))
                return status;
            importer.endSpotHeight();
            break;
        }
    }
    importer.endImport();
    return 0;
}

} // namespace tqtest
