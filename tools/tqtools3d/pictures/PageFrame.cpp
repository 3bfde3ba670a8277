#include "PageFrame.h"

#include <cmath>

namespace tqcli {

GroundUnits groundUnitsOfDegrees(double latitude)
{
    // Lengths of a degree of the meridian and of the parallel (WGS 84 series).
    const double phi = latitude * M_PI / 180.0;
    GroundUnits units;
    units.metresPerUnitY = 111132.954 - 559.822 * std::cos(2.0 * phi) + 1.175 * std::cos(4.0 * phi);
    units.metresPerUnitX = 111412.84 * std::cos(phi) - 93.5 * std::cos(3.0 * phi) + 0.118 * std::cos(5.0 * phi);
    return units;
}

} // namespace tqcli
