// The sounding text reader on small texts made to break it.
#include <tqtools3d/selection/TUVIKSelectionStatus.h>
#include <tqtools3d/selection/TUVIKSoundingTextReader.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using Reader = TQTIN_3_12_0::TUVIKSoundingTextReader;
namespace Status = TQTIN_3_12_0::TUVIKSelectionStatus;

namespace {

// "x y z id" of each sounding read, one per line.
std::string describe(const Reader::Result &result)
{
    std::string text;
    for (const auto &s : result.soundings) {
        // Three %g fields and a 64-bit id of at most 20 characters fit well within 128 bytes. %g
        // keeps six significant digits, so the expected strings hold "2000" for 2e3 and "-0.35"
        // for -3.5E-1.
        char line[128];
        std::snprintf(line, sizeof line, "%g %g %g %lld\n", s.position.x, s.position.y, s.position.z,
                      static_cast<long long>(s.id));
        text += line;
    }
    return text;
}

} // namespace

// An empty column choice leaves the layout to the reader. A header may then reorder fields:
// "ID,Z,Y,X" over "9,3,2,1" must give "1 2 3 9". Chosen positions count from 1, so "2,4,5,6" on "a
// 1 b 2 3 4" picks 1, 2, 3 and the id 4, and words in fields not chosen do no harm.
TEST(SoundingTextReader, ReadsTheTextsOfSurveysAndGisExports)
{
    // Where the data has no id, soundings are expected to be numbered from 0, with blank and #
    // lines not counted. The byte order mark is a literal of its own because a digit straight
    // after \xBF would be read as part of the hex escape.
    const struct {
        const char *name;
        std::string text;
        std::string columns;
        std::string soundings;
        std::uint64_t headers;
    } cases[] = {
        {"spaces_and_ids", "1 2 3 7\n4 5 6 8\n", "", "1 2 3 7\n4 5 6 8\n", 0},
        {"numbered_from_0", "1 2 3\n\n# note\n4 5 6", "", "1 2 3 0\n4 5 6 1\n", 0},
        {"byte_order_mark",
         "\xEF\xBB\xBF"
         "1,2,3\r\n4,5,6\r\n",
         "", "1 2 3 0\n4 5 6 1\n", 0},
        {"header_of_words", "x;y;depth\n1;2;3\n", "", "1 2 3 0\n", 1},
        {"quoted_header", "\"lon\",\"lat\",\"z\",\"id\"\n1,2,3,9\n", "", "1 2 3 9\n", 1},
        {"header_names_columns", "ID,Z,Y,X\n9,3,2,1\n", "", "1 2 3 9\n", 1},
        {"gis_export", "X,Y,Z,DEPTH\n1,2,-3,3\n", "X,Y,DEPTH", "1 2 3 0\n", 1},
        {"positions", "a 1 b 2 3 4\n", "2,4,5,6", "1 2 3 4\n", 0},
        {"plus_and_exponent", "+1 2e3 -3.5E-1\n", "", "1 2000 -0.35 0\n", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Reader::Options options;
        options.columns = c.columns;
        Reader::Result result;
        // ASSERT leaves the whole test at the first case that fails to read, since the comparisons
        // below mean nothing without a result. SCOPED_TRACE has by then put the name of the case
        // into the message.
        ASSERT_EQ(Reader::readText(c.text.data(), c.text.size(), options, result), 0) << result.problem;
        EXPECT_EQ(describe(result), c.soundings);
        EXPECT_EQ(result.numHeaderLines, c.headers);
    }
}

TEST(SoundingTextReader, RefusesTextItCannotReadWholly)
{
    // Texts are std::string so that they may hold NUL bytes. The nul_bytes case gives its length,
    // six characters and four NULs making 10; without it the constructor would stop at the first
    // NUL and the case would test a good text.
    const struct {
        const char *name;
        std::string text;
        std::string columns;
        long status;
        std::uint64_t line;
    } cases[] = {
        {"numeric_line_that_fails", "1 2 x\n", "", Status::TEXT_BAD_NUMBER, 1},
        {"short_line", "0 0 5\n1 2\n", "", Status::TEXT_FIELD_COUNT, 2},
        {"long_line", "0 0 5 1 2\n", "", Status::TEXT_FIELD_COUNT, 1},
        {"nan", "0 0 5\n1 2 nan\n", "", Status::TEXT_NOT_FINITE, 2},
        {"beyond_doubles", "0 0 1e999\n", "", Status::TEXT_NOT_FINITE, 1},
        {"bad_identifier", "0 0 5 12x\n", "", Status::TEXT_BAD_IDENTIFIER, 1},
        {"nul_bytes", std::string("0 0 5\n\0\0\0\0", 10), "", Status::TEXT_NOT_TEXT, 2},
        {"not_utf8", "0 0 5\n1 \xff\xfe 3\n", "", Status::TEXT_NOT_TEXT, 2},
        {"utf8_word", "0 0 5\n1 \xc3\xa9 3\n", "", Status::TEXT_BAD_NUMBER, 2},
        {"names_without_header", "1 2 3\n", "x,y,z", Status::TEXT_BAD_COLUMNS, 1},
        {"missing_name", "x y z\n1 2 3\n", "x,y,depth", Status::TEXT_BAD_COLUMNS, 1},
        {"malformed_choice", "1 2 3\n", "1,,3", Status::TEXT_BAD_COLUMNS, 0},
        {"same_column_twice", "1 2 3\n", "1,2,2", Status::TEXT_BAD_COLUMNS, 1},
        {"header_without_xyz", "a b c d e\n1 2 3 4 5\n", "", Status::TEXT_FIELD_COUNT, 1},
        {"chosen_column_missing", "1 2 3\n", "1,2,4", Status::TEXT_FIELD_COUNT, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Reader::Options options;
        options.columns = c.columns;
        Reader::Result result;
        // EXPECT lets the remaining cases run after a mismatch, so one run shows every refusal
        // that changed.
        EXPECT_EQ(Reader::readText(c.text.data(), c.text.size(), options, result), c.status);
        EXPECT_EQ(result.problemLine, c.line);
        EXPECT_FALSE(result.problem.empty());
    }
}

TEST(SoundingTextReader, DropsAndCountsNoData)
{
    const std::string text = "0 0 5\n1 0 1000000\n2 0 6\n";
    Reader::Options options;
    options.noData = 1e6;
    Reader::Result result;
    ASSERT_EQ(Reader::readText(text.data(), text.size(), options, result), 0);
    // The dropped middle row still uses up its number: the last sounding has id 2, not 1. Ids
    // therefore stay tied to the data lines whatever noData is set to.
    EXPECT_EQ(describe(result), "0 0 5 0\n2 0 6 2\n");
    EXPECT_EQ(result.numNoData, 1u);
    EXPECT_EQ(result.numDataLines, 3u);
    EXPECT_EQ(result.lines, (std::vector<std::uint64_t>{1, 3}));
}

TEST(SoundingTextReader, ReadsFilesInBlocksAndRefusesFolders)
{
    // Lines across the reader's blocks of 4 MiB.
    const std::string path = testing::TempDir() + "reader_blocks.xyz";
    // The 300000 lines come to 4358890 bytes, just over the 4194304 of one block, so the reader
    // needs a second one. Fewer or shorter lines could fit in a single block and leave the
    // crossing untested.
    std::string text;
    for (int i = 0; i < 300000; ++i)
        text += std::to_string(i) + " 12.5 " + std::to_string(i % 100) + "\n";
    // Binary mode keeps the newlines as they are, so the file has exactly the bytes of the text on
    // every platform.
    std::FILE *file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    Reader::Result result;
    ASSERT_EQ(Reader::readFile(path, Reader::Options{}, result), 0) << result.problem;
    // A line lost or cut in two at the block boundary would change the count, which must hold
    // before index 299999 may be used. The last z is 299999 % 100 = 99.
    ASSERT_EQ(result.soundings.size(), 300000u);
    EXPECT_EQ(result.soundings[299999].position.x, 299999.0);
    EXPECT_EQ(result.soundings[299999].position.z, 99.0);
    std::remove(path.c_str());

    EXPECT_EQ(Reader::readFile(testing::TempDir(), Reader::Options{}, result), Status::TEXT_UNREADABLE);
    // Relies on the remove above: the same path now stands for a file that does not exist, while
    // the call before it tries a folder.
    EXPECT_EQ(Reader::readFile(path, Reader::Options{}, result), Status::TEXT_UNREADABLE);
}
