#pragma once

#include <cstddef>

namespace TQTIN_3_12_0 {

/// The memory budget, MiB, that holds `numSoundings` soundings of
/// `bytesPerSounding` in one partition, but no more than half the physical
/// memory; at least 1.
unsigned int chooseBudgetMB(std::size_t numSoundings, double bytesPerSounding);

} // namespace TQTIN_3_12_0
