#pragma once

#include "Command.h"

namespace tqcli {

/// Adds the `select` subcommand to `parent`: the soundings to show on a chart.
Command addSelectCommand(CLI::App &parent);

} // namespace tqcli
