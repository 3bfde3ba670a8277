#include "SelectionBudget.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace TQTIN_3_12_0 {

namespace {

constexpr double MIB = 1048576.0;

double halfPhysicalMemoryMB()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return 4096.0; // unknown: 4 GiB
    return 0.5 * static_cast<double>(pages) * static_cast<double>(pageSize) / MIB;
}

} // namespace

unsigned int chooseBudgetMB(std::size_t numSoundings, double bytesPerSounding)
{
    // One MiB more than the soundings need, so rounding never splits them.
    const double needed = std::ceil(static_cast<double>(numSoundings) * bytesPerSounding / MIB) + 1.0;
    const double budget = std::clamp(std::min(needed, halfPhysicalMemoryMB()), 1.0, 4294967295.0);
    return static_cast<unsigned int>(budget);
}

} // namespace TQTIN_3_12_0
