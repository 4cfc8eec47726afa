// The last record of a run of a recipe list, the one a reader of a CI log
// sees first: the words of success, or how many lines failed with each of
// them named by its place, its text and its verdict, so that the record
// alone tells what to look at; after an interrupt, what interrupted the run
// and in which line, so that the log never ends on a line that seems to
// hang. The run loop keeps a tally of what happened and logs what EndingOf
// makes of it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "error.h"
#include "logging/level.h"
#include "logging/logger.h"
#include "platform/interrupts.h"

namespace tvane::cli {

// The longest line text an ending shows whole, in columns as the log shows
// it; a longer one keeps its start and its end.
inline constexpr int kShownLineColumns = 60;

// A recipe line as an ending names it: its text, or, when that is wider
// than kShownLineColumns, its start and end around "…". Widths count what
// the log's quoting writes: a character it escapes by its escape, any other
// by its columns on a terminal. Cuts fall between characters; the text is
// left raw for the log to quote.
std::string ShownLineText(std::string_view line);

// "<place>: <ShownLineText>", the place counted from 1.
std::string LineReference(std::size_t place, std::string_view line);

struct FailedLine {
  std::size_t place;     // 1 for the first line of the list
  std::string_view line;  // the recipe's text, which outlives the ending
  Error verdict;          // the failure its own record logged
};

// Where an interrupt stopped a run.
struct Interruption {
  std::string_view by;    // what interrupted it (InterruptName)
  std::size_t place = 0;  // the line it came in or before, from 1
  std::string_view line;
  bool during = false;    // it came while the line ran, not before it started
};

// What a run of one list came to, told by the run loop as it goes.
class RunTally {
 public:
  explicit RunTally(std::size_t lines) : lines_(lines) {}

  // Never fails: when memory runs out for the details, the count still
  // holds and the ending leaves the failed lines unnamed.
  void LineFailed(std::size_t place, std::string_view line, Error verdict) noexcept;
  // The lines after a failure that ended the list.
  void LinesNotRun(std::size_t count) noexcept { notRun_ += count; }
  // An interrupt ended the run; the lines after it count as not run.
  void Interrupted(std::string_view by, std::size_t place, std::string_view line, bool during) noexcept;

  std::size_t Lines() const { return lines_; }
  std::size_t FailedCount() const { return failedCount_; }
  std::size_t NotRun() const { return notRun_; }
  // Every failed line in list order, or fewer when memory ran out.
  const std::vector<FailedLine>& Failed() const { return failed_; }
  bool AllFailedKept() const { return failed_.size() == failedCount_; }
  bool WasInterrupted() const { return interruption_.place != 0; }
  const Interruption& InterruptedAt() const { return interruption_; }

 private:
  std::size_t lines_;
  std::size_t failedCount_ = 0;
  std::size_t notRun_ = 0;
  std::vector<FailedLine> failed_;
  Interruption interruption_;
};

struct EndingField {
  std::string_view key;
  std::string value;
};

// One log record, whole: what the run loop hands the logger.
struct RunEnding {
  logging::Level level = logging::Level::Info;
  std::string message;
  std::vector<EndingField> fields;  // ordered by key, as the log writes them

  void Log(logging::Logger& to) const;
};

// "Commands completed successfully" at info when no line failed; else at
// error "<failed> of <lines> commands failed", with "; <n> not run" when
// the list was ended early, and the field "failed" naming each failed line
// as "<LineReference> (<verdict>)", joined by "; ". An interrupted run ends
// at error whatever failed: "interrupted by <what> in line <k> of <lines>;
// <failed> of <lines> commands failed; <n> not run", the field "failed" as
// above when lines failed, and the field "line" with the LineReference of
// the line it came in.
RunEnding EndingOf(const RunTally& tally);

// The end of a run interrupted while the recipe was read.
RunEnding InterruptedWhileReading(std::string_view by);

// The words for what interrupted a run ("Ctrl-C", "SIGTERM").
std::string_view InterruptName(platform::InterruptCause cause);

}  // namespace tvane::cli
