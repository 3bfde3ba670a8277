#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace TUVIKPP_3_12_0 {

/// Hashed array tree: a growable sequence stored in blocks of B = 2^s elements
/// reached through a table of block pointers.
///
/// Element i lives in block i >> s at offset i & (B - 1). Appending copies no
/// element except when the block size changes; a checked append changes it
/// when the count leaves the band B²/2 < n < 2·B², so B stays near sqrt(n/2)
/// and the memory beyond the elements is one partly used block, the spare
/// blocks left by a shrink and a table of about n/B pointers. Every block holds
/// B default-constructed elements. The sequence owns its table and blocks.
///
/// Indexing is unchecked (asserted in debug builds). Counts above maxSize()
/// (2^30) are refused with std::bad_array_new_length. Allocation failure
/// propagates; a failure while the block size changes leaves the sequence
/// empty.
template <typename T> class TUVIKHat {
public:
    using size_type = std::uint32_t;
    using value_type = T;

    /// The largest element count of the data model.
    static constexpr size_type maxSize() { return size_type(1) << 30; }

    TUVIKHat() = default;

    /// Starts with the block size suited to `countHint` elements; allocates nothing.
    explicit TUVIKHat(size_type countHint)
        : m_Shift(shiftFor(countHint < maxSize() ? countHint : maxSize())), m_Mask((size_type(1) << m_Shift) - 1)
    {
    }

    /// Delegates to the default constructor first, so that a copy failing part
    /// way through is destroyed and frees the blocks it already holds.
    TUVIKHat(const TUVIKHat &other) : TUVIKHat() { *this = other; }

    /// Takes over the other's table and blocks; the other is left a default sequence.
    TUVIKHat(TUVIKHat &&other) noexcept { swap(other); }

    /// Empties this sequence, then copies the other's elements in index order;
    /// the block size becomes the one chosen for the other's count.
    TUVIKHat &operator=(const TUVIKHat &other)
    {
        if (this == &other)
            return *this;
        resize(0);
        if (other.m_Size != 0) {
            rebuild(other.m_Size);
            for (size_type i = 0; i < other.m_Size; ++i)
                append(other[i], false);
        }
        return *this;
    }

    TUVIKHat &operator=(TUVIKHat &&other) noexcept
    {
        if (this != &other) {
            TUVIKHat emptied(std::move(other));
            swap(emptied);
        }
        return *this;
    }

    ~TUVIKHat() { releaseAll(); }

    void swap(TUVIKHat &other) noexcept
    {
        std::swap(m_Blocks, other.m_Blocks);
        std::swap(m_BlockCount, other.m_BlockCount);
        std::swap(m_Shift, other.m_Shift);
        std::swap(m_Mask, other.m_Mask);
        std::swap(m_Size, other.m_Size);
    }

    size_type size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }

    T &operator[](size_type i)
    {
        assert(i < m_Size && "TUVIKHat index out of range");
        return inRegister(m_Blocks[i >> m_Shift])[i & m_Mask];
    }
    const T &operator[](size_type i) const
    {
        assert(i < m_Size && "TUVIKHat index out of range");
        return inRegister(m_Blocks[i >> m_Shift])[i & m_Mask];
    }

    /// Adds a copy of `value` at index size(). With `check`, an append that
    /// starts a block while the table is full may first change the block size.
    void append(const T &value, bool check = true)
    {
        if ((m_Size & m_Mask) != 0) {
            m_Blocks[m_Size >> m_Shift][m_Size & m_Mask] = value;
            ++m_Size;
            return;
        }
        appendStartingBlock(value, check);
    }

    /// Sets the element count to n; growing appends default-constructed elements.
    void resize(size_type n)
    {
        if (n > m_Size) {
            refuseBeyondDataModel(n);
            rebuild(n);
            const T fresh{};
            while (m_Size < n)
                append(fresh, false);
        } else if (n < m_Size) {
            m_Size = n;
            if (needsRebuild())
                rebuild(n);
        }
    }

    void clear() { resize(0); }

    /// True if some element equals `value` (first match in index order ends the scan).
    bool contains(const T &value) const
    {
        for (size_type i = 0; i < m_Size; ++i) {
            if ((*this)[i] == value)
                return true;
        }
        return false;
    }

    size_type blockSize() const { return m_Mask + 1; }
    size_type blockIndex(size_type i) const { return i >> m_Shift; }
    size_type blockOffset(size_type i) const { return i & m_Mask; }
    /// Number of allocated blocks, including spare ones kept after a shrink.
    size_type blockCount() const { return m_BlockCount; }

    /// The smallest s >= 1 with 4^s >= n, n read as a signed 32-bit count
    /// (so n <= 4 and negative n give 1).
    static size_type shiftFor(size_type n)
    {
        const std::int64_t count = static_cast<std::int32_t>(n);
        size_type shift = 1;
        while ((std::int64_t(1) << (2 * shift)) < count)
            ++shift;
        return shift;
    }

