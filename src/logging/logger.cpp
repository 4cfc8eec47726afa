// The logger: takes the lock, checks for a console once, builds the line and
// hands it over, in one write or, when it is long, piece by piece as it is
// built; to a file always in one write.
#include "logging/logger.h"

#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "logging/log_texts.h"
#include "platform/output_buffer.h"
#include "text/splice.h"

namespace tvane::logging {

namespace {

class PlatformSink final : public LogSink {
 public:
  constexpr PlatformSink() = default;
  bool PrepareConsole() override { return platform::PrepareErrorConsole(); }
  bool IsFile() override { return platform::StandardErrorIsFile(); }
  MaybeError WriteConsole(std::string_view line) override { return platform::WriteErrorConsole(line); }
  MaybeError WriteStream(std::string_view line) override {
    return platform::WriteStandard(platform::StandardStream::Error, line);
  }
};

// The pieces of one line, to the console or the stream as the check found.
class SinkPieces final : public LinePieces {
 public:
  SinkPieces(LogSink& sink, bool console) : sink_(sink), console_(console) {}
  MaybeError Put(std::string_view piece) override {
    return console_ ? sink_.WriteConsole(piece) : sink_.WriteStream(piece);
  }

 private:
  LogSink& sink_;
  bool console_;
};

// The pieces of one line for a file, gathered and written in one call once
// the line is built: the system keeps a write whole against other
// processes appending to the same file only when it is one call, and a
// line cut by theirs is a corrupted record. A line of one piece goes out as
// it is. The block grows without copying where the system allows it
// (platform::OutputBuffer), so the line costs its own size. When it cannot
// grow, what it holds goes out, and the rest piece by piece.
class FileLine final : public LinePieces {
 public:
  FileLine(LogSink& sink, std::size_t pieceSize) : sink_(sink), pieceSize_(pieceSize) {}
  MaybeError Put(std::string_view piece) override {
    // Pieces are handed over full, so a short one with nothing before it
    // is the whole line.
    if (inPieces_ || (block_.empty() && piece.size() < pieceSize_)) return sink_.WriteStream(piece);
    if (block_.MakeRoom(piece.size())) {
      block_.Prepare(piece.size());
      std::memcpy(block_.End(), piece.data(), piece.size());
      block_.Grow(piece.size());
      return std::nullopt;
    }
    inPieces_ = true;
    if (MaybeError failure = Finish()) return failure;
    return sink_.WriteStream(piece);
  }
  // Writes what is gathered, and lets its memory go.
  MaybeError Finish() {
    if (block_.empty()) return std::nullopt;
    MaybeError failure = sink_.WriteStream(block_.View());
    block_.Clear();
    return failure;
  }

 private:
  LogSink& sink_;
  std::size_t pieceSize_;
  platform::OutputBuffer block_;
  bool inPieces_ = false;
};

std::string WriteFailedLine(const Error& failure) {
  return text::Splice(texts::kWriteFailedFormat, "%v", failure.Text());
}

// The neighbour's turn around one line, on every path out of the write.
class NeighbourTurn {
 public:
  explicit NeighbourTurn(LineNeighbour* neighbour) : neighbour_(neighbour) {
    if (neighbour_ != nullptr) neighbour_->BeforeLine();
  }
  NeighbourTurn(const NeighbourTurn&) = delete;
  NeighbourTurn& operator=(const NeighbourTurn&) = delete;
  ~NeighbourTurn() {
    if (neighbour_ != nullptr) neighbour_->AfterLine();
  }

 private:
  LineNeighbour* neighbour_;
};

// Both are constant-initialised and trivially destroyed, so that code
// running before main or after it may log.
constinit PlatformSink platformSink;

}  // namespace

constinit Logger log;

LogSink& StandardErrorSink() { return platformSink; }

platform::CivilTime CurrentLocalTime() {
  return platform::LocalTime(platform::UnixSecondsNow());
}

void Logger::LogInfo(std::string_view text) { Log(Level::Info, text); }

void Logger::LogWarning(std::string_view text) { Log(Level::Warning, text); }

void Logger::LogError(const Error& err) { Log(Level::Error, err.Text()); }

void Logger::LogErrorWith(const Error& err, std::string_view text) {
  const Field field{texts::kErrorKey, err.Text()};
  Log(Level::Error, text, std::span<const Field>(&field, 1));
}

void Logger::Log(Level level, std::string_view message, std::span<const Field> fields) {
  if (!IsEnabled(level)) return;
  std::lock_guard lock(mutex_);
  // Only a run that logs asks about the console and the file, and only
  // once.
  if (!consoleChecked_) {
    console_ = sink().PrepareConsole();
    file_ = !console_ && sink().IsFile();
    consoleChecked_ = true;
  }
  // Steps aside for the line and its note of failure alike.
  const NeighbourTurn turn(neighbour_);
  SinkPieces pieces(sink(), console_);
  MaybeError failure;
  bool outOfMemory = false;
  try {
    if (file_) {
      FileLine line(sink(), kLinePieceSize);
      failure = WriteLine(line, kLinePieceSize, clock_(), level, message, fields);
      if (!failure) failure = line.Finish();
    } else {
      failure = WriteLine(pieces, kLinePieceSize, clock_(), level, message, fields);
    }
  } catch (const std::bad_alloc&) {
    // Not even one piece fits, or the console's wide form of one.
    outOfMemory = true;
  } catch (const std::length_error&) {
    outOfMemory = true;
  }
  if (outOfMemory) failure = Error(platform::OutOfMemoryText());
  if (!failure) return;
  try {
    (void)pieces.Put(WriteFailedLine(*failure));
  } catch (const std::bad_alloc&) {
    // Nothing is left to say it with.
  }
}

void Logger::SetNeighbour(LineNeighbour* neighbour) {
  std::lock_guard lock(mutex_);
  neighbour_ = neighbour;
}

}  // namespace tvane::logging
