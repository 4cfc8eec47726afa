// The logger: takes the lock, checks for a console once, builds the line and
// hands it over, in one write or, when it is long, piece by piece as it is
// built.
#include "logging/logger.h"

#include <new>
#include <stdexcept>
#include <string>

#include "logging/log_texts.h"

namespace tvane::logging {

namespace {

class PlatformSink final : public LogSink {
 public:
  constexpr PlatformSink() = default;
  bool PrepareConsole() override { return platform::PrepareErrorConsole(); }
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

std::string WriteFailedLine(const Error& failure) {
  constexpr std::string_view format = texts::kWriteFailedFormat;
  constexpr std::size_t at = format.find("%v");
  static_assert(at != std::string_view::npos);
  std::string line(format.substr(0, at));
  line += failure.Text();
  line += format.substr(at + 2);
  return line;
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
  // Only a run that logs asks about the console, and only once.
  if (!consoleChecked_) {
    console_ = sink().PrepareConsole();
    consoleChecked_ = true;
  }
  // Steps aside for the line and its note of failure alike.
  const NeighbourTurn turn(neighbour_);
  SinkPieces pieces(sink(), console_);
  MaybeError failure;
  bool outOfMemory = false;
  try {
    failure = WriteLine(pieces, kLinePieceSize, clock_(), level, message, fields);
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
