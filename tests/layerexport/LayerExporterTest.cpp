/*
 * Checks what a whole layer sends to an importer and how an export ends. Each test fills a
 * TestLayer, gives it a cover and streams it into a RecordingImporter; the layer counts how often
 * its source is opened and closed and returns the statuses a test sets. The stream runs through
 * lines, polygons with their islands, symbols, soundings and spot heights, whatever order they
 * were added in. For failures in mid-stream a test puts a faulty source in front of the layer,
 * which reports an error at a chosen read. A failed export stops at once, without the pending end
 * calls, and still closes the source it opened.
 */
#include "LayerFixture.h"
#include "support/RecordingImporter.h"

#include <tqtools3d/layerexport/TUVIKLayerExportStatus.h>
#include <tqtools3d/layerexport/TUVIKLayerExporter.h>
#include <tqtools3d/platform/filelayer/TUVIKFLSchemaConfig.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using tqtest::addPoint;
using tqtest::RecordingImporter;
using tqtest::scaledSystem;
using tqtest::TestLayer;
using TQTIN_3_12_0::TUVIKLayerExporter;
using TUVIKPP_3_12_0::IOPRawPoly;
using TUVIKPP_3_12_0::TUVIKArray;
using TUVIKPP_3_12_0::TUVIKCoordSystem;
using TUVIKPP_3_12_0::TUVIKFileLayer;
using TUVIKPP_3_12_0::TUVIKFLSchemaConfig;
using TUVIKPP_3_12_0::TUVIKType;
using TUVIKPP_3_12_0::TUVIKUString;
using Calls = std::vector<std::string>;
namespace ExportStatus = TQTIN_3_12_0::TUVIKLayerExportStatus;

namespace {

// Identity scaler: stored integers arrive unchanged.
TUVIKCoordSystem identity() { return scaledSystem(0, 0, 0, 1, 1, 1); }

struct Exported {
    long status;
    Calls calls;
};

// The importer is taken by value: statuses set on it beforehand take effect, but the caller's own
// object records nothing, so the calls have to be read from the result.
Exported exportLayer(TestLayer &layer, RecordingImporter importer = {})
{
    TUVIKLayerExporter exporter(layer);
    const long status = exporter.exportTo(importer);
    return {status, importer.calls};
}

// A polygon ring whose nextPoint reports `status` when it moves past vertex `failAfter` (1-based).
class FailingRing : public IOPRawPoly {
public:
    // The coordinates form a flat list of x, y pairs, two values to a vertex.
    FailingRing(const TUVIKArray<long> &coordinates, std::uint32_t failAfter, long status)
        : IOPRawPoly(coordinates, 2), m_FailAfter(failAfter), m_Status(status)
    {
    }
    bool nextPoint(long &status) override
    {
        // The base class sets the status itself, so the chosen error has to be written after this
        // call or it would be lost.
        const bool more = IOPRawPoly::nextPoint(status);
        if (++m_Moves == m_FailAfter)
            status = m_Status;
        // The return value stays that of the intact ring. The error shows only in the status,
        // which a reader must therefore check even when the ring says it has ended.
        return more;
    }

private:
    std::uint32_t m_FailAfter;
    long m_Status;
    std::uint32_t m_Moves = 0;
};

} // namespace

TEST(TUVIKLayerExporter, SendsLinesBeforePolygonsWithTheirIslands)
{
    TestLayer layer(identity(), TUVIKFLSchemaConfig::TYPE_AREAS);
    // Without a cover the export would send nothing but startImport and endImport.
    layer.coverAll();
    // The polygon comes first in the layer; its second island has no vertices.
    ASSERT_EQ(layer.addPolygon({0, 0, 10, 0, 10, 10, 0, 10}, {{2, 2, 3, 2, 3, 3}, {}}, 2), 0);
    ASSERT_EQ(layer.addLine({1, 1, 2, 2, 3, 3}, 2), 0);
    RecordingImporter importer;
    const Exported result = exportLayer(layer, importer);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.calls,
              (Calls{"startImport", "startLine", "point 1 1", "point 2 2", "point 3 3", "endLine", "startPoly",
                     "point 0 0", "point 10 0", "point 10 10", "point 0 10", "startPolyIsland", "point 2 2",
                     "point 3 2", "point 3 3", "endPolyIsland", "endPoly", "endImport"}));
    // One open and one close serve the whole export, although lines and polygons are read in
    // separate passes.
    EXPECT_EQ(layer.opens, 1);
    EXPECT_EQ(layer.lastMode, 0);
    EXPECT_EQ(layer.closes, 1);
}

