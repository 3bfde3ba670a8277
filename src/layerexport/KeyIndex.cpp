/*
 * Maps key texts to entry numbers through one linear probe that both filling and finding use, so a
 * text is sought exactly where it was put.
 */
#include "KeyIndex.h"

#include <functional>

namespace TQTIN_3_12_0 {

KeyIndex::KeyIndex(const std::vector<std::string> &texts, std::size_t count) : m_Texts(texts)
{
    m_Slots.fill(NOT_FOUND);
    for (std::size_t entry = 0; entry < count; ++entry) {
        std::uint32_t &slot = m_Slots[slotOf(texts[entry])];
        if (slot == NOT_FOUND)
            slot = static_cast<std::uint32_t>(entry);
    }
}

std::size_t KeyIndex::slotOf(std::string_view text) const
{
    std::size_t at = std::hash<std::string_view>{}(text) & (SLOTS - 1);
    // Wraps from slot 127 to 0; a free slot always ends the walk, since at most half are taken.
    while (m_Slots[at] != NOT_FOUND && m_Texts[m_Slots[at]] != text)
        at = (at + 1) & (SLOTS - 1);
    return at;
}

std::uint32_t KeyIndex::find(std::string_view text) const { return m_Slots[slotOf(text)]; }

} // namespace TQTIN_3_12_0
