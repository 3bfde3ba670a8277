#pragma once

namespace TQTIN_3_12_0 {

/// Status codes raised by the sounding source records and the partitioner. 0 is success.
namespace TUVIKPartitionStatus {
/// A sounding handed to SoundingSet::add is not finite or does not fit the set's 32-bit grid.
constexpr long SOUNDING_OUT_OF_RANGE = 122581;
/// The element size of a partitioner is zero, negative or not finite.
constexpr long ELEMENT_SIZE_INVALID = 122582;
/// The source reported an empty extent (a maximum below its minimum).
constexpr long EXTENT_EMPTY = 122583;
/// The source's extent holds a value that is not finite, or a side too long to measure.
constexpr long EXTENT_NOT_FINITE = 122584;
/// The budget holds no sounding and the buffer is not positive: no partition could ever be accepted.
constexpr long BUDGET_TOO_SMALL = 122585;
/// A sounding given to an in-memory source has an x, y or z that is not a finite number.
constexpr long SOUNDING_NOT_FINITE = 122586;
/// An in-memory source was given more soundings than a 32-bit count can hold.
constexpr long TOO_MANY_SOUNDINGS = 122587;
/// The buffer size of a partitioner is negative or not a number.
constexpr long BUFFER_INVALID = 122588;
} // namespace TUVIKPartitionStatus

} // namespace TQTIN_3_12_0
