#include "ConflictPairs.h"

#include "PlanarBox.h"

#include <algorithm>
#include <cmath>

namespace TQTIN_3_12_0 {

namespace {

// Cells a point, at most, so that an empty grid costs little.
constexpr double CELLS_PER_POINT = 4.0;

struct Packed {
    double x;
    double y;
    std::uint32_t kind;
    std::uint32_t rank;
    std::uint32_t index;
};

class PackedGrid {
public:
    PackedGrid(const std::vector<ConflictPoint> &points, double cell)
    {
        for (const ConflictPoint &p : points)
            m_Box.expand(p.x, p.y);
        const double width = m_Box.maxX - m_Box.minX, height = m_Box.maxY - m_Box.minY;
        m_Cell = cell > 0.0 && std::isfinite(cell) ? cell : std::max({width, height, 1.0});
        const double limit = std::max(CELLS_PER_POINT * static_cast<double>(points.size()), 1.0);
        while ((width / m_Cell + 1.0) * (height / m_Cell + 1.0) > limit)
            m_Cell *= 2.0;
        m_Columns = static_cast<std::size_t>(width / m_Cell) + 1;
        m_Rows = static_cast<std::size_t>(height / m_Cell) + 1;

        // A counting sort by cell; within a cell the points keep their order.
        m_Start.assign(m_Columns * m_Rows + 1, 0);
        std::vector<std::size_t> cellOfPoint(points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            cellOfPoint[i] = row(points[i].y) * m_Columns + column(points[i].x);
            ++m_Start[cellOfPoint[i] + 1];
        }
        for (std::size_t c = 1; c < m_Start.size(); ++c)
            m_Start[c] += m_Start[c - 1];
        m_Packed.resize(points.size());
        std::vector<std::size_t> fill(m_Start.begin(), m_Start.end() - 1);
        for (std::size_t i = 0; i < points.size(); ++i)
            m_Packed[fill[cellOfPoint[i]]++] = {points[i].x, points[i].y, points[i].kind, points[i].rank,
                                                static_cast<std::uint32_t>(i)};
    }

    /// Calls `visit(packed)` for the points in the cells that meet the box
    /// of half-width `half` around (x, y): one run of memory a row of cells.
    template <typename Visit> void forEachNear(double x, double y, double half, Visit visit) const
    {
        const std::size_t x0 = column(x - half), x1 = column(x + half);
        const std::size_t y0 = row(y - half), y1 = row(y + half);
        for (std::size_t j = y0; j <= y1; ++j) {
            const std::size_t end = m_Start[j * m_Columns + x1 + 1];
            for (std::size_t k = m_Start[j * m_Columns + x0]; k < end; ++k)
                visit(m_Packed[k]);
        }
    }

private:
    std::size_t column(double x) const { return clamped(x, m_Box.minX, m_Columns); }
    std::size_t row(double y) const { return clamped(y, m_Box.minY, m_Rows); }
    std::size_t clamped(double v, double origin, std::size_t count) const
    {
        const double at = std::floor((v - origin) / m_Cell);
        if (!(at > 0.0))
            return 0;
        return at >= static_cast<double>(count - 1) ? count - 1 : static_cast<std::size_t>(at);
    }

    PlanarBox m_Box;
    double m_Cell = 1.0;
    std::size_t m_Columns = 1;
    std::size_t m_Rows = 1;
    std::vector<std::size_t> m_Start; ///< first packed point of every cell, and one past the last
    std::vector<Packed> m_Packed;
};

} // namespace

void findConflictPairs(const std::vector<ConflictPoint> &points, const SoundingReach &reach,
                       std::vector<TUVIKValidationReport::Conflict> &conflicts)
{
    const PackedGrid grid(points, 0.5 * reach.span());
    std::vector<std::uint32_t> partners;
    for (std::uint32_t i = 0; i < points.size(); ++i) {
        const ConflictPoint &a = points[i];
        partners.clear();
        grid.forEachNear(a.x, a.y, reach.spanOf(a.kind), [&](const Packed &other) {
            if (other.rank > a.rank && reach.conflicts(a.kind, other.kind, other.x - a.x, other.y - a.y))
                partners.push_back(other.index);
        });
        std::sort(partners.begin(), partners.end());
        for (const std::uint32_t j : partners)
            conflicts.push_back({i, j});
    }
}

} // namespace TQTIN_3_12_0
