#pragma once

namespace TQTIN_3_12_0 {

/// Status codes raised by the sounding source records and the partitioner. 0 is success.
namespace TUVIKPartitionStatus {
/// A sounding handed to SoundingSet::add is not finite or does not fit the set's 32-bit grid.
constexpr long SOUNDING_OUT_OF_RANGE = 122581;
} // namespace TUVIKPartitionStatus

} // namespace TQTIN_3_12_0
