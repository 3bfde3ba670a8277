/*
 * Generates a reproducible seabed survey from a seeded random stream and answers box queries on it
 * through a uniform grid. The constructor creates the points line by line, then buildIndex sorts
 * them by cell into m_Points, with m_CellStart marking where each cell begins. Both queries first
 * turn their box into a CellRange; getNumSoundings takes cells wholly inside from offset
 * differences and tests the points of the others, while getSoundings tests each point of the
 * covered cells. After construction only the call counter changes.
 */
#include "support/SyntheticSurvey.h"

#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>
#include <tqtools3d/platform/coord/TUVIKScaler.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace tqbench {

using TQTIN_3_12_0::TUVIKSuppressedSoundings::SoundingSet;
using TUVIKPP_3_12_0::TUVIKCoordSystem;
using TUVIKPP_3_12_0::TUVIKnBox;
using TUVIKPP_3_12_0::TUVIKScaler;

namespace {

constexpr double ORIGIN_X = 400000.0;
constexpr double ORIGIN_Y = 6000000.0;
constexpr double LINE_SPACING = 8.0;     // metres between survey lines
constexpr double ALONG_SPACING = 1.0;    // metres between soundings on a line
constexpr double POINTS_PER_CELL = 32.0; // average fill of an index cell
constexpr int SHOAL_COUNT = 12;

// A bijection of 64-bit values that spreads consecutive inputs over all bits.
std::uint64_t mix64(std::uint64_t value)
{
    // Adding a constant, xoring with a right shift and multiplying by an odd number can each be
    // undone modulo 2^64. Different inputs therefore give different outputs, which keeps the
    // identifiers unique.
    value += 0x9e3779b97f4a7c15ull;
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ull;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebull;
    return value ^ (value >> 31);
}

// Uniform in [0, 1) from the top 53 bits, the same on every standard library.
double uniform(std::mt19937_64 &rng) { return static_cast<double>(rng() >> 11) * 0x1.0p-53; }

// Roughly normal noise of unit spread (sum of four uniforms).
double noise(std::mt19937_64 &rng) { return (uniform(rng) + uniform(rng) + uniform(rng) + uniform(rng) - 2.0) * 1.732; }

struct Shoal {
    double x, y, height, inverseTwoSigmaSquared;
};

TUVIKCoordSystem makeSurveySystem()
{
    TUVIKCoordSystem system = TUVIKCoordSystem::makeLocal(1.0);
    system.setScaler(TUVIKScaler(ORIGIN_X, ORIGIN_Y, 0.0, 0.001, 0.001, 0.0001));
    return system;
}

} // namespace

// A query box in grid terms: fractional edges, which may lie beyond the grid, and the inclusive
// cell indices clipped to it. The edges are kept because the indices alone cannot tell a fully
// covered cell from a partly covered one.
struct SyntheticSurveySource::CellRange {
    double fx0, fx1, fy0, fy1; // box edges in cell units
    std::uint32_t cx0, cx1, cy0, cy1;
    // Whether every sounding of a column (row) lies within the box on that axis.
    bool fullColumn(std::uint32_t cx) const { return cx > fx0 && cx + 1.0 <= fx1; }
    bool fullRow(std::uint32_t cy) const { return cy > fy0 && cy + 1.0 <= fy1; }
};

SyntheticSurveySource::SyntheticSurveySource(std::size_t count, double side, std::uint64_t seed)
    : TUVIKSoundingSource(makeSurveySystem()), m_OriginX(ORIGIN_X), m_OriginY(ORIGIN_Y), m_Seed(seed), m_GridX(0.0),
      m_GridY(0.0), m_InvCellSize(1.0), m_CellsX(1), m_CellsY(1), m_CountCalls(0)
{
    // The number of lines is chosen to make the dense layout about square. For 80000 soundings it
    // is sqrt(80000 * 1 / 8) = 100 lines of 800 soundings, which is 800 m by 800 m.
    std::mt19937_64 rng(seed);
    const std::size_t lines = std::max<std::size_t>(
        1,
        static_cast<std::size_t>(std::llround(std::sqrt(static_cast<double>(count) * ALONG_SPACING / LINE_SPACING))));
    // Rounded up so that the lines can hold at least count soundings; the size tests in the loops
    // below cut off the surplus.
    const std::size_t perLine = (count + lines - 1) / lines;
    const double width = static_cast<double>(lines) * LINE_SPACING;
    const double length = static_cast<double>(perLine) * ALONG_SPACING;
    // The dense layout is generated, then every position is scaled by the stretch.
    const double stretch = side > 0.0 ? side / std::max(width, length) : 1.0;

    Shoal shoals[SHOAL_COUNT];
    for (Shoal &shoal : shoals) {
        // The order of the draws is part of the survey: sigma comes first, then the braces
        // evaluate left to right. An added or moved draw changes everything generated after it for
        // the same seed.
        const double sigma = 60.0 + 340.0 * uniform(rng);
        shoal = {uniform(rng) * width, uniform(rng) * length, 8.0 + 14.0 * uniform(rng), 1.0 / (2.0 * sigma * sigma)};
    }

    std::vector<Point> generated;
    generated.reserve(count);
    for (std::size_t line = 0; line < lines && generated.size() < count; ++line) {
        // One phase per line, so neighbouring lines wander independently.
        const double phase = uniform(rng) * 6.283185307179586;
        for (std::size_t j = 0; j < perLine && generated.size() < count; ++j) {
            const double along = static_cast<double>(j) * ALONG_SPACING + 0.1 * noise(rng);
            const double across =
                static_cast<double>(line) * LINE_SPACING + 1.5 * std::sin(along / 350.0 + phase) + 0.3 * noise(rng);
            double depth = 25.0 + 0.0015 * across + 6.0 * std::sin(across / 1900.0) * std::cos(along / 2300.0);
            for (const Shoal &shoal : shoals) {
                const double ddx = across - shoal.x, ddy = along - shoal.y;
                depth -= shoal.height * std::exp(-(ddx * ddx + ddy * ddy) * shoal.inverseTwoSigmaSquared);
            }
            // The floor keeps the depth positive where shoals overlap and would rise above the
            // surface.
            depth = std::max(0.3, depth + 0.05 * noise(rng));
            // Positions are stretched but depths are not. Offsets from the origin fit a float to
            // about 1 mm at 10 km, whereas floats near 6 000 000 are 0.5 m apart. The index
            // records the generation order before the sort loses it.
            generated.push_back({static_cast<float>(stretch * across), static_cast<float>(stretch * along),
                                 static_cast<float>(depth), static_cast<std::uint32_t>(generated.size())});
        }
    }
    buildIndex(generated);
}

