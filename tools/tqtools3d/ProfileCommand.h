#pragma once

#include "Command.h"

namespace tqcli {

/// Adds the `profile` subcommand to `parent`: heights of a grid along a line.
Command addProfileCommand(CLI::App &parent);

} // namespace tqcli
