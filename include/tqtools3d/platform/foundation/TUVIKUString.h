#pragma once

#include <tqtools3d/platform/TQPlatformExport.h>

#include <unicode/unistr.h>

#include <cstdint>
#include <string>

namespace TUVIKPP_3_12_0 {

/// Unicode string on ICU's UnicodeString.
///
/// Narrow text in and out is UTF-8, whatever the process locale, so any text
/// survives a round trip. Equality is exact and case-sensitive.
class TQPLATFORM_EXPORT TUVIKUString {
public:
    TUVIKUString() = default;
    /// From narrow UTF-8 text; null gives the empty string.
    TUVIKUString(const char *text);
    TUVIKUString(const std::string &text);
    explicit TUVIKUString(const icu::UnicodeString &text);
    TUVIKUString(const TUVIKUString &other);
    TUVIKUString &operator=(const TUVIKUString &other);
    ~TUVIKUString();

    /// Length in UTF-16 code units, as ICU counts it.
    std::int32_t length() const { return m_Text.length(); }
    bool isEmpty() const { return m_Text.isEmpty(); }

    TUVIKUString &append(const TUVIKUString &tail);
    TUVIKUString &append(const char *tail);

    /// Replaces every occurrence of `from` by `to`; returns the number replaced.
    /// An empty `from` replaces nothing.
    std::int32_t findAndReplace(const TUVIKUString &from, const TUVIKUString &to);

    /// Narrow UTF-8 text, valid until the string is next changed or destroyed.
    const char *c_str() const;

    const icu::UnicodeString &getUnicodeString() const { return m_Text; }

    bool operator==(const TUVIKUString &other) const { return m_Text == other.m_Text; }
    bool operator!=(const TUVIKUString &other) const { return !(m_Text == other.m_Text); }
    /// Code-unit order, for sorted containers.
    bool operator<(const TUVIKUString &other) const { return m_Text < other.m_Text; }

private:
    icu::UnicodeString m_Text;
    mutable std::string m_Narrow;
};

} // namespace TUVIKPP_3_12_0
