#pragma once

#include "Command.h"

namespace tqcli {

/// Adds the `partitions` subcommand to `parent`: how a memory budget divides a survey.
Command addPartitionsCommand(CLI::App &parent);

} // namespace tqcli
