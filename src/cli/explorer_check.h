// A console tool started by double-click gets a console window that closes
// when it ends; instead of running, it shows a hint long enough to be read.
#pragma once

namespace tvane::cli {

// Returns unless the parent process is the desktop shell; otherwise writes
// the hint to standard error, waits 5 seconds and ends with status 1.
void ExplorerStartCheck();

}  // namespace tvane::cli
