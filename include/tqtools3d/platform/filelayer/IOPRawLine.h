#pragma once

#include <tqtools3d/platform/TQPlatformExport.h>
#include <tqtools3d/platform/foundation/TUVIKArray.h>

#include <cstdint>

namespace TUVIKPP_3_12_0 {

/// The stored vertices of one line, walked with a cursor: firstPoint(), then
/// getPoint() and nextPoint() until nextPoint() is false.
///
/// The line owns a copy of its stored integers (or reads them in place), `dimensions` (2 or 3) per
/// vertex; the vertex that getPoint() gives is valid until the cursor moves.
class TQPLATFORM_EXPORT IOPRawLine {
public:
    IOPRawLine(const TUVIKArray<long> &coordinates, std::uint32_t dimensions);
    /// Over `numValues` stored integers that the caller keeps alive and
    /// unchanged while this object is read (no copy is made).
    IOPRawLine(const long *coordinates, std::uint32_t numValues, std::uint32_t dimensions);
    virtual ~IOPRawLine();
    IOPRawLine(const IOPRawLine &) = delete;
    IOPRawLine &operator=(const IOPRawLine &) = delete;

    /// Moves to the first vertex; false when there is none.
    virtual bool firstPoint();
    /// The current vertex: 2 or 3 stored integers.
    const TUVIKArray<long> &getPoint() const { return m_Current; }
    /// Moves to the next vertex; false after the last.
    virtual bool nextPoint();

    std::uint32_t getNumPoints() const { return m_NumPoints; }

protected:
    /// The vertex getPoint() gives; a reader of other storage fills it as its cursor moves.
    TUVIKArray<long> m_Current;

private:
    TUVIKArray<long> m_Coordinates; ///< the owned copy, empty for a view
    const long *m_Vertices;
    std::uint32_t m_Dimensions;
    std::uint32_t m_NumPoints;
    std::uint32_t m_Index = 0;
};

} // namespace TUVIKPP_3_12_0
