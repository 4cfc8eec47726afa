// The help text that the user asks for and the usage text that follows a
// command-line error, rendered from the command record.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "cli/command.h"
#include "error.h"

namespace tvane::cli {

// Writes HelpText(command) to standard output.
MaybeError ShowHelp(CliCommand& command);

std::string HelpText(CliCommand& command);

// Renders the command list sorted, so it sorts the children in place.
std::string UsageText(CliCommand& command);

// One line per visible flag, descriptions aligned in one column.
std::string FlagUsageLines(const CliFlagSet& flags);

std::string PadRight(std::string_view text, std::size_t width);

// Removes trailing white space, Unicode space characters included.
std::string TrimTrailingSpace(std::string_view text);

}  // namespace tvane::cli