TEST(TUVIKLayerExporter, SendsTheKindsInTheirOrderWhateverTheLayerOrder)
{
    TestLayer layer(identity(), TUVIKFLSchemaConfig::TYPE_SOUNDINGS);
    layer.coverAll();
    using P = TUVIKFileLayer::RawPosition;
    // The features are added in exactly the reverse of the order in which their kinds are sent.
    ASSERT_EQ(addPoint(layer, TUVIKFileLayer::POINT_SPOTHEIGHT, "h", 9, 9, 90, true), 0);
    // One sounding feature of two points: its point numbers 0 and 1.
    ASSERT_EQ(layer.addPointFeature(TUVIKFileLayer::POINT_SOUNDING, "s", {P{5, 6, 7, true}, P{8, 9, 10, false}}), 0);
    ASSERT_EQ(addPoint(layer, TUVIKFileLayer::POINT_SYMBOL, "y1", 1, 2, 0, false), 0);
    ASSERT_EQ(addPoint(layer, TUVIKFileLayer::POINT_SYMBOL, "y2", 3, 4, 0, false), 0);
    ASSERT_EQ(layer.addPolygon({0, 0, 1, 0, 1, 1}, {}, 2), 0);
    ASSERT_EQ(layer.addLine({4, 4}, 2), 0);
    const Exported result = exportLayer(layer);
    EXPECT_EQ(result.status, 0);
    // Each point of the two-point sounding gets its own start and end call. The second has its z
    // flag unset, so its stored 10 is left out and only "point 8 9" arrives.
    EXPECT_EQ(result.calls, (Calls{"startImport",   "startLine",       "point 4 4",    "endLine",       "startPoly",
                                   "point 0 0",     "point 1 0",       "point 1 1",    "endPoly",       "startSymbol",
                                   "point 1 2",     "endSymbol",       "startSymbol",  "point 3 4",     "endSymbol",
                                   "startSounding", "point 5 6 7",     "endSounding",  "startSounding", "point 8 9",
                                   "endSounding",   "startSpotHeight", "point 9 9 90", "endSpotHeight", "endImport"}));
}

