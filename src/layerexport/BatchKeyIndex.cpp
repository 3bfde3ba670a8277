/*
 * Finds a key's position in a list through an open-addressing hash table with linear probing. The
 * slots hold entry numbers, and NOT_FOUND serves both as the empty slot and as the answer for an
 * absent key.
 */
#include "BatchKeyIndex.h"

namespace TQTIN_3_12_0 {

BatchKeyIndex::BatchKeyIndex(const std::vector<std::string> &keys) : m_Keys(keys)
{
    // At most half full, so that probe runs stay short.
    std::uint32_t slots = 8;
    // Powers of two let the mask replace a modulo: 5 keys need 10 slots, so 8 doubles to 16.
    while (slots < 2 * keys.size())
        slots *= 2;
    m_Slots.assign(slots, NOT_FOUND);
    m_Mask = slots - 1;
    for (std::size_t entry = 0; entry < keys.size(); ++entry) {
        std::uint32_t slot = hash(keys[entry]) & m_Mask;
        while (m_Slots[slot] != NOT_FOUND && m_Keys[static_cast<std::size_t>(m_Slots[slot])] != keys[entry])
            slot = (slot + 1) & m_Mask;
        // A repeated key keeps its first entry.
        if (m_Slots[slot] == NOT_FOUND)
            m_Slots[slot] = static_cast<std::int32_t>(entry);
    }
}

std::int32_t BatchKeyIndex::find(std::string_view text) const
{
    // Terminates because at least half of the slots are empty.
    for (std::uint32_t slot = hash(text) & m_Mask;; slot = (slot + 1) & m_Mask) {
        const std::int32_t entry = m_Slots[slot];
        if (entry == NOT_FOUND || m_Keys[static_cast<std::size_t>(entry)] == text)
            return entry;
    }
}

// FNV-1a over the bytes.
std::uint32_t BatchKeyIndex::hash(std::string_view text)
{
    std::uint32_t value = 2166136261u;
    for (const char c : text) {
        // The cast stops bytes from 0x80 up being sign-extended where char is signed.
        value ^= static_cast<unsigned char>(c);
        value *= 16777619u;
    }
    return value;
}

} // namespace TQTIN_3_12_0
