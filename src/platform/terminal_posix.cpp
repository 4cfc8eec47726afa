// Standard error as a terminal on POSIX: a tty that, by its TERM, takes the
// usual sequences. There is no console to restore.
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "platform/platform.h"

namespace tvane::platform {

ErrorTerminal QueryErrorTerminal() {
  if (::isatty(STDERR_FILENO) == 0) return {};
  // Without TERM nothing says which sequences the terminal knows; "dumb"
  // says that it knows none.
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0' || std::string_view(term) == "dumb") return {};
  return ErrorTerminal{true, true};
}

int ErrorTerminalColumns() {
  winsize size{};
  if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

MaybeError WriteErrorTerminal(std::string_view utf8) { return WriteStandard(StandardStream::Error, utf8); }

MaybeError ShowInCursorRow(std::string_view) { return Error("no console"); }

}  // namespace tvane::platform
