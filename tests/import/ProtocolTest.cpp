/*
 * Checks the calls that pass between an exporter and an importer, and the feature kind an importer
 * holds while they arrive. A ListExporter streams a hand-written feature list into a
 * RecordingImporter, which logs each call as text and the kind current at each point, so a test
 * compares whole sequences. Other tests make the start and end calls directly, copy an importer in
 * mid-feature, or call the protected point transform for its status.
 */
#include "support/ListExporter.h"
#include "support/RecordingImporter.h"

#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using tqtest::ListExporter;
using tqtest::RecordingImporter;
using TQTIN_3_12_0::TUVIKImporter;
using Calls = std::vector<std::string>;

namespace {

// Exposes the protected transform, as a subclass would use it.
class TransformingImporter : public RecordingImporter {
public:
    using TUVIKImporter::transformPoint;
};

} // namespace

TEST(TUVIKImporter, StartAndEndCallsKeepOneCurrentKind)
{
    RecordingImporter importer;
    EXPECT_EQ(importer.featureType(), TUVIKImporter::IMPORT_NONE);
    EXPECT_EQ(importer.getStatus(), 0);

    struct Step {
        void (TUVIKImporter::*call)();
        TUVIKImporter::IMPORT_FEATURETYPE after;
    };
    // All rows run on one importer, so each starts from the kind the row before it left. Their
    // order matters: endLine is tried while the kind is already IMPORT_NONE, and startSounding
    // while a polygon set is still open.
    const Step steps[] = {
        {&TUVIKImporter::startPoly, TUVIKImporter::IMPORT_POLY},
        {&TUVIKImporter::startPolyIsland, TUVIKImporter::IMPORT_POLYISLAND},
        {&TUVIKImporter::endPolyIsland, TUVIKImporter::IMPORT_NONE}, // not back to IMPORT_POLY
        {&TUVIKImporter::endPoly, TUVIKImporter::IMPORT_NONE},
        {&TUVIKImporter::endLine, TUVIKImporter::IMPORT_NONE}, // an end without a start is accepted
        {&TUVIKImporter::startPolyonSet, TUVIKImporter::IMPORT_POLYGONSET},
        {&TUVIKImporter::startSounding, TUVIKImporter::IMPORT_SOUNDING}, // overwrites, no stack
        {&TUVIKImporter::endPolygonSet, TUVIKImporter::IMPORT_NONE},
        {&TUVIKImporter::startName, TUVIKImporter::IMPORT_NAME},
        {&TUVIKImporter::startSpotHeight, TUVIKImporter::IMPORT_SPOTHEIGHT},
        {&TUVIKImporter::startPointSet, TUVIKImporter::IMPORT_POINTSET},
        {&TUVIKImporter::startLineSet, TUVIKImporter::IMPORT_LINESET},
        {&TUVIKImporter::startNameSet, TUVIKImporter::IMPORT_NAMESET},
        {&TUVIKImporter::endNameSet, TUVIKImporter::IMPORT_NONE},
    };
    for (const Step &step : steps) {
        (importer.*step.call)();
        EXPECT_EQ(importer.featureType(), step.after);
    }
    EXPECT_EQ(TUVIKImporter::IMPORT_POLYGONSET, 11);
    EXPECT_EQ(TUVIKImporter::IMPORT_POINTSET, 9); // 8 is never used
}

TEST(TUVIKImporter, CopiesCarryTheCurrentKind)
{
    RecordingImporter importer;
    importer.startSymbol();
    RecordingImporter copy(importer);
    EXPECT_EQ(copy.featureType(), TUVIKImporter::IMPORT_SYMBOL);

    RecordingImporter other;
    other = importer;
    EXPECT_EQ(other.featureType(), TUVIKImporter::IMPORT_SYMBOL);
    // Going through a reference makes the next line a self-assignment, which must leave the kind
    // as it was.
    RecordingImporter &self = other;
    other = self;
    EXPECT_EQ(other.featureType(), TUVIKImporter::IMPORT_SYMBOL);
}

