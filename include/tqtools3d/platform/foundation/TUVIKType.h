#pragma once

#include <type_traits>
#include <utility>

namespace TUVIKPP_3_12_0 {

/// Single-owner handle of one heap object.
///
/// The destructor deletes the object. Giving the handle a new object deletes
/// the old one (unless it is the same object). Copying or assigning one handle
/// from another moves the object and leaves the source empty.
template <typename T> class TUVIKType {
public:
    TUVIKType() = default;
    explicit TUVIKType(T *object) : m_Object(object) {}

    /// Takes the object over; `other` is left empty.
    TUVIKType(TUVIKType &other) noexcept : m_Object(other.release()) {}
    TUVIKType(TUVIKType &&other) noexcept : m_Object(other.release()) {}

    /// Takes over the object of a handle to a derived type.
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U *, T *>>>
    TUVIKType(TUVIKType<U> &&other) noexcept : m_Object(other.release())
    {
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U *, T *>>>
    TUVIKType(TUVIKType<U> &other) noexcept : m_Object(other.release())
    {
    }

    TUVIKType &operator=(TUVIKType &other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    TUVIKType &operator=(TUVIKType &&other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }

    /// Gives the handle a new object, deleting the old one unless it is the same.
    TUVIKType &operator=(T *object)
    {
        reset(object);
        return *this;
    }

    ~TUVIKType() { delete m_Object; }

    void reset(T *object = nullptr)
    {
        if (object == m_Object)
            return;
        T *old = m_Object;
        m_Object = object;
        delete old;
    }

    /// Gives up ownership without deleting; the handle becomes empty.
    T *release() noexcept
    {
        T *object = m_Object;
        m_Object = nullptr;
        return object;
    }

    T *get() const { return m_Object; }
    T &operator*() const { return *m_Object; }
    T *operator->() const { return m_Object; }
    bool isEmpty() const { return m_Object == nullptr; }
    explicit operator bool() const { return m_Object != nullptr; }

private:
    T *m_Object = nullptr;
};

} // namespace TUVIKPP_3_12_0
