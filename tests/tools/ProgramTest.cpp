// The pieces every subcommand shares: version, exit codes, whole outputs.
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <string>

using tqtest::runTool;
using tqtest::ToolCall;

namespace {

// `count` soundings 100 m apart along x.
std::string spreadSoundings(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::to_string(100 * i) + " 0 5\n";
    return text;
}

} // namespace

TEST(tqtools3d, NamesItsVersionAndRefusesAMissingSubcommand)
{
    const tqtest::ToolRun version = runTool("version", {"--version > {out}", ""});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, "tqtools3d " TQTOOLS3D_VERSION "\n");

    const tqtest::ToolRun none = runTool("no_subcommand", {"", ""});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_NE(none.errors.find("subcommand"), std::string::npos) << none.errors;

    const tqtest::ToolRun help = runTool("help", {"select --help > {out}", ""});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("Example:"), std::string::npos) << help.output;
}

TEST(tqtools3d, AFailedRunLeavesAnOldOutputWholeAndNoNewFile)
{
    const std::string old = "an earlier output\n";
    const struct {
        const char *name;
        ToolCall call;
        int exitCode;
        const char *message;
    } cases[] = {
        {"bad_line", {"select {in} -o {out}", "0 0 5\n1 2\n", old}, 2, "line 2"},
        {"library_refusal",
         {"select --radius 0:10:-1 {in} -o {out}", "0 0 5\n", old},
         2,
         "TUVIKSelectionStatus::RADIUS_BAND_BAD"},
        // The write fails part way: a file-size limit of 1 KiB, and the signal it raises ignored.
        {"short_write",
         {"select --ground --radius=-100:100:1 {in} -o {out}", spreadSoundings(500), old,
          "ulimit -f 1; trap '' XFSZ; "},
         2,
         "cannot be written"},
        {"bad_line_new_name", {"select {in} -o {out}", "0 0 5\n1 2\n"}, 2, "line 2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const tqtest::ToolRun run = runTool(c.name, c.call);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        EXPECT_EQ(run.outputExists, !c.call.oldOutput.empty());
        EXPECT_EQ(run.output, c.call.oldOutput);
        // No temporary file is left beside the target.
        EXPECT_EQ(tqtest::filesStartingWith(run.base.substr(0, run.base.rfind('/') + 1) + ".tqtools3d_" + c.name),
                  std::vector<std::string>{});
    }
}
