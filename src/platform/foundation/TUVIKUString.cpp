/*
 * Wraps an ICU Unicode string, decoding UTF-8 on the way in and encoding it again on request. Null
 * C strings are treated as empty text by both the constructor and append.
 */
#include <tqtools3d/platform/foundation/TUVIKUString.h>

namespace TUVIKPP_3_12_0 {

TUVIKUString::TUVIKUString(const char *text)
{
    if (text)
        m_Text = icu::UnicodeString::fromUTF8(text);
}

TUVIKUString::TUVIKUString(const std::string &text) : m_Text(icu::UnicodeString::fromUTF8(text)) {}

TUVIKUString::TUVIKUString(const icu::UnicodeString &text) : m_Text(text) {}

TUVIKUString::TUVIKUString(const TUVIKUString &other) : m_Text(other.m_Text) {}

TUVIKUString &TUVIKUString::operator=(const TUVIKUString &other)
{
    if (this != &other)
        m_Text = other.m_Text;
    return *this;
}

TUVIKUString::~TUVIKUString() = default;

TUVIKUString &TUVIKUString::append(const TUVIKUString &tail)
{
    m_Text.append(tail.m_Text);
    return *this;
}

TUVIKUString &TUVIKUString::append(const char *tail)
{
    if (tail)
        m_Text.append(icu::UnicodeString::fromUTF8(tail));
    return *this;
}

std::int32_t TUVIKUString::findAndReplace(const TUVIKUString &from, const TUVIKUString &to)
{
    if (from.m_Text.isEmpty())
        return 0;
    // Walk left to right so that replacement text is never searched again.
    std::int32_t count = 0;
    std::int32_t at = m_Text.indexOf(from.m_Text);
    while (at >= 0) {
        m_Text.replace(at, from.m_Text.length(), to.m_Text);
        ++count;
        // Replacing "a" with "aa" in "aba" matches at 0, resumes at 2, matches at 3 and ends with
        // "aabaa" and a count of 2. Resuming at the match itself would loop forever here.
        at = m_Text.indexOf(from.m_Text, at + to.m_Text.length());
    }
    return count;
}

const char *TUVIKUString::c_str() const
{
    // toUTF8String appends, so the old contents must go first. The buffer is reused, so a later
    // c_str() call on this object invalidates the earlier pointer, and concurrent calls need
    // outside locking even though the method is const.
    m_Narrow.clear();
    m_Text.toUTF8String(m_Narrow);
    return m_Narrow.c_str();
}

} // namespace TUVIKPP_3_12_0
