#pragma once

#include <tqtools3d/partition/TUVIKSoundingSource.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tqbench {

/// A synthetic multibeam-like survey held in memory, and the sounding source over it.
///
/// Parallel survey lines, 8 m apart with soundings every metre along them,
/// wander slightly over a smooth seabed (a gentle slope, broad undulation and
/// a dozen shoals) with measurement noise. A survey given a side stretches
/// that layout, seabed and all, over a square of that side: fewer soundings
/// a square kilometre, as a survey compiled for a smaller scale of chart
/// holds over the tens of kilometres of its sheet. Coordinates are metres in a local
/// projected system whose origin lies at (400 000, 6 000 000); depths are
/// positive down. Identifiers spread over all 64 bits. The same count and seed
/// always give the same survey.
///
/// Soundings are kept sorted by the cells of a uniform grid (about 32 a cell),
/// so a count touches whole cells through their offsets and scans only the
/// cells on the box's border; getSoundings reads the covered cells only. A
/// sounding on a box edge counts as inside.
class SyntheticSurveySource : public TQTIN_3_12_0::TUVIKSoundingSource {
public:
    /// `count` soundings in the dense layout, or stretched over a square of
    /// `side` metres when `side` is positive.
    explicit SyntheticSurveySource(std::size_t count, double side = 0.0, std::uint64_t seed = 0x5eab3d5u);

    unsigned long getNumSoundings(const TUVIKPP_3_12_0::TUVIKnBox<double, 2> &box, long &status) const override;
    long getSoundings(unsigned long &group, const TUVIKPP_3_12_0::TUVIKnBox<double, 2> &box,
                      TQTIN_3_12_0::TUVIKSuppressedSoundings::SoundingSet &set) const override;
    void getExtent(TUVIKPP_3_12_0::TUVIKnBox<double, 2> &extent) const override;

    std::size_t size() const { return m_Points.size(); }
    /// Sounding `i` in storage order, for brute-force checks.
    SoundingStruct sounding(std::size_t i) const;
    /// Number of getNumSoundings calls answered so far.
    std::size_t numCountCalls() const { return m_CountCalls; }

private:
    struct Point {
        float dx;            ///< metres east of the origin
        float dy;            ///< metres north of the origin
        float z;             ///< depth, metres
        std::uint32_t index; ///< position in generation order; the identifier derives from it
    };
    // The range of cells a box touches, and where it lies against them.
    struct CellRange;

    double x(const Point &p) const { return m_OriginX + static_cast<double>(p.dx); }
    double y(const Point &p) const { return m_OriginY + static_cast<double>(p.dy); }
    bool cellRange(const TUVIKPP_3_12_0::TUVIKnBox<double, 2> &box, CellRange &range) const;
    void buildIndex(std::vector<Point> &generated);

    double m_OriginX;
    double m_OriginY;
    std::uint64_t m_Seed;
    std::vector<Point> m_Points;            ///< sorted by cell, row by row
    std::vector<std::uint32_t> m_CellStart; ///< first point of every cell, and one past the last
    double m_GridX;                         ///< world x of the grid's lower-left corner
    double m_GridY;
    double m_InvCellSize;
    std::uint32_t m_CellsX;
    std::uint32_t m_CellsY;
    TUVIKPP_3_12_0::TUVIKnBox<double, 2> m_Extent;
    mutable std::size_t m_CountCalls;
};

} // namespace tqbench
