/*
 * Generates repeatable point sets and reorders them so that neighbours in the sequence lie close
 * together in the plane. A point is mapped to a grid cell, the cell to its distance along the
 * curve, and the points are sorted by that distance. The coordinates themselves are not changed.
 */
#include "RTreeBenchData.h"

#include <algorithm>
#include <random>

namespace tqbench {

namespace {

// Distance along the Hilbert curve of the cell (x, y) of a side x side grid.
std::uint64_t hilbertIndex(std::uint32_t side, std::uint32_t x, std::uint32_t y)
{
    std::uint64_t index = 0;
    for (std::uint32_t s = side / 2; s > 0; s /= 2) {
        const std::uint32_t rx = (x & s) > 0 ? 1 : 0;
        const std::uint32_t ry = (y & s) > 0 ? 1 : 0;
        index += static_cast<std::uint64_t>(s) * s * ((3 * rx) ^ ry);
        if (ry == 0) {
            if (rx == 1) {
                // May wrap below zero, which is harmless as later rounds read only bits below s.
                // For side 4 and cell (3, 0), the first round adds 12 and the second 3, giving 15,
                // the curve's last cell.
                x = s - 1 - x;
                y = s - 1 - y;
            }
            std::swap(x, y);
        }
    }
    return index;
}

} // namespace

std::vector<Point> randomPoints(std::size_t count, std::uint64_t seed)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Point> points(count);
    for (Point &point : points) {
        point.x = unit(random);
        point.y = unit(random);
    }
    return points;
}

std::vector<Point> hilbertOrder(std::vector<Point> points)
{
    constexpr std::uint32_t side = 1u << 16;
    const auto cell = [](double value) {
        const double scaled = value * side;
        // A coordinate of 1.0 scales to 65536, one past the grid, and is held at 65535.
        return static_cast<std::uint32_t>(std::min(scaled, static_cast<double>(side - 1)));
    };
    std::vector<std::pair<std::uint64_t, Point>> keyed;
    keyed.reserve(points.size());
    for (const Point &point : points)
        keyed.emplace_back(hilbertIndex(side, cell(point.x), cell(point.y)), point);
    // Points in the same cell keep their given order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i] = keyed[i].second;
    return points;
}

} // namespace tqbench
