#include "cli/run_ending.h"

#include <algorithm>
#include <new>
#include <utility>

#include "cli/cli_texts.h"
#include "cli/format.h"
#include "text/column_width.h"
#include "text/quote.h"
#include "text/utf8.h"

namespace tvane::cli {

namespace {

// The cut mark is one column wide.
constexpr int kCutMarkColumns = 1;

// Calls `visit(offset, width)` for each character of the line in order, an
// invalid byte counting as one character, until it returns false. The
// width is the escape's length where the log's quoting escapes the
// character (an escape is ASCII), else its columns on a terminal.
template <typename Visit>
void forEachShownCharacter(std::string_view line, Visit visit) {
  std::string quoted;
  for (std::size_t pos = 0; pos < line.size();) {
    const text::DecodedRune rune = text::DecodeUtf8(line, pos);
    const std::size_t length = std::max<std::size_t>(rune.length, 1);
    const std::string_view character = line.substr(pos, length);
    quoted.clear();
    text::AppendQuoted(quoted, character);
    const std::string_view inside = std::string_view(quoted).substr(1, quoted.size() - 2);
    const int width = inside == character ? text::ColumnWidth(rune.rune) : static_cast<int>(inside.size());
    if (!visit(pos, width)) return;
    pos += length;
  }
}

}  // namespace

std::string ShownLineText(std::string_view line) {
  int width = 0;
  forEachShownCharacter(line, [&](std::size_t, int w) {
    width += w;
    return true;
  });
  if (width <= kShownLineColumns) return std::string(line);
  const int room = kShownLineColumns - kCutMarkColumns;
  const int tailRoom = room / 2;
  const int headRoom = room - tailRoom;
  // The head ends before the first character that would pass its room; the
  // tail starts at the first character from which the rest fits its own.
  std::size_t headEnd = 0;
  bool headEnded = false;
  std::size_t tailStart = line.size();
  int used = 0;
  forEachShownCharacter(line, [&](std::size_t offset, int w) {
    if (!headEnded && used + w > headRoom) {
      headEnd = offset;
      headEnded = true;
    }
    if (width - used <= tailRoom) {
      tailStart = offset;
      return false;
    }
    used += w;
    return true;
  });
  std::string shown(line.substr(0, headEnd));
  shown += texts::kCutMark;
  shown += line.substr(tailStart);
  return shown;
}

std::string LineReference(std::size_t place, std::string_view line) {
  // Left raw: the log quotes the record's values, escapes included.
  const std::string shown = ShownLineText(line);
  return Format(texts::kLineReference, {place, Verbatim{shown}});
}

void RunTally::LineFailed(std::size_t place, std::string_view line, Error verdict) noexcept {
  ++failedCount_;
  try {
    failed_.push_back(FailedLine{place, line, std::move(verdict)});
  } catch (const std::bad_alloc&) {
    // AllFailedKept now says that the list is short.
  }
}

void RunTally::Interrupted(std::string_view by, std::size_t place, std::string_view line, bool during) noexcept {
  interruption_ = Interruption{by, place, line, during};
  notRun_ = lines_ - (during ? place : place - 1);
}

void RunEnding::Log(logging::Logger& to) const {
  std::vector<logging::Field> views;
  views.reserve(fields.size());
  for (const EndingField& field : fields) views.push_back(logging::Field{field.key, field.value});
  to.Log(level, message, views);
}

namespace {

// How many of the lines failed, and how many were not run when the list
// ended early.
std::string countsText(const RunTally& tally) {
  if (tally.NotRun() > 0) {
    return Format(texts::kLinesFailedNotRun, {tally.FailedCount(), tally.Lines(), tally.NotRun()});
  }
  return Format(tally.Lines() == 1 ? texts::kOnlyLineFailed : texts::kLinesFailed,
                {tally.FailedCount(), tally.Lines()});
}

// The field that names every failed line; none when there is no such line,
// or when memory ran out for one of them, as a list with lines missing
// would mislead where the count alone does not.
void addFailedField(const RunTally& tally, RunEnding& ending) {
  if (tally.FailedCount() == 0 || !tally.AllFailedKept()) return;
  std::string failed;
  for (const FailedLine& line : tally.Failed()) {
    if (!failed.empty()) failed += texts::kFailedLineSeparator;
    const std::string reference = LineReference(line.place, line.line);
    failed += Format(texts::kFailedLine, {Verbatim{reference}, Verbatim{line.verdict.Text()}});
  }
  ending.fields.push_back(EndingField{texts::kFailedKey, std::move(failed)});
}

}  // namespace

RunEnding EndingOf(const RunTally& tally) {
  RunEnding ending;
  if (tally.FailedCount() == 0 && !tally.WasInterrupted()) {
    ending.message = texts::kCompleted;
    return ending;
  }
  ending.level = logging::Level::Error;
  ending.message = countsText(tally);
  if (tally.WasInterrupted()) {
    const Interruption& at = tally.InterruptedAt();
    ending.message = Format(at.during ? texts::kInterruptedInLine : texts::kInterruptedBeforeLine,
                            {at.by, at.place, tally.Lines(), Verbatim{ending.message}});
  }
  try {
    addFailedField(tally, ending);
    if (tally.WasInterrupted()) {
      const Interruption& at = tally.InterruptedAt();
      ending.fields.push_back(EndingField{texts::kInterruptedLineKey, LineReference(at.place, at.line)});
    }
  } catch (const std::bad_alloc&) {
    ending.fields.clear();
  }
  return ending;
}

RunEnding InterruptedWhileReading(std::string_view by) {
  RunEnding ending;
  ending.level = logging::Level::Error;
  ending.message = Format(texts::kInterruptedReading, {by});
  return ending;
}

std::string_view InterruptName(platform::InterruptCause cause) {
  using platform::InterruptCause;
  switch (cause) {
    case InterruptCause::CtrlC:
      return texts::kByCtrlC;
    case InterruptCause::CtrlBackslash:
      return texts::kByCtrlBackslash;
    case InterruptCause::TerminalClosed:
      return texts::kByClosedTerminal;
    case InterruptCause::CtrlBreak:
      return texts::kByCtrlBreak;
    case InterruptCause::SigInt:
      return texts::kBySigInt;
    case InterruptCause::SigQuit:
      return texts::kBySigQuit;
    case InterruptCause::SigTerm:
      return texts::kBySigTerm;
    case InterruptCause::SigHup:
      return texts::kBySigHup;
    case InterruptCause::ConsoleClosed:
      return texts::kByClosedConsole;
    case InterruptCause::LogOff:
      return texts::kByLogOff;
    case InterruptCause::ShutDown:
      return texts::kByShutDown;
    case InterruptCause::None:
      break;
  }
  return texts::kByUnknown;
}

}  // namespace tvane::cli
