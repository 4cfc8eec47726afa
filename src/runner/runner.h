// Runs one recipe line through the command interpreter and logs the outcome.
#pragma once

#include <string_view>

namespace tvane::runner {

// Runs `cmd /c <line>` (`sh -c <line>` on POSIX), waits for it to end and
// logs the line, then its output or its failure. Never reports back.
void ExecCommand(std::string_view cmd);

}  // namespace tvane::runner
