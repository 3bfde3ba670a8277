/*
 * Runs the program under test through the shell and gathers what it leaves behind. A run's input,
 * output and standard error lie beside each other under one base path, in a folder of this
 * process, and are read back once the shell has returned. Two runs of one name share these files,
 * so the later one replaces them.
 */
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tqtest {

namespace {

std::string replaced(std::string text, const std::string &from, const std::string &to)
{
    // The search goes on behind the inserted text, so a replacement that contains the placeholder
    // is not replaced again; `from` must not be empty.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string contentOf(const std::string &path, bool &exists)
{
    std::ifstream in(path, std::ios::binary);
    // Taken from the open alone: an empty file exists and a missing one does not, though both give
    // "".
    exists = static_cast<bool>(in);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

} // namespace

const std::string &runFolder()
{
    // One folder a test process: runs of other test processes (other
    // builds on the machine) never see its files.
    static const std::string folder = [] {
        const std::string path = testing::TempDir() + "tqtools3d_tests_" + std::to_string(::getpid()) + "/";
        ::mkdir(path.c_str(), 0700);
        return path;
    }();
    return folder;
}

std::string runBase(const std::string &name) { return runFolder() + "tqtools3d_" + name; }

std::string temporaryPrefix(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    // Without a slash, npos + 1 wraps to 0: "a.svg" gives ".a.svg", and "d/a.svg" gives
    // "d/.a.svg".
    return path.substr(0, slash + 1) + "." + path.substr(slash + 1);
}

ToolRun runTool(const std::string &name, const ToolCall &call)
{
    const std::string base = runBase(name);
    std::ofstream(base + ".xyz", std::ios::binary) << call.input;
    // An output left by an earlier run of this name would otherwise pass for this run's.
    std::remove((base + ".out").c_str());
    if (!call.oldOutput.empty())
        std::ofstream(base + ".out", std::ios::binary) << call.oldOutput;
    std::string arguments = replaced(replaced(call.arguments, "{in}", base + ".xyz"), "{out}", base + ".out");
    // The set-up goes in front as it stands, so it must end with its own separator, such as a
    // semicolon.
    const std::string command = call.setUp + std::string(TQTOOLS3D_PATH) + " " + arguments + " 2> " + base + ".err";
    const int status = std::system(command.c_str());
    // A shell ended by a signal has no exit status and is reported as -1.
    ToolRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, "", false, "", base};
    run.output = contentOf(base + ".out", run.outputExists);
    bool errorsExist = false;
    run.errors = contentOf(base + ".err", errorsExist);
    return run;
}

std::vector<std::string> filesStartingWith(const std::string &prefix)
{
    const std::size_t slash = prefix.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : prefix.substr(0, slash);
    const std::string start = slash == std::string::npos ? prefix : prefix.substr(slash + 1);
    std::vector<std::string> names;
    if (DIR *dir = opendir(folder.c_str())) {
        while (const dirent *entry = readdir(dir))
            if (std::string(entry->d_name).rfind(start, 0) == 0)
                names.push_back(entry->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<long long> idsOf(const std::string &output, char separator)
{
    std::vector<long long> ids;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t last = line.rfind(separator);
        // Lines whose last field is empty or holds other characters are skipped: "0 0 5 12" gives
        // 12, "2 2 5 3 triangle" nothing.
        if (last != std::string::npos && last + 1 < line.size() &&
            line.find_first_not_of("-0123456789", last + 1) == std::string::npos)
            ids.push_back(std::stoll(line.substr(last + 1)));
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace tqtest
