// The `help` command of the root: `tvane help up` shows the help of `up`.
// A hidden command, and anything below one, is no help topic.
#pragma once

#include <memory>

#include "cli/command.h"

namespace tvane::cli {

std::unique_ptr<CliCommand> NewHelpCommand(CliCommand& root);

}  // namespace tvane::cli
