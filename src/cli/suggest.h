// Suggestions for a mistyped command name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"

namespace tvane::cli {

// Names of available children of `command` that are close to `typed` or
// begin with it, both compared in lower case; in the children's order.
std::vector<std::string> SuggestCommands(CliCommand& command, std::string_view typed);

// Levenshtein distance counted over bytes.
std::size_t EditDistance(std::string_view a, std::string_view b);

}  // namespace tvane::cli
