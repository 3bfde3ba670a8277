// The pieces every subcommand shares: version, exit codes, whole outputs.
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

using tqtest::runTool;
using tqtest::ToolCall;

namespace {

// `count` soundings 100 m apart along x.
std::string spreadSoundings(int count)
{
    std::string text;
    // With 500 soundings the text is 4888 bytes, well past the 1 KiB limit of the short_write
    // case. Points 100 m apart stay clear of its 1 m radius, so thinning cannot shrink the output
    // below that limit.
    for (int i = 0; i < count; ++i)
        text += std::to_string(100 * i) + " 0 5\n";
    return text;
}

} // namespace

TEST(tqtools3d, NamesItsVersionAndRefusesAMissingSubcommand)
{
    // The version goes to standard output, so the shell redirects it to the file that is read back
    // as the run's output.
    const tqtest::ToolRun version = runTool("version", {"--version > {out}", ""});
    EXPECT_EQ(version.exitCode, 0);
    // The macro must be a string literal, since it is joined to its neighbours at compile time.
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
        // Filled in the order arguments, input, earlier output, shell set-up. A case that stops
        // after the input has no earlier output.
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
        // With an earlier output the file must still exist; without one, as in bad_line_new_name,
        // the failed run must not create it.
        EXPECT_EQ(run.outputExists, !c.call.oldOutput.empty());
        EXPECT_EQ(run.output, c.call.oldOutput);
        // No temporary file is left beside the target.
        EXPECT_EQ(tqtest::filesStartingWith(tqtest::temporaryPrefix(run.base)), std::vector<std::string>{});
    }
}

TEST(tqtools3d, WritesIntoPipesInPlaceAndThroughSymbolicLinks)
{
    // A pipe (as /dev/null is a device) must stay what it is, not become a regular file.
    const std::string base = tqtest::runFolder() + "tqtools3d_pipe_target";
    const std::string pipe = base + ".fifo", received = base + ".received";
    // The set-up first clears leftovers: mkfifo fails on an existing name, and an old received
    // file would satisfy the check below without any new data. The reader runs in the background
    // because opening a pipe for writing blocks until something reads it.
    const tqtest::ToolRun piped = runTool("pipe_target", {"select --mode none {in} -o " + pipe, "0 0 5\n", "",
                                                          "rm -f " + pipe + " " + received + "; mkfifo " + pipe +
                                                              "; (cat " + pipe + " > " + received + ") & "});
    EXPECT_EQ(piped.exitCode, 0) << piped.errors;
    struct stat info {};
    ASSERT_EQ(::lstat(pipe.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    std::string text;
    // The background cat may finish after the tool has exited, so the received file is polled for
    // up to 100 x 20 ms, about two seconds.
    for (int attempt = 0; attempt < 100 && text.empty(); ++attempt) {
        std::ifstream in(received);
        std::getline(in, text);
        if (text.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The input has no identifier, so the sounding's zero-based position, 0, is appended.
    EXPECT_EQ(text, "0 0 5 0");

    // A link to the output: the file it names is replaced, the link stays.
    const std::string link = tqtest::runFolder() + "tqtools3d_link_target.link";
    // The link points to the run's own output file, which holds "old" beforehand. Replacing the
    // link itself would leave that text in place and fail the output check.
    const tqtest::ToolRun linked = runTool("link_target", {"select --mode none {in} -o " + link, "1 2 3\n", "old\n",
                                                           "rm -f " + link + "; ln -s " + tqtest::runFolder() +
                                                               "tqtools3d_link_target.out " + link + "; "});
    EXPECT_EQ(linked.exitCode, 0) << linked.errors;
    EXPECT_EQ(linked.output, "1 2 3 0\n");
    // lstat examines the link itself; stat would follow it and report the regular file behind it.
    ASSERT_EQ(::lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
}
