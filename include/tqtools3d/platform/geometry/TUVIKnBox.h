#pragma once

#include <cstddef>
#include <limits>
#include <type_traits>

namespace TUVIKPP_3_12_0 {

/// Axis-aligned box in N dimensions: a lower and an upper corner, read and
/// written by axis (0 = x, 1 = y, ...).
///
/// A default box is the empty box: lower corner at the largest finite value and
/// upper corner at its negative on every axis, so that the union with any box is that box.
/// Overlap and containment are closed: boxes that only touch overlap.
template <typename T, std::size_t N> class TUVIKnBox {
public:
    TUVIKnBox()
    {
        for (std::size_t axis = 0; axis < N; ++axis) {
            m_Min[axis] = std::numeric_limits<T>::max();
            m_Max[axis] = -std::numeric_limits<T>::max();
        }
    }

    /// Two-dimensional box from its corners.
    template <std::size_t M = N, typename = std::enable_if_t<M == 2>>
    TUVIKnBox(T minX, T minY, T maxX, T maxY) : m_Min{minX, minY}, m_Max{maxX, maxY}
    {
    }

    T getMin(std::size_t axis) const { return m_Min[axis]; }
    T getMax(std::size_t axis) const { return m_Max[axis]; }
    void setMin(std::size_t axis, T value) { m_Min[axis] = value; }
    void setMax(std::size_t axis, T value) { m_Max[axis] = value; }

    /// True when some axis has its upper edge below its lower edge.
    bool isEmpty() const
    {
        for (std::size_t axis = 0; axis < N; ++axis)
            if (m_Max[axis] < m_Min[axis])
                return true;
        return false;
    }

    /// Product of the extents, x first; 0 as soon as an extent is not positive.
    T area() const
    {
        T product = 1;
        for (std::size_t axis = 0; axis < N; ++axis) {
            if (m_Max[axis] <= m_Min[axis])
                return 0;
            product *= m_Max[axis] - m_Min[axis];
        }
        return product;
    }

    /// Grows this box to the union with `other`.
    void expand(const TUVIKnBox &other)
    {
        for (std::size_t axis = 0; axis < N; ++axis) {
            if (other.m_Min[axis] < m_Min[axis])
                m_Min[axis] = other.m_Min[axis];
            if (other.m_Max[axis] > m_Max[axis])
                m_Max[axis] = other.m_Max[axis];
        }
    }

    /// Per axis the smaller lower edge and the larger upper edge.
    static TUVIKnBox unite(const TUVIKnBox &a, const TUVIKnBox &b)
    {
        TUVIKnBox result = a;
        result.expand(b);
        return result;
    }

    /// Closed overlap: false only if on some axis one box lies strictly beyond the other.
    bool intersects(const TUVIKnBox &other) const
    {
        for (std::size_t axis = 0; axis < N; ++axis)
            if (m_Max[axis] < other.m_Min[axis] || other.m_Max[axis] < m_Min[axis])
                return false;
        return true;
    }

    /// Closed containment of another box.
    bool contains(const TUVIKnBox &other) const
    {
        for (std::size_t axis = 0; axis < N; ++axis)
            if (other.m_Min[axis] < m_Min[axis] || other.m_Max[axis] > m_Max[axis])
                return false;
        return true;
    }

    bool operator==(const TUVIKnBox &other) const
    {
        for (std::size_t axis = 0; axis < N; ++axis)
            if (m_Min[axis] != other.m_Min[axis] || m_Max[axis] != other.m_Max[axis])
                return false;
        return true;
    }
    bool operator!=(const TUVIKnBox &other) const { return !(*this == other); }

private:
    T m_Min[N];
    T m_Max[N];
};

} // namespace TUVIKPP_3_12_0
