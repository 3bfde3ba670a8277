#pragma once

#include <cstdint>
#include <iterator>
#include <utility>

namespace TUVIKPP_3_12_0 {

/// Singly linked list, walked from the head in the order of appending.
/// Destroying the list frees its list nodes, never the objects that pointer
/// values point to.
template <typename T> class TUVIKSList {
    struct Node {
        T value;
        Node *next;
    };

public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T *;
        using reference = const T &;

        explicit const_iterator(const Node *node = nullptr) : m_Node(node) {}
        reference operator*() const { return m_Node->value; }
        pointer operator->() const { return &m_Node->value; }
        const_iterator &operator++()
        {
            m_Node = m_Node->next;
            return *this;
        }
        bool operator==(const const_iterator &other) const { return m_Node == other.m_Node; }
        bool operator!=(const const_iterator &other) const { return m_Node != other.m_Node; }

    private:
        const Node *m_Node;
    };

    TUVIKSList() = default;
    TUVIKSList(const TUVIKSList &other)
    {
        for (const T &value : other)
            append(value);
    }
    TUVIKSList &operator=(const TUVIKSList &other)
    {
        if (this != &other) {
            clear();
            for (const T &value : other)
                append(value);
        }
        return *this;
    }
    ~TUVIKSList() { clear(); }

    /// Adds a value at the tail.
    void append(T value)
    {
        Node *node = new Node{std::move(value), nullptr};
        if (m_Tail)
            m_Tail->next = node;
        else
            m_Head = node;
        m_Tail = node;
        ++m_Count;
    }

    /// Adds a value at the head.
    void prepend(T value)
    {
        m_Head = new Node{std::move(value), m_Head};
        if (!m_Tail)
            m_Tail = m_Head;
        ++m_Count;
    }

    /// Removes the head; does nothing on an empty list.
    void removeFirst()
    {
        if (!m_Head)
            return;
        Node *old = m_Head;
        m_Head = old->next;
        if (!m_Head)
            m_Tail = nullptr;
        delete old;
        --m_Count;
    }

    void clear()
    {
        while (m_Head)
            removeFirst();
    }

    const T &first() const { return m_Head->value; }
    std::uint32_t size() const { return m_Count; }
    bool isEmpty() const { return m_Head == nullptr; }
    const_iterator begin() const { return const_iterator(m_Head); }
    const_iterator end() const { return const_iterator(nullptr); }

private:
    Node *m_Head = nullptr;
    Node *m_Tail = nullptr;
    std::uint32_t m_Count = 0;
};

} // namespace TUVIKPP_3_12_0
