// The last record of a run that an interrupt stopped: what interrupted it,
// where the run stood, and how many lines had run, failed or were left, so
// that a log read from its end never ends on a line that seems to hang.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/interrupts.h"

namespace tvane::cli {

// Where a run stood when an interrupt stopped it.
struct RunPoint {
  std::size_t place = 0;   // the line's place in the list from 1; 0 while the recipe was read
  std::size_t count = 0;   // lines in the list
  std::string_view line;   // the line's text
  bool ran = false;        // the interrupt came while the line ran, not before it started
  std::size_t run = 0;     // lines run so far, this one included when it ran
  std::size_t failed = 0;  // how many of those failed
};

// The words for what interrupted the run ("Ctrl-C", "SIGTERM").
std::string_view InterruptName(platform::InterruptCause cause);

// The message of the record, for the first interrupt noted.
std::string InterruptedText(const RunPoint& point);

}  // namespace tvane::cli
