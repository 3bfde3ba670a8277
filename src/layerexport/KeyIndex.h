#pragma once

#include <tqtools3d/layerexport/TUVIKLayerExporter.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace TQTIN_3_12_0 {

/// The key texts of one lookup batch by text: finds the first entry whose text
/// equals a row's with one hash and, as a rule, one comparison, where a scan
/// of the batch would compare against half of it.
class KeyIndex {
public:
    static constexpr std::uint32_t NOT_FOUND = UINT32_MAX;

    /// Indexes the first `count` (at most KEY_BATCH + 1) of `texts`, which must
    /// outlive the index; of equal texts only the first entry is kept.
    KeyIndex(const std::vector<std::string> &texts, std::size_t count);

    /// The first entry whose text is `text`, or NOT_FOUND.
    std::uint32_t find(std::string_view text) const;

private:
    /// Open addressing, kept at most half full.
    static constexpr std::size_t SLOTS = 128;
    static_assert(SLOTS >= 2 * (TUVIKLayerExporter::KEY_BATCH + 1) && (SLOTS & (SLOTS - 1)) == 0);

    /// The slot that holds `text`'s entry, or the empty slot where it would go.
    std::size_t slotOf(std::string_view text) const;

    const std::vector<std::string> &m_Texts;
    std::array<std::uint32_t, SLOTS> m_Slots;
};

} // namespace TQTIN_3_12_0
