#pragma once

#include "Command.h"

namespace tqcli {

/// Adds the `export` subcommand to `parent`: a vector layer's 3-D points.
Command addExportCommand(CLI::App &parent);

} // namespace tqcli
