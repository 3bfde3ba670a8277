#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <new>
#include <utility>

namespace TUVIKPP_3_12_0 {

/// Singly linked list, walked from the head in the order of appending.
/// Destroying the list frees its list nodes, never the objects that pointer
/// values point to. Nodes are carved from blocks that grow with the list
/// (removed nodes are reused), so long lists cost few allocations.
template <typename T> class TUVIKSList {
    struct Node {
        T value;
        Node *next;
    };
    /// A block of node slots; the slots follow the header in the same allocation.
    struct Block {
        Block *next;
        std::uint32_t capacity;
        std::uint32_t used;
        Node *slot(std::uint32_t i)
        {
            return reinterpret_cast<Node *>(reinterpret_cast<unsigned char *>(this) + slotsOffset()) + i;
        }
        static constexpr std::size_t slotsOffset()
        {
            return (sizeof(Block) + alignof(Node) - 1) / alignof(Node) * alignof(Node);
        }
    };
    static constexpr std::uint32_t FIRST_BLOCK = 8;
    static constexpr std::uint32_t LARGEST_BLOCK = 4096;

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
        Node *node = new (allocateNode()) Node{std::move(value), nullptr};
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
        m_Head = new (allocateNode()) Node{std::move(value), m_Head};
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
        old->~Node();
        old->next = m_FreeNodes;
        m_FreeNodes = old;
        --m_Count;
    }

    /// Removes every value and frees all node storage.
    void clear()
    {
        while (m_Head)
            removeFirst();
        while (m_Blocks) {
            Block *block = m_Blocks;
            m_Blocks = block->next;
            ::operator delete(block);
        }
        m_FreeNodes = nullptr;
    }

    const T &first() const { return m_Head->value; }
    std::uint32_t size() const { return m_Count; }
    bool isEmpty() const { return m_Head == nullptr; }
    const_iterator begin() const { return const_iterator(m_Head); }
    const_iterator end() const { return const_iterator(nullptr); }

private:
    // Raw storage for one node: a reused one, else the next slot of the
    // newest block, else a fresh block twice the size of the last.
    void *allocateNode()
    {
        if (m_FreeNodes) {
            Node *node = m_FreeNodes;
            m_FreeNodes = node->next;
            return node;
        }
        if (!m_Blocks || m_Blocks->used == m_Blocks->capacity) {
            const std::uint32_t capacity =
                m_Blocks ? (m_Blocks->capacity < LARGEST_BLOCK ? m_Blocks->capacity * 2 : LARGEST_BLOCK) : FIRST_BLOCK;
            void *storage = ::operator new(Block::slotsOffset() + sizeof(Node) * capacity);
            m_Blocks = new (storage) Block{m_Blocks, capacity, 0};
        }
        return m_Blocks->slot(m_Blocks->used++);
    }

    Node *m_Head = nullptr;
    Node *m_Tail = nullptr;
    std::uint32_t m_Count = 0;
    Block *m_Blocks = nullptr;
    Node *m_FreeNodes = nullptr;
};

} // namespace TUVIKPP_3_12_0
