/*
 * Checks the status lookup against the header sources themselves, so a constant added to a header
 * without a name or message makes the test fail with no change here. One helper scans the folder
 * TQ_PUBLIC_HEADERS and maps each value to its qualified name. The first test then looks up each
 * non-zero value, and the second pins success and an unknown code.
 */
#include <tqtools3d/status/TUVIKStatusName.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

namespace {

using TQTIN_3_12_0::statusMessage;
using TQTIN_3_12_0::statusName;

// Every "constexpr long NAME = VALUE;" of every status header, with the
// namespace it stands in, read from the headers themselves.
std::multimap<long, std::string> constantsOfTheStatusHeaders()
{
    // Both patterns are anchored at the start of the line, so indented declarations are not
    // collected.
    const std::regex space(R"(^namespace (\w+) \{)");
    const std::regex constant(R"(^constexpr long (\w+) = (-?\d+);)");
    const std::regex platform(R"(/platform/)");
    // A multimap keeps both names when two constants share a value; a map would drop the second
    // and hide the clash.
    std::multimap<long, std::string> constants;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(TQ_PUBLIC_HEADERS)) {
        const std::string path = entry.path().string();
        // The length is tested first because compare throws when its start position lies beyond
        // the end, and size() - 8 would wrap round for a shorter path.
        if (!entry.is_regular_file() || path.size() < 8 || path.compare(path.size() - 8, 8, "Status.h") != 0)
            continue;
        std::ifstream in(path);
        std::string line, current;
        const std::string prefix = std::regex_search(path, platform) ? "TUVIKPP_3_12_0::" : "";
        std::smatch match;
        while (std::getline(in, line)) {
            // The two outer namespaces are passed over, so current keeps the inner one that
            // qualifies the constants after it.
            if (std::regex_search(line, match, space) && match[1] != "TUVIKPP_3_12_0" && match[1] != "TQTIN_3_12_0")
                current = match[1];
            else if (std::regex_search(line, match, constant))
                constants.emplace(std::stol(match[2]), prefix + current + "::" + std::string(match[1]));
        }
    }
    return constants;
}

TEST(StatusName, NamesEveryConstantOfEveryStatusHeader)
{
    const std::multimap<long, std::string> constants = constantsOfTheStatusHeaders();
    // Guards against a scan that finds little or nothing, with which the loop below would pass
    // without checking much.
    ASSERT_GT(constants.size(), 50u);
    for (const auto &[value, name] : constants) {
        if (value == 0)
            continue; // the OK of several headers
        EXPECT_EQ(constants.count(value), 1u) << value << " is the value of more than one status";
        EXPECT_EQ(statusName(value), name) << value;
        // 123456789 is a code no status uses, so its message is the fallback that a known status
        // must not get.
        EXPECT_STRNE(statusMessage(value), statusMessage(123456789)) << name << " has no message";
    }
}

TEST(StatusName, SuccessAndUnknownCodes)
{
    EXPECT_STREQ(statusName(0), "OK");
    EXPECT_STREQ(statusName(-1), "TUVIKSuppressionStatus::CANCELLED");
    EXPECT_STREQ(statusName(123456789), "UNKNOWN");
    EXPECT_STREQ(statusMessage(0), "success");
}

} // namespace
