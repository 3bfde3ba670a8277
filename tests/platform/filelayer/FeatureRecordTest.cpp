/*
 * Pins the byte layout of the feature record and its geometry records: values written through the
 * setters must lie at fixed offsets, and reading the key must stop at the end of its field.
 */
#include <tqtools3d/platform/filelayer/FeatureStruct.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace TUVIKPP_3_12_0;

TEST(FeatureStruct, FieldsSitAtTheirByteOffsets)
{
    FeatureStruct record{};
    ASSERT_TRUE(record.setKey("K'1", 3));
    record.setFlags(FeatureStruct::FLAG_HAS_Z | 0x1);
    SndGeometry geometry{};
    geometry.setPosition(-7, 8, 9);
    // The record keeps the address, not a copy, so the geometry must outlive its use through the
    // record.
    record.setGeometry(geometry.m_Bytes);

    EXPECT_EQ(std::string(reinterpret_cast<const char *>(record.m_Bytes + 26)), "K'1");
    std::uint32_t flags = 0;
    std::memcpy(&flags, record.m_Bytes + 104, 4);
    EXPECT_EQ(flags, 0x2001u);
    const unsigned char *pointer = nullptr;
    // Byte 116 is no multiple of 8, so the pointer is copied out with memcpy instead of being read
    // in place.
    std::memcpy(&pointer, record.m_Bytes + 116, sizeof pointer);
    EXPECT_EQ(pointer, geometry.m_Bytes);

    std::int32_t raw[3];
    std::memcpy(raw, geometry.m_Bytes + 8, sizeof raw);
    EXPECT_EQ(raw[0], -7);
    EXPECT_EQ(raw[1], 8);
    EXPECT_EQ(raw[2], 9);

    SymGeometry symbol{};
    symbol.setPosition(1, 2, 3);
    EXPECT_EQ(readInt32(symbol.m_Bytes, 16), 1);
    EXPECT_EQ(readInt32(symbol.m_Bytes, 24), 3);
    SphGeometry spot{};
    spot.setPosition(4, 5, 6);
    EXPECT_EQ(readInt32(spot.m_Bytes, 20), 4);
    EXPECT_EQ(readInt32(spot.m_Bytes, 28), 6);
}

TEST(FeatureStruct, KeyReadsStayInsideTheKeyField)
{
    FeatureStruct record{};
    // One byte stays free for the closing NUL. A key that is refused leaves the stored one as it
    // was.
    const std::string longest(FeatureStruct::KEY_CAPACITY - 1, 'k');
    EXPECT_TRUE(record.setKey(longest.data(), longest.size()));
    EXPECT_FALSE(record.setKey(std::string(FeatureStruct::KEY_CAPACITY, 'x').c_str(), FeatureStruct::KEY_CAPACITY));
    EXPECT_EQ(record.getKey(), longest);

    // A record without a NUL in its key field: the key ends with the field.
    std::memset(record.m_Bytes, 'z', sizeof record.m_Bytes);
    EXPECT_EQ(record.getKey().size(), FeatureStruct::KEY_CAPACITY);
}
