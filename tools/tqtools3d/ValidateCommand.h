#pragma once

#include "Command.h"

namespace tqcli {

/// Adds the `validate` subcommand to `parent`: whether a selection is fit for a chart.
Command addValidateCommand(CLI::App &parent);

} // namespace tqcli