void SyntheticSurveySource::buildIndex(std::vector<Point> &generated)
{
    for (const Point &p : generated)
        m_Extent.expand(TUVIKnBox<double, 2>(x(p), y(p), x(p), y(p)));
    // One empty cell, matching the 1 by 1 grid set by the constructor: its start and its end are
    // both 0.
    if (generated.empty()) {
        m_CellStart.assign(2, 0);
        return;
    }
    m_GridX = m_Extent.getMin(0);
    m_GridY = m_Extent.getMin(1);
    const double w = m_Extent.getMax(0) - m_GridX, h = m_Extent.getMax(1) - m_GridY;
    // A single sounding or a straight line has no width or height; the minimum of 1 m keeps the
    // cell size above zero.
    const double area = std::max(w, 1.0) * std::max(h, 1.0);
    m_InvCellSize = 1.0 / std::sqrt(area * POINTS_PER_CELL / static_cast<double>(generated.size()));
    // Every sounding maps strictly below the cell count, so no sounding is clamped into a cell.
    m_CellsX = static_cast<std::uint32_t>(std::floor(w * m_InvCellSize)) + 1;
    // The added cell takes the soundings on the upper edge. With 32768 soundings over 1024 m by
    // 1024 m a cell is sqrt(1048576 * 32 / 32768) = 32 m wide, and a sounding at 1024 m falls in
    // cell 32, the 33rd.
    m_CellsY = static_cast<std::uint32_t>(std::floor(h * m_InvCellSize)) + 1;

    auto cellOf = [this](const Point &p) {
        const auto cx = static_cast<std::uint32_t>(std::floor((x(p) - m_GridX) * m_InvCellSize));
        const auto cy = static_cast<std::uint32_t>(std::floor((y(p) - m_GridY) * m_InvCellSize));
        return static_cast<std::size_t>(cy) * m_CellsX + cx;
    };
    // Counting sort by cell.
    m_CellStart.assign(static_cast<std::size_t>(m_CellsX) * m_CellsY + 1, 0);
    // Counts go one place late, so that the running sum turns them into starts: cells holding 2, 0
    // and 3 soundings give 0, 2, 0, 3 and then 0, 2, 2, 5.
    for (const Point &p : generated)
        ++m_CellStart[cellOf(p) + 1];
    for (std::size_t c = 1; c < m_CellStart.size(); ++c)
        m_CellStart[c] += m_CellStart[c - 1];
    // A separate write position for each cell leaves m_CellStart intact while the points are
    // placed.
    std::vector<std::uint32_t> next(m_CellStart.begin(), m_CellStart.end() - 1);
    m_Points.resize(generated.size());
    for (const Point &p : generated)
        m_Points[next[cellOf(p)]++] = p;
}

bool SyntheticSurveySource::cellRange(const TUVIKnBox<double, 2> &box, CellRange &range) const
{
    // The negated comparisons reject boxes with NaN edges as well as inverted ones.
    if (m_Points.empty() || !(box.getMin(0) <= box.getMax(0)) || !(box.getMin(1) <= box.getMax(1)))
        return false;
    range.fx0 = (box.getMin(0) - m_GridX) * m_InvCellSize;
    range.fx1 = (box.getMax(0) - m_GridX) * m_InvCellSize;
    range.fy0 = (box.getMin(1) - m_GridY) * m_InvCellSize;
    range.fy1 = (box.getMax(1) - m_GridY) * m_InvCellSize;
    // Boxes wholly off the grid end here. This also bounds the values below: the upper edges are
    // not negative and the lower edges are under the cell count, as the conversions to unsigned
    // need.
    if (range.fx1 < 0.0 || range.fy1 < 0.0 || range.fx0 >= m_CellsX || range.fy0 >= m_CellsY)
        return false;
    auto first = [](double f) { return f <= 0.0 ? 0u : static_cast<std::uint32_t>(f); };
    // The comparison comes before the cast, so a huge box is clipped to the last cell instead of
    // overflowing the integer.
    auto last = [](double f, std::uint32_t cells) {
        return f >= cells - 1.0 ? cells - 1 : static_cast<std::uint32_t>(f);
    };
    range.cx0 = first(range.fx0);
    range.cy0 = first(range.fy0);
    range.cx1 = last(range.fx1, m_CellsX);
    range.cy1 = last(range.fy1, m_CellsY);
    return true;
}