TEST(TUVIKLayerExporter, ConvertsStoredVerticesWithTheScaler)
{
    struct Case {
        const char *name;
        TUVIKArray<long> coordinates;
        std::uint32_t dimensions;
        const char *expected;
    };
    // With the scaler below, x is 1000 + 250 * 0.01 = 1002.5, y is 2000 + 300 * 0.01 = 2003 and z
    // is 40 * 0.1 = 4. A vertex stored with two values is sent without a height, and the 7 in the
    // last case is dropped.
    const Case cases[] = {
        {"two values", {250, 300}, 2, "point 1002.5 2003"},
        {"three values", {250, 300, 40}, 3, "point 1002.5 2003 4"},
        {"negative", {-250, -300, -40}, 3, "point 997.5 1997 -4"},
        {"four values: the first three", {250, 300, 40, 7}, 4, "point 1002.5 2003 4"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestLayer layer(scaledSystem(1000, 2000, 0, 0.01, 0.01, 0.1), TUVIKFLSchemaConfig::TYPE_LINES);
        layer.coverAll();
        ASSERT_EQ(layer.addLine(c.coordinates, c.dimensions), 0);
        EXPECT_EQ(exportLayer(layer).calls, (Calls{"startImport", "startLine", c.expected, "endLine", "endImport"}));
    }
}

TEST(TUVIKLayerExporter, PointFeaturesFollowTheirFlagWordAndScaler)
{
    TestLayer layer(scaledSystem(0, 0, 0, 0.5, 0.5, 0.1), TUVIKFLSchemaConfig::TYPE_SYMBOLS);
    layer.coverAll();
    // The scaler halves x and y and takes a tenth of z, so this symbol arrives at 50, 100 with
    // height 0.5.
    ASSERT_EQ(addPoint(layer, TUVIKFileLayer::POINT_SYMBOL, "a", 100, 200, 5, true), 0);
    ASSERT_EQ(addPoint(layer, TUVIKFileLayer::POINT_SOUNDING, "b", 100, 200, 5, false), 0); // stored z ignored
    EXPECT_EQ(exportLayer(layer).calls, (Calls{"startImport", "startSymbol", "point 50 100 0.5", "endSymbol",
                                               "startSounding", "point 50 100", "endSounding", "endImport"}));
}

TEST(TUVIKLayerExporter, WithoutAUsableScalerLinesLoseTheirVerticesAndPointsEndTheExport)
{
    // Lines and polygons lose their vertices; a point feature ends the export
    // with a clear status, its position cannot be converted. A scaler in error
    // (here x resolution 0) counts as none: it would send unusable positions
    // (NaN or infinite ones from unusable values) as if converted.
    struct Case {
        const char *name;
        TUVIKCoordSystem coSys;
    };
    const Case cases[] = {
        {"scaler in error", scaledSystem(5, 6, 0, 0, 1, 1)},
        {"no scaler", TUVIKCoordSystem::makeLocal()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestLayer layer(c.coSys, TUVIKFLSchemaConfig::TYPE_SOUNDINGS);
        layer.coverAll();
        ASSERT_EQ(layer.addLine({1, 2, 3, 4}, 2), 0);
        ASSERT_EQ(layer.addPolygon({0, 0, 1, 0, 1, 1}, {{0, 0, 1, 1, 1, 0}}, 2), 0);
        const Exported shapesOnly = exportLayer(layer);
        EXPECT_EQ(shapesOnly.status, 0);
        // The start and end calls still arrive because the features do have stored vertices. A
        // line stored without any vertex is different: it produces no calls at all.
        const Calls shapeCalls{"startImport",     "startLine",     "endLine", "startPoly",
                               "startPolyIsland", "endPolyIsland", "endPoly"};
        Calls whole = shapeCalls;
        whole.push_back("endImport");
        EXPECT_EQ(shapesOnly.calls, whole);

        // The same layer is exported again with one sounding more. The calls for the shapes stay
        // the same, but the sounding stops the export before startSounding and endImport.
        ASSERT_EQ(addPoint(layer, TUVIKFileLayer::POINT_SOUNDING, "s", 10, 20, 0, false), 0);
        const Exported stopped = exportLayer(layer);
        EXPECT_EQ(stopped.status, ExportStatus::NO_SCALER);
        EXPECT_EQ(stopped.calls, shapeCalls);
        EXPECT_EQ(layer.closes, layer.opens);
    }
}

TEST(TUVIKLayerExporter, SkippedAndEmptyFeaturesProduceNoCalls)
{
    TestLayer layer(identity(), TUVIKFLSchemaConfig::TYPE_SOUNDINGS);
    layer.coverAll();
    ASSERT_EQ(layer.addLine({}, 2), 0);           // no vertices
    ASSERT_EQ(layer.addLine({1, 1, 2, 2}, 2), 0); // marked deleted below
    // The island has three vertices, but without an outer ring the whole polygon is left out,
    // island included.
    ASSERT_EQ(layer.addPolygon({}, {{1, 1, 2, 2, 3, 3}}, 2), 0);
    ASSERT_EQ(layer.addPolygon({1, 1, 2, 2, 3, 1}, {}, 2), 0);
    // Features are numbered from 1 in the order they were added, so 2 is the second line and 4 the
    // second polygon.
    ASSERT_EQ(layer.markSkipped(2), 0);
    ASSERT_EQ(layer.markSkipped(4), 0);
    ASSERT_EQ(addPoint(layer, TUVIKFileLayer::POINT_SOUNDING, "s", 3, 4, 5, true), 0);
    EXPECT_EQ(exportLayer(layer).calls,
              (Calls{"startImport", "startSounding", "point 3 4 5", "endSounding", "endImport"}));
}

TEST(TUVIKLayerExporter, CoverRulesOfBothEntries)
{
    TestLayer layer(identity(), TUVIKFLSchemaConfig::TYPE_SOUNDINGS);
    ASSERT_EQ(addPoint(layer, TUVIKFileLayer::POINT_SOUNDING, "s", 3, 4, 5, true), 0);
    TUVIKLayerExporter exporter(layer);

    // Without a cover the whole-layer entry exports nothing and ends normally.
    RecordingImporter whole;
    // With no failure on the way, the status of closing the source becomes the result of the
    // export.
    layer.closeStatus = 77;
    EXPECT_EQ(exporter.exportTo(whole), 77);
    EXPECT_EQ(whole.calls, (Calls{"startImport", "endImport"}));
    layer.closeStatus = 0;

    // The attribute entry refuses it, even with an empty name.
    for (const char *attribute : {"depth", ""}) {
        RecordingImporter importer;
        const int closesBefore = layer.closes;
        EXPECT_EQ(exporter.exportTo(importer, TUVIKUString(attribute)), ExportStatus::NO_COVER);
        EXPECT_EQ(importer.calls, (Calls{"startImport"}));
        // The cover is examined after the source has been opened, so a refused export has to close
        // it too.
        EXPECT_EQ(layer.closes, closesBefore + 1);
    }

    // With a cover an empty name exports the whole layer, as does a copy of the exporter.
    layer.coverAll();
    RecordingImporter byName, plain, copied;
    EXPECT_EQ(exporter.exportTo(byName, TUVIKUString("")), 0);
    EXPECT_EQ(exporter.exportTo(plain), 0);
    TUVIKLayerExporter copy(exporter);
    EXPECT_EQ(copy.exportTo(copied), 0);
    EXPECT_EQ(byName.calls, plain.calls);
    EXPECT_EQ(copied.calls, plain.calls);

    // An assigned exporter streams the layer of the one it was assigned from.
    TestLayer empty(identity(), TUVIKFLSchemaConfig::TYPE_SOUNDINGS);
    // This layer has neither a cover nor features and would yield only startImport and endImport.
    // The sounding in the recorded calls shows that the assignment replaced the layer.
    TUVIKLayerExporter assigned(empty);
    assigned = exporter;
    const TUVIKLayerExporter &same = assigned;
    assigned = same; // assignment to itself changes nothing
    RecordingImporter fromAssigned;
    EXPECT_EQ(assigned.exportTo(fromAssigned), 0);
    EXPECT_EQ(fromAssigned.calls, plain.calls);
    EXPECT_EQ(plain.calls, (Calls{"startImport", "startSounding", "point 3 4 5", "endSounding", "endImport"}));
}

TEST(TUVIKLayerExporter, TheFirstFailureEndsTheExportAndTheSourceIsClosedOnce)
{
    struct Case {
        const char *name;
        long startStatus;
        long openStatus;
        // Names the kind of read, which read of that kind fails, counted from 1, and the status it
        // reports. {"poly", 2, 43} lets the first polygon through and fails the second with 43.
        tqtest::FaultySource::Fault fault;
        // Counts the points of the whole export from 1, and 0 lets them all pass. The line has 2
        // points and each polygon 3, so 6 is the first vertex of the second polygon; three
        // soundings later, 12 is the spot height.
        unsigned int failAtPoint;
        Calls expected;
    };
    const Case cases[] = {
        {"startImport fails", 5, 0, {}, 0, {"startImport"}},
        {"the source does not open", 0, 41, {}, 0, {"startImport"}},
        {"a line cannot be read", 0, 0, {"line", 1, 42}, 0, {"startImport"}},
        {"a polygon cannot be read",
         0,
         0,
         {"poly", 2, 43},
         0,
         {"startImport", "startLine", "point 0 0", "point 1 1", "endLine", "startPoly", "point 0 0", "point 4 0",
          "point 4 4", "endPoly"}},
        {"the third sounding cannot be read",
         0,
         0,
         {"snd", 3, 44},
         0,
         {"startImport", "startLine",     "point 0 0", "point 1 1",   "endLine",       "startPoly", "point 0 0",
          "point 4 0",   "point 4 4",     "endPoly",   "startPoly",   "point 5 5",     "point 6 5", "point 6 6",
          "endPoly",     "startSounding", "point 1 1", "endSounding", "startSounding", "point 2 2", "endSounding"}},
        {"a point of the second polygon fails",
         0,
         0,
         {},
         6,
         {"startImport", "startLine", "point 0 0", "point 1 1", "endLine", "startPoly", "point 0 0", "point 4 0",
          "point 4 4", "endPoly", "startPoly", "point 5 5"}},
        {"the spot height's point fails",
         0,
         0,
         {},
         12,
         {"startImport",     "startLine", "point 0 0",   "point 1 1",     "endLine",   "startPoly",
          "point 0 0",       "point 4 0", "point 4 4",   "endPoly",       "startPoly", "point 5 5",
          "point 6 5",       "point 6 6", "endPoly",     "startSounding", "point 1 1", "endSounding",
          "startSounding",   "point 2 2", "endSounding", "startSounding", "point 3 3", "endSounding",
          "startSpotHeight", "point 9 9"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestLayer layer(identity(), TUVIKFLSchemaConfig::TYPE_SOUNDINGS);
        layer.coverAll();
        ASSERT_EQ(layer.addLine({0, 0, 1, 1}, 2), 0);
        ASSERT_EQ(layer.addPolygon({0, 0, 4, 0, 4, 4}, {}, 2), 0);
        ASSERT_EQ(layer.addPolygon({5, 5, 6, 5, 6, 6}, {}, 2), 0);
        for (std::int32_t i = 1; i <= 3; ++i)
            ASSERT_EQ(addPoint(layer, TUVIKFileLayer::POINT_SOUNDING, "s", i, i, 0, false), 0);
        ASSERT_EQ(addPoint(layer, TUVIKFileLayer::POINT_SPOTHEIGHT, "h", 9, 9, 0, false), 0);
        layer.openStatus = c.openStatus;
        layer.closeStatus = 99; // dropped on every failed path
        tqtest::FaultySource &faulty = layer.makeFaulty();
        faulty.fault = c.fault;
        RecordingImporter importer;
        importer.startStatus = c.startStatus;
        importer.failAtPoint = c.failAtPoint;
        importer.failingPointStatus = 45;
        TUVIKLayerExporter exporter(layer);
        const long status = exporter.exportTo(importer);
        // Each case sets up one failure, so the first status that is not 0 is the one to expect.
        // With none of them set it is the importer's 45, the status of a refused point.
        const long expectedStatus = c.startStatus    ? c.startStatus
                                    : c.openStatus   ? c.openStatus
                                    : c.fault.status ? c.fault.status
                                                     : 45;
        EXPECT_EQ(status, expectedStatus);
        EXPECT_EQ(importer.calls, c.expected);
        // If startImport fails, the source is not opened at all, and the next check then requires
        // that it is not closed either.
        EXPECT_EQ(layer.opens, c.startStatus ? 0 : 1);
        EXPECT_EQ(layer.closes, layer.opens);
        if (c.fault.op == "snd") {
            EXPECT_EQ(faulty.calls["sph"], 0); // no spot height is read after the failure
        }
    }
}

TEST(TUVIKLayerExporter, ARingThatCannotBeReadFurtherStopsThePolygon)
{
    struct Case {
        const char *name;
        std::uint32_t failAfter; // moves of the outer ring's cursor
        Calls expected;
    };
    // Outer ring of three vertices; the cursor moves three times (the last move ends the ring).
    const Case cases[] = {
        {"before a further vertex", 1, {"startImport", "startPoly", "point 0 0"}},
        {"at the end of the last ring", 3, {"startImport", "startPoly", "point 0 0", "point 4 0", "point 4 4"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestLayer layer(identity(), TUVIKFLSchemaConfig::TYPE_AREAS);
        layer.coverAll();
        ASSERT_EQ(layer.addPolygon({0, 0, 4, 0, 4, 4}, {}, 2), 0);
        const std::uint32_t failAfter = c.failAfter;
        // Every read builds a new ring, because a ring counts its own moves and would not fail at
        // the same place a second time.
        layer.makeFaulty().polyOverride = [failAfter](long) {
            return TUVIKType<IOPRawPoly>(new FailingRing({0, 0, 4, 0, 4, 4}, failAfter, 46));
        };
        const Exported result = exportLayer(layer);
        EXPECT_EQ(result.status, 46);
        EXPECT_EQ(result.calls, c.expected);
        EXPECT_EQ(layer.closes, 1);
    }
}

TEST(TUVIKLayerExporter, AFailedQueryIsNotExaminedAndTheCloseStatusIsReturned)
{
    TestLayer layer(identity(), TUVIKFLSchemaConfig::TYPE_LINES);
    layer.coverAll();
    ASSERT_EQ(layer.addLine({1, 1}, 2), 0);
    // The status of the query does not stop the whole-layer export: the line is still sent, and
    // the caller gets 48 from closing instead of 47.
    layer.queryStatus = 47;
    layer.closeStatus = 48;
    const Exported result = exportLayer(layer);
    EXPECT_EQ(result.status, 48);
    EXPECT_EQ(result.calls, (Calls{"startImport", "startLine", "point 1 1", "endLine", "endImport"}));
}

namespace {

// Hands out sounding records without a geometry record (key "k"), or no record at all.
class BrokenRecordSource : public tqtest::FaultySource {
public:
    TUVIKPP_3_12_0::FeatureStruct *SndGet(long, long, long &status) override
    {
        // The status reports success in both variants, so the exporter can notice the fault only
        // by looking at the pointer or the record.
        status = 0;
        if (noRecord)
            return nullptr;
        record = TUVIKPP_3_12_0::FeatureStruct{};
        record.setKey(key, std::strlen(key));
        record.setGeometry(nullptr);
        // The record belongs to this source and is overwritten by the next call, so the pointer is
        // good only until then.
        return &record;
    }
    bool noRecord = false;
    const char *key = "k";
    TUVIKPP_3_12_0::FeatureStruct record{};
};

} // namespace

TEST(TUVIKLayerExporter, APointRecordWithoutGeometryEndsTheExport)
{
    for (const bool noRecord : {false, true}) {
        SCOPED_TRACE(noRecord ? "no record" : "no geometry record");
        TestLayer layer(identity(), TUVIKFLSchemaConfig::TYPE_SOUNDINGS);
        layer.coverAll();
        // The stored sounding only makes the export ask for a record; what it then gets comes from
        // the broken source.
        ASSERT_EQ(addPoint(layer, TUVIKFileLayer::POINT_SOUNDING, "k", 1, 1, 0, false), 0);
        layer.makeFaulty<BrokenRecordSource>().noRecord = noRecord;
        // The empty name takes the path of the whole-layer export, the other that of the lookup.
        // The record has a key, so the lookup path reaches its geometry as well.
        for (const char *attribute : {"", "depth"}) {
            RecordingImporter importer;
            EXPECT_EQ(TUVIKLayerExporter(layer).exportTo(importer, TUVIKUString(attribute)),
                      ExportStatus::NO_POINT_GEOMETRY);
            EXPECT_EQ(importer.calls, (Calls{"startImport"}));
        }
    }
    // An unkeyed record is passed over by the attribute export before its geometry is read.
    TestLayer layer(identity(), TUVIKFLSchemaConfig::TYPE_SOUNDINGS);
    layer.coverAll();
    ASSERT_EQ(addPoint(layer, TUVIKFileLayer::POINT_SOUNDING, "", 1, 1, 0, false), 0);
    // An empty key marks the record as unkeyed. The same missing geometry now does no harm, and
    // the export ends normally with nothing sent.
    layer.makeFaulty<BrokenRecordSource>().key = "";
    RecordingImporter importer;
    EXPECT_EQ(TUVIKLayerExporter(layer).exportTo(importer, TUVIKUString("depth")), 0);
    EXPECT_EQ(importer.calls, (Calls{"startImport", "endImport"}));
}
