/*
 * Checks how getTagList gathers the values of a repeated tag from a file header or a file record.
 * The helpers build an object from a list of name and value pairs and turn the resulting array
 * into plain strings for comparison. The tests share one sample, and cover the order of the
 * values, names that do not occur, and an object that refuses changes.
 */
#include <tqtools3d/layerexport/TUVIKTagList.h>
#include <tqtools3d/platform/filelayer/TUVIKFileLayerStatus.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using TUVIKPP_3_12_0::TUVIKArray;
using TUVIKPP_3_12_0::TUVIKSpatialAgentFileHeader;
using TUVIKPP_3_12_0::TUVIKSpatialAgentFileRecord;
using TUVIKPP_3_12_0::TUVIKTaggedObject;
using TUVIKPP_3_12_0::TUVIKType;
using TUVIKPP_3_12_0::TUVIKUString;
using Values = TUVIKArray<TUVIKType<TUVIKUString>>;
using Texts = std::vector<std::string>;

namespace {

template <typename Tagged> Tagged tagged(const std::vector<std::pair<const char *, const char *>> &tags)
{
    // EXPECT rather than ASSERT is used below, because a fatal assertion can't stand in a function
    // that returns a value.
    Tagged object;
    for (const auto &tag : tags)
        EXPECT_EQ(object.addTag(tag.first, tag.second), 0);
    return object;
}

Texts texts(const Values &values)
{
    Texts result;
    for (const TUVIKType<TUVIKUString> &value : values)
        result.emplace_back(value->c_str());
    return result;
}

// SRC occurs three times, with other tags in between, so both the order and the skipping of
// foreign tags show. The lower case src must not be collected.
const std::vector<std::pair<const char *, const char *>> SAMPLE = {{"SRC", "one"},
                                                                   {"NAME", "harbour"},
                                                                   {"SRC", "two"},
                                                                   {"src", "lower case is another tag"},
                                                                   {"SRC", "three, with commas and  spaces"}};

} // namespace

TEST(TagList, CollectsEveryOccurrenceInOrderAndLeavesTheObjectAlone)
{
    const auto header = tagged<TUVIKSpatialAgentFileHeader>(SAMPLE);
    const auto record = tagged<TUVIKSpatialAgentFileRecord>(SAMPLE);
    Values fromHeader, fromRecord;
    EXPECT_EQ(getTagList("SRC", header, fromHeader), 0);
    EXPECT_EQ(getTagList("SRC", record, fromRecord), 0);
    const Texts expected = {"one", "two", "three, with commas and  spaces"};
    EXPECT_EQ(texts(fromHeader), expected);
    EXPECT_EQ(texts(fromRecord), expected);
    // The object still has its five tags, and its first SRC is still there.
    EXPECT_EQ(header.getNumTags(), SAMPLE.size());
    EXPECT_STREQ(record.getTag("SRC"), "one");
}

TEST(TagList, AMissingTagGivesAnEmptyList)
{
    const auto record = tagged<TUVIKSpatialAgentFileRecord>(SAMPLE);
    Values values;
    // Fills the list with three values first, so that an empty list afterwards proves that old
    // content was dropped.
    ASSERT_EQ(getTagList("SRC", record, values), 0);
    ASSERT_EQ(values.size(), 3u);
    for (const char *name : {"NONE", "Src", ""}) {
        EXPECT_EQ(getTagList(name, record, values), 0);
        EXPECT_EQ(values.size(), 0u) << name;
    }
    // A null name counts as a missing tag and is not an error.
    EXPECT_EQ(getTagList(nullptr, record, values), 0);
    EXPECT_EQ(values.size(), 0u);
}

TEST(TagList, AFailedRemovalEmptiesTheListAndReturnsItsStatus)
{
    auto header = tagged<TUVIKSpatialAgentFileHeader>(SAMPLE);
    header.setReadOnly(true); // the working copy refuses removals too
    Values values;
    // Two elements are put in beforehand, so the size of 0 must come from the failing call.
    values.setSize(2);
    EXPECT_EQ(getTagList("SRC", header, values), TUVIKPP_3_12_0::TUVIKFileLayerStatus::TAGS_READ_ONLY);
    EXPECT_EQ(values.size(), 0u);
    EXPECT_EQ(header.getNumTags(), SAMPLE.size());
}
