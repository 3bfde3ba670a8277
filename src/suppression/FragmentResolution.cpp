#include "FragmentResolution.h"

#include <cmath>

namespace TQTIN_3_12_0 {

namespace {

constexpr double LARGEST_OFFSET = 2147483647.0;

// 10^ceil(log10(extent / LARGEST_OFFSET)), or 0 when the extent is zero or the
// power is not a normal positive number.
double powerOfTenFor(double extent)
{
    if (!(extent > 0.0))
        return 0.0;
    const double resolution = std::pow(10.0, std::ceil(std::log10(extent / LARGEST_OFFSET)));
    return std::isnormal(resolution) ? resolution : 0.0;
}

} // namespace

void fragmentResolutions(double width, double height, double fallback, double &rx, double &ry)
{
    rx = powerOfTenFor(width);
    ry = powerOfTenFor(height);
    if (rx == 0.0)
        rx = ry != 0.0 ? ry : fallback;
    if (ry == 0.0)
        ry = rx;
}

} // namespace TQTIN_3_12_0
