#pragma once

#include "PlanarBox.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace TQTIN_3_12_0 {

/// A uniform grid of square cells over a box, for finding points near a place.
///
/// Points are linked into the cell holding them (points outside the box go to
/// the nearest border cell), so inserting and unlinking cost little. The
/// number of cells is bounded by `maxCells`: the cells grow when the box would
/// need more. The grid holds point numbers only; the caller keeps positions.
class SpatialGrid {
public:
    static constexpr std::uint32_t NONE = 0xffffffffu;

    /// A grid over `box` with cells at least `cell` wide.
    void reset(const PlanarBox &box, double cell, std::size_t maxCells);

    void insert(std::uint32_t point, double x, double y);
    /// Unlinks `point`, which was inserted at (x, y).
    void erase(std::uint32_t point, double x, double y);

    /// Calls `visit(point)` for every point in the cells that meet `box`.
    template <typename Visit> void forEachIn(const PlanarBox &box, Visit visit) const
    {
        const std::size_t x0 = column(box.minX), x1 = column(box.maxX);
        const std::size_t y0 = row(box.minY), y1 = row(box.maxY);
        for (std::size_t j = y0; j <= y1; ++j)
            for (std::size_t i = x0; i <= x1; ++i)
                for (std::uint32_t p = m_Heads[j * m_Columns + i]; p != NONE; p = m_Next[p])
                    visit(p);
    }

    /// Cells in the order a walk through the grid takes, row after row and
    /// each row the other way from the last, so that neighbours in the order
    /// lie close together; `order` gets the points cell by cell.
    void walkOrder(std::vector<std::uint32_t> &order) const;

private:
    std::size_t column(double x) const { return clampedCell(x, m_Box.minX, m_Columns); }
    std::size_t row(double y) const { return clampedCell(y, m_Box.minY, m_Rows); }
    std::size_t clampedCell(double v, double origin, std::size_t count) const;
    std::size_t cellOf(double x, double y) const { return row(y) * m_Columns + column(x); }

    PlanarBox m_Box;
    double m_Cell = 1.0;
    std::size_t m_Columns = 1;
    std::size_t m_Rows = 1;
    std::vector<std::uint32_t> m_Heads; ///< first point of each cell
    std::vector<std::uint32_t> m_Next;  ///< next point of the same cell, by point
};

} // namespace TQTIN_3_12_0
