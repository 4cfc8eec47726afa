/*
 * Decides whether a run gets a status line and builds it in steps, each of which can end in null:
 * the environment switches, the terminal query, then the start of the thread. The terminal's
 * answer picks the painter, and only one that takes sequences can get the progress mark. A
 * standard exception on the way also ends in null, so callers have one result to check.
 */
#include "status/terminal_status.h"

#include <exception>

#include "platform/platform.h"
#include "status/painter.h"

namespace tvane::status {

namespace {

// A variable set to an empty string counts as unset.
bool setNonEmpty(const std::optional<std::string>& value) { return value && !value->empty(); }

std::unique_ptr<StatusLine> standardErrorStatus() {
  // The switches first: asking a Windows console turns its sequences on.
  const Surroundings switches{true, platform::EnvironmentValue("TERM"), platform::EnvironmentValue("CI"),
                              platform::EnvironmentValue("TVANE_NO_STATUS")};
  // `terminal` is preset to true, so this tests the environment alone; `present` settles the rest
  // below.
  if (!StatusWanted(switches)) return nullptr;
  const platform::ErrorTerminal terminal = platform::QueryErrorTerminal();
  if (!terminal.present) return nullptr;
  std::unique_ptr<Painter> painter;
  bool progress = false;
  if (terminal.sequences) {
    painter = std::make_unique<SequencePainter>();
    progress = ProgressWanted(platform::EnvironmentValue("WT_SESSION"), platform::EnvironmentValue("ConEmuANSI"));
  } else {
    painter = std::make_unique<ConsoleRowPainter>();
  }
  auto status = std::make_unique<StatusLine>(std::move(painter), progress);
  if (!status->Start()) return nullptr;
  return status;
}

}  // namespace

bool StatusWanted(const Surroundings& surroundings) {
  if (!surroundings.terminal) return false;
  if (surroundings.term && *surroundings.term == "dumb") return false;
  return !setNonEmpty(surroundings.ci) && !setNonEmpty(surroundings.noStatus);
}

bool ProgressWanted(const std::optional<std::string>& wtSession, const std::optional<std::string>& conEmuAnsi) {
  // The match is exact: a ConEmuANSI of "on" does not count.
  return setNonEmpty(wtSession) || (conEmuAnsi && *conEmuAnsi == "ON");
}

std::unique_ptr<StatusLine> StandardErrorStatus() {
  try {
    return standardErrorStatus();
  } catch (const std::exception&) {
    // Without the memory for it the run goes on without a status line.
    return nullptr;
  }
}

}  // namespace tvane::status
