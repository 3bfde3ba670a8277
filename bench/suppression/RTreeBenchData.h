#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tqbench {

/// A sounding position in the unit square.
struct Point {
    double x;
    double y;
};

/// `count` positions drawn uniformly in the unit square from `seed`.
std::vector<Point> randomPoints(std::size_t count, std::uint64_t seed);

/// The same positions sorted along a Hilbert curve over a 2^16 grid.
std::vector<Point> hilbertOrder(std::vector<Point> points);

} // namespace tqbench
