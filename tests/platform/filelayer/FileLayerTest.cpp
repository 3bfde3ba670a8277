/*
 * Fills small layers in memory and checks two ways of getting features back: a query by cover,
 * which sorts hits into lists by kind, and an opened source, which reads features by number.
 * Features are numbered from 1 in the order they are added, points within a feature from 0. The
 * query compares positions after the layer's scaler, while the source returns the stored raw
 * values. A source has to be opened for reading first and closed once per opening. The last test
 * covers the tag list of a record.
 */
#include <tqtools3d/platform/coord/TUVIKScaler.h>
#include <tqtools3d/platform/filelayer/TUVIKFileLayer.h>
#include <tqtools3d/platform/filelayer/TUVIKFileLayerStatus.h>
#include <tqtools3d/platform/filelayer/TUVIKTaggedObject.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TUVIKPP_3_12_0;
namespace Status = TUVIKFileLayerStatus;

namespace {

struct Lists {
    TUVIKFileLayer::BoxNodes areas, lines, otherBoxes;
    TUVIKFileLayer::PointNodes symbols, soundings, spots;
    TUVIKFileLayer::IndexNodes index[6];

    long query(const TUVIKFileLayer &layer, double minX, double minY, double maxX, double maxY)
    {
        return layer.query(TUVIKCover(TUVIKnBox<double, 2>(minX, minY, maxX, maxY)), areas, lines, otherBoxes, symbols,
                           soundings, spots, index[0], index[1], index[2], index[3], index[4], index[5]);
    }
};

// Gives one number per node, not per feature, so a feature with two points in the cover appears
// twice.
template <typename Node> std::vector<long> numbers(const TUVIKSList<const Node *> &nodes)
{
    std::vector<long> result;
    for (const Node *node : nodes)
        result.push_back(node->getFeatureNumber());
    return result;
}

std::vector<std::vector<long>> walk(IOPRawPoly &ring)
{
    std::vector<std::vector<long>> vertices;
    long status = 0;
    // An empty ring has no first point, so the loop is skipped and the result stays empty.
    if (ring.firstPoint())
        do
            vertices.emplace_back(ring.getPoint().begin(), ring.getPoint().end());
        while (ring.nextPoint(status));
    EXPECT_EQ(status, 0);
    return vertices;
}

TUVIKCoordSystem scaled(double resolution)
{
    TUVIKCoordSystem coSys = TUVIKCoordSystem::makeLocal();
    // x becomes 100 + raw * resolution: with 0.5, raw 10 is 105 and raw 200 is 200.
    coSys.setScaler(TUVIKScaler(100, 0, 0, resolution, resolution, 1));
    return coSys;
}

} // namespace

TEST(TUVIKFileLayer, QueryListsTheFeaturesInsideTheCoverByKind)
{
    TUVIKFileLayer layer(scaled(0.5), TUVIKFLSchemaConfig::TYPE_SOUNDINGS);
    ASSERT_EQ(layer.addLine({0, 0, 10, 10}, 2), 0);            // 1: x 100..105
    ASSERT_EQ(layer.addPolygon({0, 0, 4, 0, 4, 4}, {}, 2), 0); // 2: x 100..102
    ASSERT_EQ(layer.addLine({100, 0, 110, 0}, 2), 0);          // 3: x 150..155, outside
    ASSERT_EQ(layer.addLine({}, 2), 0);                        // 4: no vertices, always listed
    using P = TUVIKFileLayer::RawPosition;
    ASSERT_EQ(layer.addPointFeature(TUVIKFileLayer::POINT_SOUNDING, "s",
                                    {P{0, 0, 0, false}, P{200, 0, 0, false}, P{6, 6, 0, true}}),
              0); // 5: points 0 and 2 inside
    ASSERT_EQ(layer.addPointFeature(TUVIKFileLayer::POINT_SYMBOL, "y", {P{1, 1, 0, false}}), 0);     // 6
    ASSERT_EQ(layer.addPointFeature(TUVIKFileLayer::POINT_SPOTHEIGHT, "h", {P{2, 2, 0, false}}), 0); // 7
    EXPECT_EQ(layer.getNumFeatures(), 7);

    Lists lists;
    // Point 0 of the sounding lands on the cover's corner (100, 0) and still counts as inside. Raw
    // x 6 becomes 103 and is inside too; raw x 200 becomes 200 and falls out.
    EXPECT_EQ(lists.query(layer, 100, 0, 110, 10), 0);
    EXPECT_EQ(numbers(lists.lines), (std::vector<long>{1, 4}));
    EXPECT_EQ(numbers(lists.areas), (std::vector<long>{2}));
    EXPECT_EQ(numbers(lists.soundings), (std::vector<long>{5, 5}));
    EXPECT_EQ(lists.soundings.first()->getPointNumber(), 0);
    EXPECT_EQ(numbers(lists.symbols), (std::vector<long>{6}));
    EXPECT_EQ(numbers(lists.spots), (std::vector<long>{7}));
    EXPECT_TRUE(lists.otherBoxes.isEmpty());
}

