// The process-wide logger `log`: one key=value line per entry on standard
// error, written whole while the logging call runs, under the logger's lock,
// so that no other line comes between its pieces. It is constant-initialised,
// so code that runs before main, in any translation unit, may already log.
#pragma once

#include <cstddef>
#include <mutex>
#include <span>
#include <string_view>

#include "error.h"
#include "logging/constant_mutex.h"
#include "logging/level.h"
#include "logging/line_format.h"
#include "platform/platform.h"

namespace tvane::logging {

// Where lines go. The logger calls PrepareConsole and IsFile once, before
// its first line, and then hands each line to WriteConsole when
// PrepareConsole returned true, else to WriteStream. A line goes in one
// call when it is short, and whatever its length when the stream is a
// file; otherwise in pieces of kLinePieceSize bytes or a little more, each
// piece ending where a character ends.
// Sinks are never owned or deleted through this interface.
class LogSink {
 public:
  virtual bool PrepareConsole() = 0;
  // A regular file, which other processes may be appending to as well.
  virtual bool IsFile() = 0;
  virtual MaybeError WriteConsole(std::string_view line) = 0;
  virtual MaybeError WriteStream(std::string_view line) = 0;

 protected:
  constexpr LogSink() = default;
  ~LogSink() = default;
};

// A line longer than this is handed over in pieces (WriteLine): the size of
// a pipe's buffer, far beyond any line but one that holds a child's output,
// which then costs this much memory beside itself instead of its size again.
// To a file such a line is gathered whole instead, and costs its size.
inline constexpr std::size_t kLinePieceSize = 64 * 1024;

// Standard error of this process, through the platform layer. Usable at any
// time, during the destruction of static objects too.
LogSink& StandardErrorSink();

// Something else that draws on the same stream, such as a status line on a
// terminal: told before and after each line the logger writes, under the
// logger's lock, so that it can step aside for the line and come back after
// it. Both calls must return at once and never log. Never owned or deleted
// through this interface.
class LineNeighbour {
 public:
  virtual void BeforeLine() noexcept = 0;
  virtual void AfterLine() noexcept = 0;

 protected:
  constexpr LineNeighbour() = default;
  ~LineNeighbour() = default;
};

// The local time of the moment of a logging call.
using CivilTimeSource = platform::CivilTime (*)();

// The wall clock in the machine's zone, whole seconds.
platform::CivilTime CurrentLocalTime();

class Logger {
 public:
  // Standard error and the wall clock.
  constexpr Logger() = default;
  // Another destination and clock, for tests.
  constexpr Logger(LogSink& sink, CivilTimeSource clock) : sink_(&sink), clock_(clock) {}

  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  // `text` at info, taken literally.
  void LogInfo(std::string_view text);
  // `text` at warning, taken literally.
  void LogWarning(std::string_view text);
  // The error's text as the message, at error.
  void LogError(const Error& err);
  // `text` at error, with the field error=<the error's text>.
  void LogErrorWith(const Error& err, std::string_view text);

  // Any level; entries below the threshold write nothing. A line that
  // cannot be written is replaced by a note of the failure, whose own
  // outcome is ignored; the caller is never told. A line written in pieces
  // stops at the piece that failed, and the note follows what went out.
  // A line for a file whose whole form does not fit in memory goes out in
  // pieces: lost to no one, though another writer may come between them.
  void Log(Level level, std::string_view message, std::span<const Field> fields = {});

  // From now on, tells `neighbour` of every line written; null: nobody. The
  // neighbour must outlive its turn.
  void SetNeighbour(LineNeighbour* neighbour);

 private:
  LogSink& sink() const { return sink_ != nullptr ? *sink_ : StandardErrorSink(); }

  ConstantMutex mutex_;
  bool consoleChecked_ = false;  // under mutex_
  bool console_ = false;
  bool file_ = false;
  LogSink* sink_ = nullptr;  // null: StandardErrorSink()
  LineNeighbour* neighbour_ = nullptr;  // under mutex_
  CivilTimeSource clock_ = &CurrentLocalTime;
};

extern Logger log;

}  // namespace tvane::logging
