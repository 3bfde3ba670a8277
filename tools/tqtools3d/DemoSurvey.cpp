/*
 * Samples a DemoSeabed in two ways, as noisy soundings along a wandering track and as a noise-free
 * grid of heights, and writes the soundings as text. The random numbers of a survey come from one
 * Noise object in a fixed order, so an added, dropped or moved draw changes what later soundings
 * get from the same seed. Soundings hold depths positive down, while the grid holds them negated.
 */
#include "DemoSurvey.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <random>

namespace tqcli {

namespace {

constexpr double LINE_SPACING = 25.0;
constexpr double PING_SPACING = 3.0;

// Uniform and normal numbers from the 64-bit Mersenne twister, whose output
// the standard fixes; the conversions are ours, so every platform agrees.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : m_Engine(seed) {}
    // Keeps the upper 53 bits, as many as a double holds exactly, and scales them into [0, 1).
    double uniform() { return static_cast<double>(m_Engine() >> 11) * 0x1.0p-53; }
    // The Box-Muller transform. It uses the cosine half only, so each call takes exactly two draws
    // and keeps nothing for the next.
    double normal()
    {
        // The flip keeps zero away from the logarithm, which would give an infinite result.
        const double u = 1.0 - uniform(); // in (0, 1]
        const double v = uniform();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * M_PI * v);
    }

private:
    std::mt19937_64 m_Engine;
};

double toCentimetre(double value) { return std::round(value * 100.0) / 100.0; }

} // namespace

std::vector<DemoSounding> surveyDemoSeabed(const DemoSeabed &seabed, std::uint64_t seed)
{
    Noise noise(seed);
    std::vector<DemoSounding> soundings;
    std::int64_t id = 1;
    const auto sound = [&](double x, double y) {
        // Leaves before any noise is drawn or an identifier used, so the identifiers stay
        // consecutive across the gap.
        if (!seabed.surveyed(x, y))
            return;
        const double truth = seabed.depth(x, y);
        // The deviation is 0.04 m plus 0.4 % of the depth, so 0.096 m at 14 m. The absolute value
        // keeps it growing where the bank dries and depths are negative.
        const double measured = truth + noise.normal() * (0.04 + 0.004 * std::fabs(truth));
        soundings.push_back({{toCentimetre(x), toCentimetre(y), toCentimetre(measured)}, id++});
    };

    // Main lines, run alternately east and west; the track wanders smoothly.
    const auto numLines = static_cast<int>(DemoSeabed::HEIGHT / LINE_SPACING);
    for (int line = 0; line < numLines; ++line) {
        const double nominal = DemoSeabed::SOUTH + (line + 0.5) * LINE_SPACING;
        const double phase = noise.uniform() * 2.0 * M_PI;
        const double sway = 1.0 + 2.5 * noise.uniform();
        const auto numPings = static_cast<int>(DemoSeabed::WIDTH / PING_SPACING);
        for (int ping = 0; ping < numPings; ++ping) {
            // Odd lines count down from 1999 to 0, so the identifiers follow the vessel's turns.
            const int along = line % 2 == 0 ? ping : numPings - 1 - ping;
            const double x = DemoSeabed::WEST + (along + 0.5 + 0.15 * noise.normal()) * PING_SPACING;
            const double y = nominal + sway * std::sin(x / 310.0 + phase) + 0.3 * noise.normal();
            sound(x, y);
        }
    }

    // Development lines over the wreck: close lines across its length.
    const double heading = DemoSeabed::WRECK_HEADING_DEG * M_PI / 180.0;
    const double alongX = std::cos(heading), alongY = std::sin(heading);
    for (int line = -6; line <= 6; ++line)
        for (double across = -30.0; across <= 30.0; across += 0.8) {
            const double offset = line * 3.0 + 0.2 * noise.normal();
            const double x = DemoSeabed::WEST + DemoSeabed::WRECK_X + offset * alongX - across * alongY;
            const double y = DemoSeabed::SOUTH + DemoSeabed::WRECK_Y + offset * alongY + across * alongX;
            sound(x, y);
        }
    return soundings;
}

std::vector<float> gridDemoSeabed(const DemoSeabed &seabed, double cellSize, float noData, std::uint32_t &columns,
                                  std::uint32_t &rows)
{
    columns = static_cast<std::uint32_t>(DemoSeabed::WIDTH / cellSize);
    rows = static_cast<std::uint32_t>(DemoSeabed::HEIGHT / cellSize);
    std::vector<float> heights(static_cast<std::size_t>(columns) * rows);
    for (std::uint32_t row = 0; row < rows; ++row)
        for (std::uint32_t column = 0; column < columns; ++column) {
            const double x = DemoSeabed::WEST + (column + 0.5) * cellSize;
            const double y = DemoSeabed::SOUTH + (row + 0.5) * cellSize;
            heights[static_cast<std::size_t>(row) * columns + column] =
                seabed.surveyed(x, y) ? static_cast<float>(-seabed.depth(x, y)) : noData;
        }
    return heights;
}

void writeDemoSurvey(std::ostream &out, const std::vector<DemoSounding> &soundings)
{
    char line[96];
    for (const DemoSounding &s : soundings) {
        // The returned length leaves out the terminating null, which is what write needs.
        const int length = std::snprintf(line, sizeof line, "%.2f %.2f %.2f %lld\n", s.position.x, s.position.y,
                                         s.position.z, static_cast<long long>(s.id));
        out.write(line, length);
    }
}

} // namespace tqcli
