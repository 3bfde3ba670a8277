#pragma once

#include <tqtools3d/platform/TQPlatformExport.h>
#include <tqtools3d/platform/foundation/TUVIKArray.h>

#include <cstdint>

namespace TUVIKPP_3_12_0 {

/// The stored vertices of one line, walked with a cursor: firstPoint(), then
/// getPoint() and nextPoint() until nextPoint() is false.
///
/// The line owns a copy of its stored integers or reads them in place,
/// `dimensions` (2 to 4: x, y and optionally z and a measure) per vertex; the
/// vertex that getPoint() gives is valid until the cursor moves. The cursor
/// is inline: it is the innermost loop of every line reader.
class TQPLATFORM_EXPORT IOPRawLine {
public:
    static constexpr std::uint32_t MAX_DIMENSIONS = 4;

    IOPRawLine(const TUVIKArray<long> &coordinates, std::uint32_t dimensions);
    /// Over `numValues` stored integers that the caller keeps alive and
    /// unchanged while this object is read (no copy is made).
    IOPRawLine(const long *coordinates, std::uint32_t numValues, std::uint32_t dimensions);
    virtual ~IOPRawLine();
    IOPRawLine(const IOPRawLine &) = delete;
    IOPRawLine &operator=(const IOPRawLine &) = delete;

    /// Moves to the first vertex; false when there is none.
    bool firstPoint()
    {
        m_Index = 0;
        return load();
    }
    /// The current vertex: its `dimensions` stored integers.
    const TUVIKArray<long> &getPoint() const { return m_Current; }
    /// Moves to the next vertex; false after the last.
    bool nextPoint()
    {
        if (m_Index >= m_NumPoints)
            return false;
        ++m_Index;
        return load();
    }

    std::uint32_t getNumPoints() const { return m_NumPoints; }

private:
    bool load()
    {
        if (m_Index >= m_NumPoints)
            return false;
        const long *vertex = m_Vertices + static_cast<std::size_t>(m_Index) * m_Dimensions;
        long *current = m_Current.data();
        for (std::uint32_t axis = 0; axis < m_Dimensions; ++axis)
            current[axis] = vertex[axis];
        return true;
    }

    TUVIKArray<long> m_Current;
    TUVIKArray<long> m_Coordinates; ///< the owned copy, empty for a view
    const long *m_Vertices;
    std::uint32_t m_Dimensions;
    std::uint32_t m_NumPoints;
    std::uint32_t m_Index = 0;
};

} // namespace TUVIKPP_3_12_0
