/*
 * Stores each value in its own heap node and keeps the head, tail and count in step as nodes are
 * added at either end or removed from the front. Iterators give read-only access and hold the list
 * as well as the node, because the end position is a null node with no links of its own. A list
 * can be moved but not copied, so each node has one owner.
 */
#pragma once

#include <cstdint>
#include <iterator>
#include <utility>

namespace TUVIKPP_3_12_0 {

/// Doubly linked list, walked from the head (or back from the tail).
/// Destroying the list frees its list nodes, never the objects that pointer
/// values point to. Values may be move-only handles such as TUVIKType.
template <typename T> class TUVIKDList {
    struct Node {
        T value;
        Node *prev;
        Node *next;
    };

public:
    class const_iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T *;
        using reference = const T &;

        const_iterator(const Node *node, const TUVIKDList *list) : m_Node(node), m_List(list) {}
        reference operator*() const { return m_Node->value; }
        pointer operator->() const { return &m_Node->value; }
        const_iterator &operator++()
        {
            m_Node = m_Node->next;
            return *this;
        }
        const_iterator &operator--()
        {
            // From the end position this goes to the tail: with values 1, 2, 3, stepping back from
            // end() reaches 3. Stepping back from the first value gives the end position.
            m_Node = m_Node ? m_Node->prev : m_List->m_Tail;
            return *this;
        }
        bool operator==(const const_iterator &other) const { return m_Node == other.m_Node; }
        bool operator!=(const const_iterator &other) const { return m_Node != other.m_Node; }

    private:
        const Node *m_Node;
        const TUVIKDList *m_List;
    };

    TUVIKDList() = default;
    TUVIKDList(const TUVIKDList &) = delete;
    TUVIKDList &operator=(const TUVIKDList &) = delete;
    // Takes over the nodes without moving any value; the source becomes an empty list that can be
    // filled again.
    TUVIKDList(TUVIKDList &&other) noexcept : m_Head(other.m_Head), m_Tail(other.m_Tail), m_Count(other.m_Count)
    {
        other.m_Head = other.m_Tail = nullptr;
        other.m_Count = 0;
    }
    ~TUVIKDList() { clear(); }

    /// Adds a value at the tail.
    void append(T value)
    {
        // The node is complete before any link changes, so a failed allocation leaves the list as
        // it was.
        Node *node = new Node{std::move(value), m_Tail, nullptr};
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
        Node *node = new Node{std::move(value), nullptr, m_Head};
        if (m_Head)
            m_Head->prev = node;
        else
            m_Tail = node;
        m_Head = node;
        ++m_Count;
    }

    // Does nothing on an empty list. Iterators and references to the removed value become invalid.
    void removeFirst()
    {
        if (!m_Head)
            return;
        Node *old = m_Head;
        m_Head = old->next;
        // Removing the only node must also reset the tail, or the next append would write through
        // a deleted node.
        if (m_Head)
            m_Head->prev = nullptr;
        else
            m_Tail = nullptr;
        delete old;
        --m_Count;
    }

    void clear()
    {
        while (m_Head)
            removeFirst();
    }

    // The list must not be empty here or in last(), as neither checks for a null node.
    const T &first() const { return m_Head->value; }
    const T &last() const { return m_Tail->value; }
    std::uint32_t size() const { return m_Count; }
    bool isEmpty() const { return m_Head == nullptr; }
    const_iterator begin() const { return const_iterator(m_Head, this); }
    const_iterator end() const { return const_iterator(nullptr, this); }

private:
    Node *m_Head = nullptr;
    Node *m_Tail = nullptr;
    std::uint32_t m_Count = 0;
};

} // namespace TUVIKPP_3_12_0
