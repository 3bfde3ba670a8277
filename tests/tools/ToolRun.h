#pragma once

#include <string>
#include <vector>

namespace tqtest {

/// What one run of the program left behind.
struct ToolRun {
    int exitCode;
    std::string output; ///< the output file's content after the run ("" when absent)
    bool outputExists;
    std::string errors; ///< standard error
    std::string base;   ///< path prefix of the run's files
};

/// How to run the program.
struct ToolCall {
    std::string arguments = ""; ///< after the program's name: subcommand and options
    std::string input = "";     ///< written to <base>.xyz, which the arguments name as {in}
    std::string oldOutput = ""; ///< when not empty, <base>.out holds it before the run
    std::string setUp = "";     ///< shell commands run before the program (limits, traps)
};

/// The folder of this test process's run files (under the test temporary folder).
const std::string &runFolder();

/// Path prefix of the files of the run called `name`, in runFolder().
std::string runBase(const std::string &name);

/// Where the names of the temporary files start under which an output to
/// `path` is written before it is renamed.
std::string temporaryPrefix(const std::string &path);

/// Runs the program as a shell would, with `{in}` and `{out}` in the
/// arguments replaced by <base>.xyz and <base>.out, and reads what it left.
ToolRun runTool(const std::string &name, const ToolCall &call);

/// The files in the folder of the run's files whose names start with `prefix`.
std::vector<std::string> filesStartingWith(const std::string &prefix);

/// The identifiers (last fields) of "x y z id" lines, sorted.
std::vector<long long> idsOf(const std::string &output, char separator = ' ');

} // namespace tqtest
