// The `help` command that Dispatch adds to the root: `tvane help up` shows
// the help of `up`.
#pragma once

#include <memory>

#include "cli/command.h"

namespace tvane::cli {

std::unique_ptr<CliCommand> NewHelpCommand(CliCommand& root);

}  // namespace tvane::cli
