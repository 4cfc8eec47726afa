// How a run of the program ended. Every failure is reported where it
// happens; what reaches the entry is only whether there was one, and the
// entry alone turns that into the exit status.
#pragma once

namespace tvane::cli {

// Failed: a failure was met and has been reported (a command-line error, a
// recipe that cannot be read, a line that failed, a start from the desktop,
// help or a completion error line that could not be written). Interrupted:
// an interrupt stopped a run, whose last record says so; the program then
// ends as the interrupt would have ended it.
enum class Outcome { Ok, Failed, Interrupted };

}  // namespace tvane::cli
