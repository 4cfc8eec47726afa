// Registration of the help switch and the parse of one command's arguments
// into switch values and positional arguments. The parser writes nothing:
// it returns its first failure for the dispatcher to report.
#pragma once

#include <string>
#include <vector>

#include "cli/command.h"
#include "error.h"

namespace tvane::cli {

// Gives the command the switch -h/--help unless it has a "help" flag; the
// switch added here carries the added-by-dispatcher mark.
void EnsureHelpSwitch(CliCommand& command);

// Sets the command's switches from `args` and leaves the positional
// arguments in its flag set.
MaybeError ParseCommandFlags(CliCommand& command, const std::vector<std::string>& args);

}  // namespace tvane::cli
