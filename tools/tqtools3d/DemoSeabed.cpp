#include "DemoSeabed.h"

#include <algorithm>
#include <cmath>

namespace tqcli {

namespace {

constexpr double BANK_X = 2300.0, BANK_Y = 3150.0; // relative to the south-west corner
constexpr double BANK_ALONG = 520.0, BANK_ACROSS = 240.0, BANK_HEADING_DEG = 30.0;
constexpr double BANK_CREST_DRYING = 0.6;  // metres above the datum
constexpr double CHANNEL_SIDE_SLOPE = 8.0; // metres across per metre down
constexpr double WRECK_HALF_LENGTH = 17.0, WRECK_HALF_BEAM = 4.5, WRECK_HEIGHT = 7.0;
constexpr double MAST_RADIUS = 1.5, MAST_HEIGHT = 2.2; // above the hull
constexpr double BERTH_WEST = 900.0, BERTH_EAST = 1150.0, BERTH_SOUTH = 2920.0, BERTH_NORTH = 3120.0;

constexpr double DEG = M_PI / 180.0;

} // namespace

DemoSeabed::DemoSeabed()
{
    // The bank rises from the regional depth at its centre to its drying crest.
    m_BankRise = naturalDepth(BANK_X, BANK_Y) + BANK_CREST_DRYING;
}

double DemoSeabed::naturalDepth(double u, double v) const
{
    // Shoaling towards the north-west, with gentle undulations and sand waves
    // that grow with depth.
    const double regional = 5.0 + 25.0 * (0.55 * u / WIDTH + 0.45 * (1.0 - v / HEIGHT));
    const double undulation = 1.2 * std::sin(u / 700.0) * std::cos(v / 900.0);
    const double sandWaves = 0.012 * regional * std::sin((u * 0.94 + v * 0.34) / 38.0);
    return regional + undulation + sandWaves;
}

double DemoSeabed::depth(double x, double y) const
{
    const double u = x - WEST, v = y - SOUTH;
    double d = naturalDepth(u, v);

    // The bank: an elongated dome.
    {
        const double c = std::cos(BANK_HEADING_DEG * DEG), s = std::sin(BANK_HEADING_DEG * DEG);
        const double a = ((u - BANK_X) * c + (v - BANK_Y) * s) / BANK_ALONG;
        const double b = (-(u - BANK_X) * s + (v - BANK_Y) * c) / BANK_ACROSS;
        d -= m_BankRise * std::exp(-(a * a + b * b));
    }

    // The dredged channel only deepens: a flat bottom with side slopes.
    {
        const double dx = WIDTH, dy = CHANNEL_EAST_Y - CHANNEL_WEST_Y;
        const double offset = std::fabs((v - CHANNEL_WEST_Y) * dx - u * dy) / std::hypot(dx, dy);
        const double dredged = CHANNEL_DEPTH - std::max(0.0, offset - CHANNEL_HALF_WIDTH) / CHANNEL_SIDE_SLOPE;
        d = std::max(d, dredged);
    }

    // The wreck: a hull with rounded ends, its mast a little higher.
    {
        const double c = std::cos(WRECK_HEADING_DEG * DEG), s = std::sin(WRECK_HEADING_DEG * DEG);
        const double a = ((u - WRECK_X) * c + (v - WRECK_Y) * s) / WRECK_HALF_LENGTH;
        const double b = (-(u - WRECK_X) * s + (v - WRECK_Y) * c) / WRECK_HALF_BEAM;
        const double hull = WRECK_HEIGHT * std::exp(-(std::pow(a, 8.0) + std::pow(b, 4.0)));
        const double mastDistance = std::hypot(u - WRECK_X - 4.0 * c, v - WRECK_Y - 4.0 * s);
        const double mast = mastDistance < MAST_RADIUS ? MAST_HEIGHT * (1.0 - mastDistance / MAST_RADIUS) : 0.0;
        d -= hull + mast;
    }
    return d;
}

bool DemoSeabed::surveyed(double x, double y) const
{
    const double u = x - WEST, v = y - SOUTH;
    return !(u > BERTH_WEST && u < BERTH_EAST && v > BERTH_SOUTH && v < BERTH_NORTH);
}

} // namespace tqcli
