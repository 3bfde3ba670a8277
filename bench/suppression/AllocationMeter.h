#pragma once

#include <cstddef>

namespace tqbench {

/// Bytes held by operator new across the whole process (the library's
/// allocations included), measured by the replacement operators of this
/// benchmark program.
std::size_t allocatedBytes();
/// Largest allocatedBytes() since the last resetAllocationPeak().
std::size_t allocationPeak();
/// Restarts the peak at the bytes held now.
void resetAllocationPeak();

} // namespace tqbench