private:
    // Returns the block pointer unchanged but opaque to the optimiser, so that
    // the element load adds the scaled offset to it in its own address. GCC
    // otherwise folds the table load into the offset arithmetic and spends one
    // more instruction on every read. Random reads over sequences larger than
    // the caches are bound by the instructions in flight, so it shows.
    static T *inRegister(T *block)
    {
#if defined(__GNUC__)
        __asm__("" : "+r"(block));
#endif
        return block;
    }

    // The count has left the band B²/2 < n < 2·B² that suits the block size.
    bool needsRebuild() const
    {
        const size_type squared = blockSize() * blockSize();
        return m_Size >= 2 * squared || 2 * m_Size <= squared;
    }

    static void refuseBeyondDataModel(size_type n)
    {
        if (n > maxSize())
            throw std::bad_array_new_length();
    }

    // Appends at a block boundary: rebuild if allowed and due, then reuse a
    // spare block or add one (growing the table by B entries when it is full).
    void appendStartingBlock(const T &value, bool check)
    {
        refuseBeyondDataModel(m_Size + 1);
        const T copy(value); // `value` may be an element that a rebuild moves
        if (m_BlockCount % blockSize() == 0 && check && needsRebuild())
            rebuild(m_Size);
        if ((m_Size >> m_Shift) >= m_BlockCount)
            addBlock();
        m_Blocks[m_Size >> m_Shift][m_Size & m_Mask] = copy;
        ++m_Size;
    }

    void addBlock()
    {
        if (m_BlockCount % blockSize() == 0) {
            T **table = new T *[static_cast<std::size_t>(m_BlockCount) + blockSize()];
            for (size_type b = 0; b < m_BlockCount; ++b)
                table[b] = m_Blocks[b];
            delete[] m_Blocks;
            m_Blocks = table;
        }
        m_Blocks[m_BlockCount] = new T[blockSize()];
        ++m_BlockCount;
    }

    // Chooses the block size for n elements. A new size means copying every
    // element, in index order, into a fresh sequence; each old block is freed
    // as soon as its last element has been copied, so the old and the new
    // storage are never held whole at the same time.
    void rebuild(size_type n)
    {
        const size_type shift = shiftFor(n);
        if (shift == m_Shift) {
            if (n == 0)
                freeBlocksFrom(0);
            return;
        }
        TUVIKHat fresh;
        fresh.m_Shift = shift;
        fresh.m_Mask = (size_type(1) << shift) - 1;
        size_type freedBlocks = 0;
        try {
            for (size_type i = 0; i < m_Size; ++i) {
                fresh.append((*this)[i], false);
                if ((i & m_Mask) == m_Mask) {
                    delete[] m_Blocks[i >> m_Shift];
                    ++freedBlocks;
                }
            }
        } catch (...) {
            // The elements already moved are gone with their blocks: keep nothing.
            freeBlocksFrom(freedBlocks);
            delete[] m_Blocks;
            m_Blocks = nullptr;
            m_BlockCount = 0;
            m_Size = 0;
            throw;
        }
        freeBlocksFrom(freedBlocks);
        delete[] m_Blocks;
        m_Blocks = fresh.m_Blocks;
        m_BlockCount = fresh.m_BlockCount;
        m_Shift = fresh.m_Shift;
        m_Mask = fresh.m_Mask;
        fresh.m_Blocks = nullptr;
        fresh.m_BlockCount = 0;
        fresh.m_Size = 0;
    }

    // Frees blocks `first` onward; the table stays.
    void freeBlocksFrom(size_type first)
    {
        for (size_type b = first; b < m_BlockCount; ++b)
            delete[] m_Blocks[b];
        m_BlockCount = first;
    }

    void releaseAll()
    {
        freeBlocksFrom(0);
        delete[] m_Blocks;
        m_Blocks = nullptr;
    }

    T **m_Blocks = nullptr;
    size_type m_BlockCount = 0;
    size_type m_Shift = 1;
    size_type m_Mask = 1;
    size_type m_Size = 0;
};

} // namespace TUVIKPP_3_12_0
