// A console tool started by double-click gets a console window that closes
// when it ends; instead of running, it shows a hint long enough to be read.
#pragma once

#include <optional>

#include "cli/outcome.h"

namespace tvane::cli {

// Nothing unless the parent process is the desktop shell; otherwise writes
// the hint to standard error, waits 5 seconds and gives Failed: the run is
// over before any command.
std::optional<Outcome> ExplorerStartCheck();

}  // namespace tvane::cli
