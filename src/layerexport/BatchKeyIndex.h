#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace TQTIN_3_12_0 {

/// Finds the first entry of a lookup batch whose narrow key text equals a
/// row's text, byte for byte: a small open-addressing table over the batch's
/// keys, built once per statement, with no allocation per row.
///
/// The keys are referred to, not copied; they stay alive and unchanged while
/// the index is used.
class BatchKeyIndex {
public:
    static constexpr std::int32_t NOT_FOUND = -1;

    explicit BatchKeyIndex(const std::vector<std::string> &keys);

    /// The first entry whose text is `text`, or NOT_FOUND.
    std::int32_t find(std::string_view text) const;

private:
    static std::uint32_t hash(std::string_view text);

    const std::vector<std::string> &m_Keys;
    std::vector<std::int32_t> m_Slots; ///< entry per slot, NOT_FOUND when free
    std::uint32_t m_Mask = 0;
};

} // namespace TQTIN_3_12_0