TEST(TUVIKExporterProtocol, FullStreamOrderAndRingKinds)
{
    ListExporter exporter;
    // The polygon has two islands, the second without vertices. Like the empty line, that island
    // must leave no trace, so only one startPolyIsland is expected.
    exporter.features = {
        {ListExporter::Kind::Line, {}, {}}, // no vertices: no calls
        {ListExporter::Kind::Polygon, {{0, 0}, {4, 0}, {4, 4}}, {{{1, 1}, {2, 1}, {2, 2}}, {}}},
        {ListExporter::Kind::Sounding, {{7, 8, 9.5}}, {}},
    };
    RecordingImporter importer;
    EXPECT_EQ(exporter.exportTo(importer), 0);
    const Calls expected = {"startImport",     "startPoly",     "point 0 0",     "point 4 0",   "point 4 4",
                            "startPolyIsland", "point 1 1",     "point 2 1",     "point 2 2",   "endPolyIsland",
                            "endPoly",         "startSounding", "point 7 8 9.5", "endSounding", "endImport"};
    EXPECT_EQ(importer.calls, expected);
    const std::vector<TUVIKImporter::IMPORT_FEATURETYPE> kinds = {
        TUVIKImporter::IMPORT_POLY,       TUVIKImporter::IMPORT_POLY,       TUVIKImporter::IMPORT_POLY,
        TUVIKImporter::IMPORT_POLYISLAND, TUVIKImporter::IMPORT_POLYISLAND, TUVIKImporter::IMPORT_POLYISLAND,
        TUVIKImporter::IMPORT_SOUNDING};
    // One entry per point call: three for the outer ring, three for the island and one for the
    // sounding.
    EXPECT_EQ(importer.kindAtPoint, kinds);
}

TEST(TUVIKExporterProtocol, FailuresEndTheExportWithoutFurtherCalls)
{
    ListExporter exporter;
    // The fourth vertex and the sounding are there to be missed: after a failure neither may
    // arrive, nor may endLine or endImport.
    exporter.features = {{ListExporter::Kind::Line, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {}},
                         {ListExporter::Kind::Sounding, {{5, 5, 1}}, {}}};

    RecordingImporter refusing;
    refusing.startStatus = 5;
    EXPECT_EQ(exporter.exportTo(refusing), 5);
    EXPECT_EQ(refusing.calls, Calls{"startImport"});

    RecordingImporter failing;
    // Points count from 1, so the third one, "point 2 0", is still recorded before its status 42
    // ends the export.
    failing.failAtPoint = 3;
    failing.failingPointStatus = 42;
    EXPECT_EQ(exporter.exportTo(failing), 42);
    const Calls expected = {"startImport", "startLine", "point 0 0", "point 1 0", "point 2 0"};
    EXPECT_EQ(failing.calls, expected);
}

TEST(TUVIKImporter, TransformPointReportsTheTransformStatus)
{
    const TUVIKPP_3_12_0::TUVIKCoordSystem wgs84(4326);
    const TUVIKPP_3_12_0::TUVIKCoordSystem utm10(32610);
    const TUVIKPP_3_12_0::TUVIKCoordSystem broken("no such system");
    TransformingImporter importer;
    TUVIKPP_3_12_0::TUVIKArray<double> out;
    EXPECT_EQ(importer.transformPoint(wgs84, utm10, TUVIKPP_3_12_0::TUVIKArray<double>{-122.5, 47.25}, out), 0);
    // The input is longitude, then latitude. Zone 10 has its central meridian at -123 with an
    // easting of 500000, so half a degree further east gives about 537835 metres.
    EXPECT_NEAR(out[0], 537835.08, 0.01);
    EXPECT_NE(importer.transformPoint(broken, utm10, TUVIKPP_3_12_0::TUVIKArray<double>{1, 2}, out), 0);
}
