#pragma once

#include "PlanarBox.h"

#include <algorithm>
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

    /// Calls `visit(point)` for the points of every cell that meets `box`, in
    /// the cell's order, going on to the next cell once `visit` returns false.
    template <typename Visit> void forEachLeadingIn(const PlanarBox &box, Visit visit) const
    {
        const std::size_t x0 = column(box.minX), x1 = column(box.maxX);
        const std::size_t y0 = row(box.minY), y1 = row(box.maxY);
        for (std::size_t j = y0; j <= y1; ++j)
            for (std::size_t i = x0; i <= x1; ++i)
                for (std::uint32_t p = m_Heads[j * m_Columns + i]; p != NONE && visit(p); p = m_Next[p])
                    continue;
    }

    /// Orders the points of every cell by `less`.
    template <typename Less> void orderCells(Less less)
    {
        std::vector<std::uint32_t> cell;
        for (std::uint32_t &head : m_Heads) {
            cell.clear();
            for (std::uint32_t p = head; p != NONE; p = m_Next[p])
                cell.push_back(p);
            std::sort(cell.begin(), cell.end(), less);
            std::uint32_t next = NONE;
            for (auto p = cell.rbegin(); p != cell.rend(); ++p) {
                m_Next[*p] = next;
                next = *p;
            }
            head = next;
        }
    }

    /// Calls `visit(point)` for the points in the cells within `half` of
    /// (x, y), the cell of (x, y) first and then ring after ring around it,
    /// until `visit` returns false.
    template <typename Visit> void forEachNear(double x, double y, double half, Visit visit) const
    {
        const auto i0 = static_cast<long>(column(x)), j0 = static_cast<long>(row(y));
        const auto x0 = static_cast<long>(column(x - half)), x1 = static_cast<long>(column(x + half));
        const auto y0 = static_cast<long>(row(y - half)), y1 = static_cast<long>(row(y + half));
        const long rings = std::max({i0 - x0, x1 - i0, j0 - y0, y1 - j0});
        const auto cell = [&](long i, long j) {
            if (i < x0 || i > x1 || j < y0 || j > y1)
                return true;
            for (std::uint32_t p = m_Heads[static_cast<std::size_t>(j) * m_Columns + static_cast<std::size_t>(i)];
                 p != NONE; p = m_Next[p])
                if (!visit(p))
                    return false;
            return true;
        };
        if (!cell(i0, j0))
            return;
        for (long ring = 1; ring <= rings; ++ring) {
            // The rows below and above the cell, then the columns left and right between them.
            for (long i = i0 - ring; i <= i0 + ring; ++i)
                if (!cell(i, j0 - ring) || !cell(i, j0 + ring))
                    return;
            for (long j = j0 - ring + 1; j <= j0 + ring - 1; ++j)
                if (!cell(i0 - ring, j) || !cell(i0 + ring, j))
                    return;
        }
    }

    /// A point in the cell of (x, y), or NONE when it has none.
    std::uint32_t anyInCellOf(double x, double y) const { return m_Heads[cellOf(x, y)]; }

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
