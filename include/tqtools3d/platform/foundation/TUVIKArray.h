#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

namespace TUVIKPP_3_12_0 {

/// Growable contiguous array with 32-bit counts.
///
/// Growth is exact: setSize(n) beyond the capacity replaces the storage by a
/// block of exactly n elements (callers that want a margin reserve it
/// themselves); storage never shrinks. New elements are default-initialised,
/// so new `double` elements hold no particular value. Copies are deep.
/// Indexing is unchecked (asserted in debug builds).
template <typename T> class TUVIKArray {
public:
    using size_type = std::uint32_t;
    using value_type = T;
    using iterator = T *;
    using const_iterator = const T *;

    TUVIKArray() = default;

    // Every other constructor starts from the empty array, so that one failing
    // part way through is destroyed and frees what it already built.

    /// n default-initialised elements.
    explicit TUVIKArray(size_type n) : TUVIKArray() { setSize(n); }

    TUVIKArray(std::initializer_list<T> values) : TUVIKArray()
    {
        reserve(static_cast<size_type>(values.size()));
        for (const T &value : values) {
            new (m_Data + m_Size) T(value);
            ++m_Size;
        }
    }

    TUVIKArray(const TUVIKArray &other) : TUVIKArray() { *this = other; }

    TUVIKArray(TUVIKArray &&other) noexcept : m_Data(other.m_Data), m_Size(other.m_Size), m_Capacity(other.m_Capacity)
    {
        other.m_Data = nullptr;
        other.m_Size = 0;
        other.m_Capacity = 0;
    }

    /// Deep copy; reallocates only when the capacity is too small. An element
    /// copy that throws leaves the elements copied before it.
    TUVIKArray &operator=(const TUVIKArray &other)
    {
        if (this == &other)
            return *this;
        destroyElements(0);
        if (other.m_Size > m_Capacity)
            replaceStorage(other.m_Size);
        while (m_Size < other.m_Size) {
            new (m_Data + m_Size) T(other.m_Data[m_Size]);
            ++m_Size;
        }
        return *this;
    }

    TUVIKArray &operator=(TUVIKArray &&other) noexcept
    {
        if (this != &other) {
            release();
            std::swap(m_Data, other.m_Data);
            std::swap(m_Size, other.m_Size);
            std::swap(m_Capacity, other.m_Capacity);
        }
        return *this;
    }

    ~TUVIKArray() { release(); }

    size_type size() const { return m_Size; }
    size_type capacity() const { return m_Capacity; }
    bool empty() const { return m_Size == 0; }

    /// Keeps the first min(n, size()) elements; grows the storage to exactly n
    /// elements when n exceeds the capacity.
    void setSize(size_type n)
    {
        if (n < m_Size) {
            destroyElements(n);
            return;
        }
        if (n > m_Capacity)
            replaceStorage(n);
        while (m_Size < n) {
            new (m_Data + m_Size) T;
            ++m_Size;
        }
    }

    /// Makes room for n elements without changing the size (exactly n, never less).
    void reserve(size_type n)
    {
        if (n > m_Capacity)
            replaceStorage(n);
    }

    /// Appends one element; the storage grows by exactly one slot when full, so
    /// callers that append many elements reserve first.
    void append(const T &value)
    {
        if (m_Size == m_Capacity) {
            T copy(value); // value may live inside this array
            replaceStorage(m_Size + 1);
            new (m_Data + m_Size) T(std::move(copy));
        } else {
            new (m_Data + m_Size) T(value);
        }
        ++m_Size;
    }

    T &operator[](size_type i)
    {
        assert(i < m_Size);
        return m_Data[i];
    }
    const T &operator[](size_type i) const
    {
        assert(i < m_Size);
        return m_Data[i];
    }

    T *data() { return m_Data; }
    const T *data() const { return m_Data; }
    iterator begin() { return m_Data; }
    iterator end() { return m_Data + m_Size; }
    const_iterator begin() const { return m_Data; }
    const_iterator end() const { return m_Data + m_Size; }

private:
    void destroyElements(size_type from)
    {
        if constexpr (!std::is_trivially_destructible_v<T>) {
            for (size_type i = from; i < m_Size; ++i)
                m_Data[i].~T();
        }
        m_Size = from;
    }

    void replaceStorage(size_type capacity)
    {
        T *fresh = static_cast<T *>(::operator new(sizeof(T) * static_cast<std::size_t>(capacity)));
        if constexpr (std::is_trivially_copyable_v<T>) {
            if (m_Size != 0)
                std::memcpy(static_cast<void *>(fresh), m_Data, sizeof(T) * m_Size);
        } else {
            // All elements reach the fresh storage before any old one goes, so
            // a copy that throws leaves the array as it was.
            size_type built = 0;
            try {
                for (; built < m_Size; ++built)
                    new (fresh + built) T(std::move_if_noexcept(m_Data[built]));
            } catch (...) {
                for (size_type i = 0; i < built; ++i)
                    fresh[i].~T();
                ::operator delete(fresh);
                throw;
            }
            for (size_type i = 0; i < m_Size; ++i)
                m_Data[i].~T();
        }
        ::operator delete(m_Data);
        m_Data = fresh;
        m_Capacity = capacity;
    }

    void release()
    {
        destroyElements(0);
        ::operator delete(m_Data);
        m_Data = nullptr;
        m_Capacity = 0;
    }

    T *m_Data = nullptr;
    size_type m_Size = 0;
    size_type m_Capacity = 0;
};

} // namespace TUVIKPP_3_12_0
