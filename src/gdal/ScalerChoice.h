#pragma once

#include <cstdint>
#include <limits>

namespace TQTIN_3_12_0 {

/// The smallest and largest value seen on one axis.
struct AxisRange {
    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();

    void add(double value)
    {
        min = value < min ? value : min;
        max = value > max ? value : max;
    }
    bool isEmpty() const { return !(min <= max); }
};

/// How one axis is stored: a stored integer s stands for s * resolution + origin.
struct AxisScale {
    double origin = 0.0;
    double resolution = 1.0;
};

/// The scale of one axis for the values of `range`: a `stated` resolution
/// (above 0) is kept; 0 asks for the finest power of ten, from 1e-9 up, at
/// which the range fits. The origin is the middle of the range when
/// `centred`, else 0. RESOLUTION_NOT_POSITIVE for a stated resolution that is
/// negative or not finite, EXTENT_TOO_LARGE when the range does not fit 32-bit
/// stored integers at the resolution.
long chooseAxisScale(const AxisRange &range, double stated, bool centred, AxisScale &scale);

/// The stored integer nearest to `value`; `value` lies in the range the scale was chosen for.
std::int32_t toStored(double value, const AxisScale &scale);

} // namespace TQTIN_3_12_0
