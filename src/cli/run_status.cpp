#include "cli/run_status.h"

#include "status/terminal_status.h"

namespace tvane::cli {

RunStatus::RunStatus() : line_(status::StandardErrorStatus()) {
  if (line_) logging::log.SetNeighbour(this);
}

RunStatus::~RunStatus() {
  if (!line_) return;
  // The status line goes before the last log line, which then stands alone.
  line_->Finish();
  logging::log.SetNeighbour(nullptr);
}

void RunStatus::LineStarted(std::size_t place, std::size_t count, std::string_view line) {
  if (line_) line_->LineStarted(place, count, line);
}

void RunStatus::LineEnded() {
  if (line_) line_->LineEnded();
}

void RunStatus::BeforeLine() noexcept { line_->StepAside(); }

void RunStatus::AfterLine() noexcept { line_->StepBack(); }

}  // namespace tvane::cli
