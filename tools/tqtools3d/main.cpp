// tqtools3d: the library's services on files, one subcommand each.
#include "Command.h"
#include "DemoCommand.h"
#include "ExitCode.h"
#include "ExportCommand.h"
#include "PartitionsCommand.h"
#include "ProfileCommand.h"
#include "SelectCommand.h"
#include "ToolVersion.h"
#include "ValidateCommand.h"
#include "pictures/PictureCanvas.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <new>
#include <string>
#include <vector>

namespace {

// Runs one command line (without the program's name); the demo runs its
// steps through it as a user would type them.
int runArguments(std::vector<std::string> arguments)
{
    CLI::App app{"Three-dimensional and hydrographic tools for charts: one subcommand each.", "tqtools3d"};
    app.set_version_flag("--version", std::string("tqtools3d ") + tqcli::TOOL_VERSION);
    app.require_subcommand(1);
    const std::vector<tqcli::Command> commands{tqcli::addSelectCommand(app),  tqcli::addValidateCommand(app),
                                               tqcli::addProfileCommand(app), tqcli::addPartitionsCommand(app),
                                               tqcli::addExportCommand(app),  tqcli::addDemoCommand(app, runArguments)};
    try {
        std::reverse(arguments.begin(), arguments.end()); // the order CLI11 takes them in
        app.parse(arguments);
    } catch (const CLI::ParseError &e) {
        // Help and the version are successes; every other option error is bad input.
        const int code = app.exit(e);
        return code == 0 ? tqcli::ExitCode::SUCCESS : tqcli::ExitCode::BAD_INPUT;
    }
    for (const auto &command : commands)
        if (command.app->parsed())
            return command.run();
    return tqcli::ExitCode::BAD_INPUT;
}

} // namespace

int main(int argc, char **argv)
{
    // A survey larger than memory ends with a message and an exit code
    // instead of an abort.
    try {
        const int code = runArguments(std::vector<std::string>(argv + 1, argv + argc));
        tqcli::releaseFontCaches();
        return code;
    } catch (const std::bad_alloc &) {
        std::cerr << "tqtools3d: not enough memory\n";
        return tqcli::ExitCode::OUT_OF_MEMORY;
    }
}
