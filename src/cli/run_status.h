// The status line of one run of a recipe list, when standard error is a
// terminal that gets one: the run loop tells it of each line, the runner's
// readers feed it the line's output, and the process-wide logger lets it
// step aside for every log line. Without a status line every call here does
// nothing, and the log is written exactly as it would be without this.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "logging/logger.h"
#include "platform/platform.h"
#include "status/status_line.h"

namespace tvane::cli {

class RunStatus final : public logging::LineNeighbour {
 public:
  RunStatus();
  // Erases the status line and lets the logger go on alone.
  ~RunStatus();
  RunStatus(const RunStatus&) = delete;
  RunStatus& operator=(const RunStatus&) = delete;

  void LineStarted(std::size_t place, std::size_t count, std::string_view line);
  void LineEnded();
  // What the runner hands the line's output to; null without a status line.
  platform::OutputObserver* Observer() { return line_.get(); }

  void BeforeLine() noexcept override;
  void AfterLine() noexcept override;

 private:
  std::unique_ptr<status::StatusLine> line_;
};

}  // namespace tvane::cli
