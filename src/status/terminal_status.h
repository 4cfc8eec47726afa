// Whether this run gets a status line, and the one it gets: only when
// standard error is a terminal that takes one and nobody has asked for
// plain output. Every other run writes the log lines and nothing else.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "status/status_line.h"

namespace tvane::status {

// What decides it, apart from the terminal itself.
struct Surroundings {
  bool terminal = false;             // platform::QueryErrorTerminal().present
  std::optional<std::string> term;   // TERM
  std::optional<std::string> ci;     // CI: set by continuous-integration services
  std::optional<std::string> noStatus;  // TVANE_NO_STATUS: the user's own switch
};

// A terminal whose TERM is not "dumb", with neither CI nor TVANE_NO_STATUS
// set to a non-empty value.
bool StatusWanted(const Surroundings& surroundings);

// Windows Terminal (WT_SESSION) and ConEmu (ConEmuANSI=ON) know the
// progress mark; other terminals may show it as text, so they never get it.
bool ProgressWanted(const std::optional<std::string>& wtSession, const std::optional<std::string>& conEmuAnsi);

// The status line of standard error, its thread started; none when this run
// gets none.
std::unique_ptr<StatusLine> StandardErrorStatus();

}  // namespace tvane::status