TEST(TUVIKFileLayer, SourceOpensForReadingAndReadsItsFeatures)
{
    TUVIKFileLayer layer(scaled(1), TUVIKFLSchemaConfig::TYPE_AREAS);
    ASSERT_EQ(layer.addLine({1, 2, 3, 4, 5, 6}, 3), 0);
    ASSERT_EQ(layer.addPolygon({0, 0, 4, 0, 4, 4}, {{1, 1, 2, 1, 2, 2}, {}}, 2), 0);
    ASSERT_EQ(layer.addPointFeature(TUVIKFileLayer::POINT_SOUNDING, "key", {{7, 8, 9, true}}), 0);
    // Three numbers do not make whole vertices of two, and neither does the island of one number
    // below.
    EXPECT_EQ(layer.addLine({1, 2, 3}, 2), Status::BAD_GEOMETRY);
    EXPECT_EQ(layer.addPolygon({1, 2}, {{1}}, 2), Status::BAD_GEOMETRY);
    EXPECT_EQ(layer.addPointFeature(TUVIKFileLayer::POINT_SOUNDING, "k", {}), Status::BAD_GEOMETRY);
    EXPECT_EQ(layer.addPointFeature(TUVIKFileLayer::POINT_SOUNDING, std::string(78, 'k').c_str(), {{0, 0, 0, false}}),
              Status::KEY_TOO_LONG);
    // Feature 3 exists but is a point feature, which cannot be marked skipped.
    EXPECT_EQ(layer.markSkipped(3), Status::NO_SUCH_FEATURE);

    long status = 0;
    // A reference comes back even when the mode is refused, so the status decides whether it may
    // be used.
    ioprocclass &refused = layer.getAndOpenSource(status, TUVIK::OPEN_WRITE);
    EXPECT_EQ(status, Status::SOURCE_BAD_MODE);
    bool skip = false;
    EXPECT_TRUE(refused.getLinePoints(1, true, false, nullptr, nullptr, nullptr, skip, status).isEmpty());
    EXPECT_EQ(status, Status::SOURCE_NOT_OPEN);
    EXPECT_EQ(layer.closeSource(refused), Status::SOURCE_NOT_OPEN);

    ioprocclass &source = layer.getAndOpenSource(status, TUVIK::OPEN_READ);
    ASSERT_EQ(status, 0);
    // Openings may overlap; closing this one must leave the first usable, as the reads below need
    // it.
    ioprocclass &nested = layer.getAndOpenSource(status, TUVIK::OPEN_READ); // a second reader
    EXPECT_EQ(status, 0);
    EXPECT_EQ(layer.closeSource(nested), 0);

    TUVIKType<IOPRawLine> line = source.getLinePoints(1, true, false, nullptr, nullptr, nullptr, skip, status);
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(line->firstPoint());
    EXPECT_EQ(line->getPoint().size(), 3u);
    EXPECT_TRUE(line->nextPoint());
    EXPECT_EQ(line->getPoint()[2], 6);
    EXPECT_FALSE(line->nextPoint());
    // Asking again past the end stays false and does not start over.
    EXPECT_FALSE(line->nextPoint());
    // With false as the second argument, the third value of each vertex is left out.
    TUVIKType<IOPRawLine> planar = source.getLinePoints(1, false, false, nullptr, nullptr, nullptr, skip, status);
    ASSERT_TRUE(planar->firstPoint());
    EXPECT_EQ(planar->getPoint().size(), 2u);

    TUVIKType<IOPRawPoly> polygon = source.getPolyPoints(2, true, false, nullptr, nullptr, nullptr, skip, status);
    ASSERT_EQ(status, 0);
    // The layer's scaler would move x by 100, yet the ring starts at (0, 0): these are raw values.
    EXPECT_EQ(walk(*polygon), (std::vector<std::vector<long>>{{0, 0}, {4, 0}, {4, 4}}));
    ASSERT_EQ(polygon->getNumIslands(), 2u);
    EXPECT_EQ(walk(*polygon->getIslands().first()), (std::vector<std::vector<long>>{{1, 1}, {2, 1}, {2, 2}}));
    // The empty island still counts as one of the two, so check firstPoint before reading a
    // vertex.
    EXPECT_FALSE(polygon->getIslands().last()->firstPoint());

    // Reads of the wrong kind or of missing features and points fail.
    EXPECT_TRUE(source.getPolyPoints(1, true, false, nullptr, nullptr, nullptr, skip, status).isEmpty());
    EXPECT_EQ(status, Status::NO_SUCH_FEATURE);
    // Feature 3 is a sounding, so it is not found as a symbol. Its single point has number 0, so
    // point 1 gives NO_SUCH_POINT instead.
    EXPECT_EQ(source.SymGet(3, 0, status), nullptr);
    EXPECT_EQ(status, Status::NO_SUCH_FEATURE);
    EXPECT_EQ(source.SndGet(3, 1, status), nullptr);
    EXPECT_EQ(status, Status::NO_SUCH_POINT);
    EXPECT_EQ(source.SndGet(0, 0, status), nullptr);
    EXPECT_EQ(status, Status::NO_SUCH_FEATURE);

    const FeatureStruct *record = source.SndGet(3, 0, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(record->getKey(), "key");
    EXPECT_EQ(record->getFlags(), FeatureStruct::FLAG_HAS_Z);
    EXPECT_EQ(readInt32(record->getGeometry(), SndGeometry::Y_OFFSET), 8);

    // Marking also affects a source that is already open. A skipped feature is no error: the
    // result is empty with status 0, so look at skip before using the line.
    ASSERT_EQ(layer.markSkipped(1), 0);
    EXPECT_TRUE(source.getLinePoints(1, true, false, nullptr, nullptr, nullptr, skip, status).isEmpty());
    EXPECT_TRUE(skip);
    EXPECT_EQ(status, 0);

    EXPECT_EQ(layer.closeSource(source), 0);
    EXPECT_EQ(layer.closeSource(source), Status::SOURCE_NOT_OPEN);
}

TEST(TUVIKTaggedObject, FirstOccurrenceIsFoundAndRemoved)
{
    TUVIKSpatialAgentFileRecord record;
    ASSERT_EQ(record.addTag("A", "1"), 0);
    ASSERT_EQ(record.addTag("B", "x"), 0);
    ASSERT_EQ(record.addTag("A", "2"), 0);
    EXPECT_STREQ(record.getTag("A"), "1");
    EXPECT_EQ(record.getTag("a"), nullptr);
    EXPECT_EQ(record.getTag(nullptr), nullptr);
    TUVIKSpatialAgentFileRecord copy(record);
    // Only the first A goes, which brings "2" into view, and the original record keeps both.
    EXPECT_EQ(copy.removeTag("A"), 0);
    EXPECT_STREQ(copy.getTag("A"), "2");
    EXPECT_STREQ(record.getTag("A"), "1");
    EXPECT_EQ(copy.removeTag("A"), 0);
    EXPECT_EQ(copy.removeTag("A"), Status::NO_SUCH_TAG);
    copy.setReadOnly(true);
    // B is still present, so the refusal comes from the read-only state and not from a missing
    // tag.
    EXPECT_EQ(copy.removeTag("B"), Status::TAGS_READ_ONLY);
    EXPECT_EQ(copy.addTag("C", "y"), Status::TAGS_READ_ONLY);
}
