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
            m_Packed[fill[cellOfPoint[i]]++] = {points[i].x, points[i].y, points[i].rank,
                                                static_cast<std::uint32_t>(i)};
    }

    /// Calls `visit(packed)` for the points of the cells that meet the disc
    /// of `radius` around (x, y): in each row of cells, the run of memory
    /// that spans the disc's chord over that row.
    template <typename Visit> void forEachNear(double x, double y, double radius, Visit visit) const
    {
        forEachRun(x, y, radius, [&](std::size_t begin, std::size_t end) {
            for (std::size_t k = begin; k < end; ++k)
                visit(m_Packed[k]);
        });
    }

    /// The number of points `forEachNear` visits.
    std::size_t countNear(double x, double y, double radius) const
    {
        std::size_t count = 0;
        forEachRun(x, y, radius, [&](std::size_t begin, std::size_t end) { count += end - begin; });
        return count;
    }

private:
    template <typename Run> void forEachRun(double x, double y, double radius, Run run) const
    {
        // A margin far above rounding keeps points on the disc's rim.
        const double margin = 1e-9 * (m_Cell + radius);
        const std::size_t y0 = row(y - radius), y1 = row(y + radius);
        for (std::size_t j = y0; j <= y1; ++j) {
            const double bottom = m_Box.minY + static_cast<double>(j) * m_Cell, top = bottom + m_Cell;
            const double dy = std::max({0.0, bottom - y, y - top}) - margin;
            const double half =
                dy > 0.0 ? std::sqrt(std::max(0.0, radius * radius - dy * dy)) + margin : radius + margin;
            // The first and last rows take the points beyond the box's edge.
            const double chord = j == 0 || j + 1 == m_Rows ? radius + margin : half;
            const std::size_t x0 = column(x - chord), x1 = column(x + chord);
            run(m_Start[j * m_Columns + x0], m_Start[j * m_Columns + x1 + 1]);
        }
    }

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

// Sorts lists of indices below a bound, a few hundred long, where comparison
// sorts spend their time in mispredicted branches: by digits of at most 11
// bits, least significant first, as few passes as the bound needs.
class IndexSort {
public:
    explicit IndexSort(std::size_t bound, std::size_t longest) : m_Scratch(longest)
    {
        constexpr unsigned int MOST_BITS = 11;
        unsigned int bits = 1;
        while (bits < 32 && (std::uint64_t(1) << bits) < bound)
            ++bits;
        m_Passes = (bits + MOST_BITS - 1) / MOST_BITS;
        m_Bits = (bits + m_Passes - 1) / m_Passes;
        m_Start.resize((std::size_t(1) << m_Bits) + 1);
    }

    void sort(std::vector<std::uint32_t> &values, std::size_t count)
    {
        constexpr std::size_t SMALL = 64;
        if (count < SMALL) {
            std::sort(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count));
            return;
        }
        const std::uint32_t mask = (std::uint32_t(1) << m_Bits) - 1;
        std::uint32_t *from = values.data(), *to = m_Scratch.data();
        for (unsigned int pass = 0; pass < m_Passes; ++pass) {
            const unsigned int shift = m_Bits * pass;
            std::fill(m_Start.begin(), m_Start.end(), 0);
            for (std::size_t k = 0; k < count; ++k)
                ++m_Start[((from[k] >> shift) & mask) + 1];
            for (std::size_t d = 1; d < m_Start.size(); ++d)
                m_Start[d] += m_Start[d - 1];
            for (std::size_t k = 0; k < count; ++k)
                to[m_Start[(from[k] >> shift) & mask]++] = from[k];
            std::swap(from, to);
        }
        if (from != values.data())
            std::copy(from, from + count, values.data());
    }

private:
    unsigned int m_Passes = 1;
    unsigned int m_Bits = 1;
    std::vector<std::uint32_t> m_Start;
    std::vector<std::uint32_t> m_Scratch;
};

// The pairs within the discs that `refine(i, j)` also holds to be in conflict.
template <typename Refine>
void findPairs(const std::vector<ConflictPoint> &points, Refine refine,
               std::vector<TUVIKValidationReport::Conflict> &conflicts)
{
    double largest = 0.0;
    for (const ConflictPoint &p : points)
        largest = std::max(largest, p.radius);
    const PackedGrid grid(points, 0.5 * largest);

    // Of the points visited, fewer than half conflict: of a pair only the one
    // competing first counts it. Reserving that much spares copying a list of
    // many millions as it grows.
    std::size_t visited = 0, mostVisited = 0;
    for (const ConflictPoint &p : points) {
        const std::size_t count = grid.countNear(p.x, p.y, p.radius);
        visited += count;
        mostVisited = std::max(mostVisited, count);
    }
    conflicts.reserve(conflicts.size() + visited / 2 + 1);

    std::vector<std::uint32_t> partners(mostVisited);
    IndexSort byIndex(points.size(), mostVisited);
    for (std::uint32_t i = 0; i < points.size(); ++i) {
        const ConflictPoint &a = points[i];
        const double r2 = a.radius * a.radius;
        std::size_t found = 0;
        // Written always and kept when in conflict: no branch to mispredict.
        grid.forEachNear(a.x, a.y, a.radius, [&](const Packed &other) {
            const double dx = other.x - a.x, dy = other.y - a.y;
            partners[found] = other.index;
            found +=
                static_cast<std::size_t>((dx * dx + dy * dy <= r2) & (other.rank > a.rank) & refine(i, other.index));
        });
        byIndex.sort(partners, found);
        const auto end = partners.begin() + static_cast<std::ptrdiff_t>(found);
        for (auto j = partners.begin(); j != end; ++j)
            conflicts.push_back({i, *j});
    }
}

} // namespace

void findConflictPairs(const std::vector<ConflictPoint> &points, const SoundingReach &reach,
                       std::vector<TUVIKValidationReport::Conflict> &conflicts)
{
    if (reach.conflictIsDisc()) {
        findPairs(
            points, [](std::uint32_t, std::uint32_t) { return true; }, conflicts);
        return;
    }
    findPairs(
        points,
        [&](std::uint32_t i, std::uint32_t j) {
            const ConflictPoint &a = points[i], &b = points[j];
            return reach.conflicts(a.kind, b.kind, b.x - a.x, b.y - a.y);
        },
        conflicts);
}

} // namespace TQTIN_3_12_0
