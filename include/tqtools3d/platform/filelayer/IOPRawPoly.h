#pragma once

#include <tqtools3d/platform/TQPlatformExport.h>
#include <tqtools3d/platform/foundation/TUVIKArray.h>
#include <tqtools3d/platform/foundation/TUVIKDList.h>
#include <tqtools3d/platform/foundation/TUVIKType.h>

#include <cstdint>

namespace TUVIKPP_3_12_0 {

/// The stored vertices of one polygon ring, walked like a raw line, and for
/// an outer ring its islands (inner rings), each an IOPRawPoly of its own.
///
/// The ring owns a copy of its stored integers or reads them in place
/// (`dimensions`, 2 to 4, per vertex) and owns its islands. nextPoint()
/// reports a status as well; a ring held in memory always reports 0.
class TQPLATFORM_EXPORT IOPRawPoly {
public:
    IOPRawPoly(const TUVIKArray<long> &coordinates, std::uint32_t dimensions);
    /// Over `numValues` stored integers that the caller keeps alive and
    /// unchanged while this object is read (no copy is made).
    IOPRawPoly(const long *coordinates, std::uint32_t numValues, std::uint32_t dimensions);
    virtual ~IOPRawPoly();
    IOPRawPoly(const IOPRawPoly &) = delete;
    IOPRawPoly &operator=(const IOPRawPoly &) = delete;

    /// Moves to the first vertex; false when there is none.
    virtual bool firstPoint();
    /// The current vertex: its `dimensions` stored integers.
    const TUVIKArray<long> &getPoint() const { return m_Current; }
    /// Moves to the next vertex; false after the last. `status` is set non-zero
    /// when the ring cannot be read further.
    virtual bool nextPoint(long &status);

    std::uint32_t getNumPoints() const { return m_NumPoints; }
    unsigned long getNumIslands() const { return m_Islands.size(); }
    /// Islands in list order. A reader that owns this polygon may take an
    /// island out of its entry, leaving the entry empty.
    const TUVIKDList<TUVIKType<IOPRawPoly>> &getIslands() const { return m_Islands; }
    /// Adds an island at the end of the list; the polygon takes it over.
    void addIsland(TUVIKType<IOPRawPoly> island);

protected:
    /// The vertex getPoint() gives; a reader of other storage fills it as its cursor moves.
    TUVIKArray<long> m_Current;

private:
    TUVIKArray<long> m_Coordinates; ///< the owned copy, empty for a view
    const long *m_Vertices;
    std::uint32_t m_Dimensions;
    std::uint32_t m_NumPoints;
    std::uint32_t m_Index = 0;
    TUVIKDList<TUVIKType<IOPRawPoly>> m_Islands;
};

} // namespace TUVIKPP_3_12_0
