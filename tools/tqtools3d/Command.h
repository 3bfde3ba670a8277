#pragma once

#include <CLI/CLI.hpp>

#include <functional>

namespace tqcli {

/// A subcommand of the program: its options on `app`, and `run`, which runs
/// it once they are parsed and returns an exit code.
struct Command {
    CLI::App *app;
    std::function<int()> run;
};

} // namespace tqcli
