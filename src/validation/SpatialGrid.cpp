/*
 * Keeps each cell's points as a linked list: m_Heads names a cell's first point and m_Next the one
 * after it, so a point can be in one cell at a time. reset comes first, since it sizes the cells
 * and empties every list; erase then finds a point's list again from the position given to insert.
 */
#include "SpatialGrid.h"

#include <algorithm>
#include <cmath>

namespace TQTIN_3_12_0 {

void SpatialGrid::reset(const PlanarBox &box, double cell, std::size_t maxCells)
{
    m_Box = box.isEmpty() ? PlanarBox{0.0, 0.0, 0.0, 0.0} : box;
    const double width = m_Box.maxX - m_Box.minX, height = m_Box.maxY - m_Box.minY;
    const double longer = std::max(width, height);
    m_Cell = cell > 0.0 && std::isfinite(cell) ? cell : std::max(longer, 1.0);
    maxCells = std::max<std::size_t>(maxCells, 1);
    // Cells are widened until the grid fits in maxCells.
    while ((width / m_Cell + 1.0) * (height / m_Cell + 1.0) > static_cast<double>(maxCells))
        m_Cell *= 2.0;
    // The extra cell holds the far edge: width 10 with cells of 5 gives 3 columns, the last for x
    // at maxX.
    m_Columns = static_cast<std::size_t>(width / m_Cell) + 1;
    m_Rows = static_cast<std::size_t>(height / m_Cell) + 1;
    m_Heads.assign(m_Columns * m_Rows, NONE);
    m_Next.clear();
}

std::size_t SpatialGrid::clampedCell(double v, double origin, std::size_t count) const
{
    // Clamping is done on the double, before the cast, because converting an out-of-range value is
    // undefined; NaN fails the first test and goes to cell 0.
    const double at = std::floor((v - origin) / m_Cell);
    if (!(at > 0.0))
        return 0;
    return at >= static_cast<double>(count - 1) ? count - 1 : static_cast<std::size_t>(at);
}

void SpatialGrid::insert(std::uint32_t point, double x, double y)
{
    if (point >= m_Next.size())
        m_Next.resize(point + std::size_t(1), NONE);
    std::uint32_t &head = m_Heads[cellOf(x, y)];
    m_Next[point] = head;
    head = point;
}

void SpatialGrid::erase(std::uint32_t point, double x, double y)
{
    // link points at the head or at a predecessor's next, so the first point needs no special
    // case.
    std::uint32_t *link = &m_Heads[cellOf(x, y)];
    while (*link != NONE && *link != point)
        link = &m_Next[*link];
    if (*link == point)
        *link = m_Next[point];
}

void SpatialGrid::walkOrder(std::vector<std::uint32_t> &order) const
{
    order.clear();
    for (std::size_t j = 0; j < m_Rows; ++j)
        for (std::size_t k = 0; k < m_Columns; ++k) {
            const std::size_t i = j % 2 == 0 ? k : m_Columns - 1 - k;
            for (std::uint32_t p = m_Heads[j * m_Columns + i]; p != NONE; p = m_Next[p])
                order.push_back(p);
        }
}

} // namespace TQTIN_3_12_0