unsigned long SyntheticSurveySource::getNumSoundings(const TUVIKnBox<double, 2> &box, long &status) const
{
    // Counted before the early return, so boxes that miss the survey are included.
    ++m_CountCalls;
    status = 0;
    CellRange range;
    if (!cellRange(box, range))
        return 0;
    const double minX = box.getMin(0), minY = box.getMin(1), maxX = box.getMax(0), maxY = box.getMax(1);
    auto scan = [&](std::size_t from, std::size_t to) {
        unsigned long inside = 0;
        for (std::size_t i = from; i < to; ++i) {
            const double px = x(m_Points[i]), py = y(m_Points[i]);
            // The single & adds 0 or 1 without a branch per comparison.
            inside += (px >= minX) & (px <= maxX) & (py >= minY) & (py <= maxY);
        }
        return inside;
    };
    // Whole cells are counted through their offsets. Only the first and the
    // last column (row) of the range can be partly outside the box.
    const std::int64_t fullFrom = range.cx0 + (range.fullColumn(range.cx0) ? 0 : 1);
    // Signed, because cx1 may be 0 and the result -1. For edges at 2.3 and 6.0 the cells are 2 to
    // 6, of which 3 to 5 are full; 2 and 6 are scanned.
    const std::int64_t fullTo = static_cast<std::int64_t>(range.cx1) - (range.fullColumn(range.cx1) ? 0 : 1);
    unsigned long count = 0;
    for (std::uint32_t cy = range.cy0; cy <= range.cy1; ++cy) {
        const std::size_t row = static_cast<std::size_t>(cy) * m_CellsX;
        // A narrow box may have no full column: edges at 2.3 and 3.4 give fullFrom 3 and fullTo 2,
        // and the whole stretch is scanned.
        if (range.fullRow(cy) && fullFrom <= fullTo) {
            const std::size_t from = m_CellStart[row + static_cast<std::size_t>(fullFrom)];
            // The start of the following cell is the end of this one, even at the end of a row,
            // since rows are stored back to back and the array has a closing entry.
            const std::size_t to = m_CellStart[row + static_cast<std::size_t>(fullTo) + 1];
            count += scan(m_CellStart[row + range.cx0], from) + (to - from);
            count += scan(to, m_CellStart[row + range.cx1 + 1]);
        } else {
            count += scan(m_CellStart[row + range.cx0], m_CellStart[row + range.cx1 + 1]);
        }
    }
    return count;
}

long SyntheticSurveySource::getSoundings(unsigned long &group, const TUVIKnBox<double, 2> &box, SoundingSet &set) const
{
    CellRange range;
    // Everything is delivered in group 0. Another group, or a box that misses the grid, adds
    // nothing and still returns 0.
    if (group != 0 || !cellRange(box, range))
        return 0;
    const double minX = box.getMin(0), minY = box.getMin(1), maxX = box.getMax(0), maxY = box.getMax(1);
    for (std::uint32_t cy = range.cy0; cy <= range.cy1; ++cy) {
        const std::size_t row = static_cast<std::size_t>(cy) * m_CellsX;
        // The covered cells of a row are contiguous in m_Points, so one loop runs through them
        // all.
        for (std::size_t i = m_CellStart[row + range.cx0]; i < m_CellStart[row + range.cx1 + 1]; ++i) {
            const Point &p = m_Points[i];
            const double px = x(p), py = y(p);
            if (px < minX || px > maxX || py < minY || py > maxY)
                continue;
            // The first non-zero status ends the query and is passed on; soundings added before it
            // stay in the set.
            const long status =
                set.add(px, py, static_cast<double>(p.z), static_cast<std::int64_t>(mix64(p.index ^ m_Seed)));
            if (status != 0)
                return status;
        }
    }
    return 0;
}

void SyntheticSurveySource::getExtent(TUVIKnBox<double, 2> &extent) const { extent = m_Extent; }

// Builds the same position and identifier that getSoundings delivers, so results can be matched by
// id. The index is not checked and must be below size().
TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct SyntheticSurveySource::sounding(std::size_t i) const
{
    const Point &p = m_Points[i];
    SoundingStruct result;
    result.position.x = x(p);
    result.position.y = y(p);
    result.position.z = static_cast<double>(p.z);
    result.id = static_cast<std::int64_t>(mix64(p.index ^ m_Seed));
    return result;
}

} // namespace tqbench
