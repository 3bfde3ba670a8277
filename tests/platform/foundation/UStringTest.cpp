/*
 * Checks that the string class converts between UTF-8 and its UTF-16 length independently of the C
 * locale, compares exactly, copies deeply and replaces text without rescanning its own output.
 */
#include <tqtools3d/platform/foundation/TUVIKUString.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>

using TUVIKPP_3_12_0::TUVIKUString;

TEST(TUVIKUString, NonAsciiTextSurvivesARoundTripInTheCLocale)
{
    std::setlocale(LC_ALL, "C");
    // The literal is split after \xBC because the b that follows would be read as a further hex
    // digit.
    const char *text = "Tiefe \xC3\xBC"
                       "ber 5 m \xE2\x80\x93 \xE6\xB0\xB4\xE6\xB7\xB1"; // ü, en dash, CJK
    TUVIKUString s(text);
    EXPECT_STREQ(s.c_str(), text);
    // 6 for "Tiefe ", 1 for ü, 3 for "ber", 5 for " 5 m ", then dash, space and two CJK
    // characters: 19.
    EXPECT_EQ(s.length(), 19); // UTF-16 code units, not bytes
    EXPECT_EQ(TUVIKUString(s.c_str()), s);
}

TEST(TUVIKUString, EqualityIsExactAndCaseSensitive)
{
    EXPECT_EQ(TUVIKUString("DEPTH"), TUVIKUString("DEPTH"));
    EXPECT_NE(TUVIKUString("DEPTH"), TUVIKUString("depth"));
    EXPECT_NE(TUVIKUString("DEPTH"), TUVIKUString("DEPTH "));
    EXPECT_EQ(TUVIKUString(nullptr), TUVIKUString(""));
    EXPECT_TRUE(TUVIKUString().isEmpty());
}

TEST(TUVIKUString, AppendAndCopyAreIndependent)
{
    TUVIKUString a("VAL");
    TUVIKUString b(a);
    b.append("SOU");
    a.append(TUVIKUString("_x"));
    EXPECT_STREQ(a.c_str(), "VAL_x");
    EXPECT_STREQ(b.c_str(), "VALSOU");
    b = a;
    EXPECT_EQ(b, a);
}

TEST(TUVIKUString, FindAndReplaceReplacesEveryOccurrenceOnce)
{
    struct Case {
        const char *text, *from, *to, *expected;
        int count;
    };
    // The search goes on behind the inserted text, otherwise the first case would not end. An
    // empty pattern matches nothing.
    const Case cases[] = {
        {"O'Brien's", "'", "''", "O''Brien''s", 2}, // replacement contains the pattern
        {"aaaa", "aa", "b", "bb", 2},
        {"abc", "x", "y", "abc", 0},
        {"abc", "", "y", "abc", 0},
        {"\xC3\xBC-\xC3\xBC", "\xC3\xBC", "ue", "ue-ue", 2},
    };
    for (const Case &c : cases) {
        TUVIKUString s(c.text);
        EXPECT_EQ(s.findAndReplace(c.from, c.to), c.count) << c.text;
        EXPECT_STREQ(s.c_str(), c.expected) << c.text;
    }
}
