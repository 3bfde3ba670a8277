#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace TUVIKPP_3_12_0 {

/// Reads a 32-bit value stored at any byte offset, whatever its alignment.
inline std::uint32_t readUInt32(const unsigned char *bytes, std::size_t offset)
{
    std::uint32_t value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

inline std::int32_t readInt32(const unsigned char *bytes, std::size_t offset)
{
    std::int32_t value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

inline void writeInt32(unsigned char *bytes, std::size_t offset, std::int32_t value)
{
    std::memcpy(bytes + offset, &value, sizeof value);
}

/// Feature record of one point feature, as a feature source hands it out.
///
/// The record is a block of bytes with fixed places: the key as NUL-terminated
/// narrow text at byte 26, a 32-bit flag word at byte 104 and a pointer to the
/// kind's geometry record at byte 116. The places are not aligned for their
/// types, so every field is read and written through memcpy.
struct FeatureStruct {
    static constexpr std::size_t KEY_OFFSET = 26;
    static constexpr std::size_t FLAGS_OFFSET = 104;
    static constexpr std::size_t GEOMETRY_OFFSET = 116;
    /// Bytes of the key field, its terminating NUL included.
    static constexpr std::size_t KEY_CAPACITY = FLAGS_OFFSET - KEY_OFFSET;
    static constexpr std::size_t SIZE = GEOMETRY_OFFSET + sizeof(const void *);
    /// Flag bit: the position carries a third coordinate.
    static constexpr std::uint32_t FLAG_HAS_Z = 0x2000;

    unsigned char m_Bytes[SIZE];

    /// The key up to its NUL, or up to the end of the key field when the
    /// record holds no NUL there.
    std::string_view getKey() const
    {
        const char *key = reinterpret_cast<const char *>(m_Bytes + KEY_OFFSET);
        const void *nul = std::memchr(key, '\0', KEY_CAPACITY);
        return {key, nul ? static_cast<std::size_t>(static_cast<const char *>(nul) - key) : KEY_CAPACITY};
    }

    std::uint32_t getFlags() const { return readUInt32(m_Bytes, FLAGS_OFFSET); }

    const unsigned char *getGeometry() const
    {
        const unsigned char *geometry;
        std::memcpy(&geometry, m_Bytes + GEOMETRY_OFFSET, sizeof geometry);
        return geometry;
    }

    /// Writes the key; false (record unchanged) when it does not fit with its NUL.
    bool setKey(const char *key, std::size_t length)
    {
        if (length >= KEY_CAPACITY)
            return false;
        if (length != 0)
            std::memcpy(m_Bytes + KEY_OFFSET, key, length);
        m_Bytes[KEY_OFFSET + length] = 0;
        return true;
    }

    void setFlags(std::uint32_t flags) { std::memcpy(m_Bytes + FLAGS_OFFSET, &flags, sizeof flags); }

    void setGeometry(const unsigned char *geometry)
    {
        std::memcpy(m_Bytes + GEOMETRY_OFFSET, &geometry, sizeof geometry);
    }
};

static_assert(std::is_standard_layout_v<FeatureStruct> && std::is_trivially_copyable_v<FeatureStruct>);
static_assert(sizeof(FeatureStruct) == FeatureStruct::SIZE, "the record is exactly its bytes");
static_assert(FeatureStruct::KEY_OFFSET == 26 && FeatureStruct::FLAGS_OFFSET == 104 &&
              FeatureStruct::GEOMETRY_OFFSET == 116);
static_assert(FeatureStruct::FLAGS_OFFSET + sizeof(std::uint32_t) <= FeatureStruct::GEOMETRY_OFFSET);

/// Geometry record of one point: raw x, y and z as signed 32-bit integers at
/// XOffset, XOffset + 4 and XOffset + 8, unaligned, behind other bytes of the kind.
template <std::size_t XOffset> struct TUVIKPointGeometry {
    static constexpr std::size_t X_OFFSET = XOffset;
    static constexpr std::size_t Y_OFFSET = XOffset + 4;
    static constexpr std::size_t Z_OFFSET = XOffset + 8;
    static constexpr std::size_t SIZE = XOffset + 12;

    unsigned char m_Bytes[SIZE];

    std::int32_t getX() const { return readInt32(m_Bytes, X_OFFSET); }
    std::int32_t getY() const { return readInt32(m_Bytes, Y_OFFSET); }
    std::int32_t getZ() const { return readInt32(m_Bytes, Z_OFFSET); }

    void setPosition(std::int32_t x, std::int32_t y, std::int32_t z)
    {
        writeInt32(m_Bytes, X_OFFSET, x);
        writeInt32(m_Bytes, Y_OFFSET, y);
        writeInt32(m_Bytes, Z_OFFSET, z);
    }
};

/// Geometry record of a symbol: raw x, y, z at bytes 16, 20, 24.
using SymGeometry = TUVIKPointGeometry<16>;
/// Geometry record of a sounding: raw x, y, z at bytes 8, 12, 16.
using SndGeometry = TUVIKPointGeometry<8>;
/// Geometry record of a spot height: raw x, y, z at bytes 20, 24, 28.
using SphGeometry = TUVIKPointGeometry<20>;

static_assert(sizeof(SymGeometry) == 28 && SymGeometry::X_OFFSET == 16 && SymGeometry::Z_OFFSET == 24);
static_assert(sizeof(SndGeometry) == 20 && SndGeometry::X_OFFSET == 8 && SndGeometry::Z_OFFSET == 16);
static_assert(sizeof(SphGeometry) == 32 && SphGeometry::X_OFFSET == 20 && SphGeometry::Z_OFFSET == 28);

} // namespace TUVIKPP_3_12_0
