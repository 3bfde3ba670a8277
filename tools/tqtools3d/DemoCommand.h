#pragma once

#include "Command.h"

#include <functional>
#include <string>
#include <vector>

namespace tqcli {

/// Runs one command line of the program (without its name) and returns its exit code.
using CommandLineRunner = std::function<int(std::vector<std::string>)>;

/// Adds the `demo` subcommand to `parent`: a made-up survey through every
/// other subcommand, each run through `run` as a user would type it.
Command addDemoCommand(CLI::App &parent, CommandLineRunner run);

} // namespace tqcli
