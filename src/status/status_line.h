// The status line: one row below the last log line, shown only on a
// terminal while a recipe line runs for longer than a moment, saying which
// line of the list it is, for how long it has run and the latest thing it
// wrote. The run loop tells it when a line starts and ends, the child's
// readers hand it what they read (platform::OutputObserver), and whoever
// writes log lines to the same terminal lets it step aside for each of them,
// so that the screen and its scroll-back hold exactly the log lines.
//
// A thread of its own redraws it a few times a second; the readers only
// copy a few bytes under a lock that no write to the terminal ever holds.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/platform.h"
#include "status/output_tail.h"
#include "status/painter.h"

namespace tvane::status {

using Clock = std::chrono::steady_clock;

// A line that ends sooner is never shown.
inline constexpr Clock::duration kShowAfter = std::chrono::milliseconds(500);
// At most this often the text is drawn again.
inline constexpr Clock::duration kRedrawEvery = std::chrono::milliseconds(250);
// How often the thread looks whether a redraw is due.
inline constexpr Clock::duration kTick = std::chrono::milliseconds(100);

class StatusLine final : public platform::OutputObserver {
 public:
  // `progress`: the terminal takes the progress mark. `now` stands in for
  // the clock in tests.
  StatusLine(std::unique_ptr<Painter> painter, bool progress, Clock::time_point (*now)() = &Clock::now);
  // Finishes first.
  ~StatusLine();
  StatusLine(const StatusLine&) = delete;
  StatusLine& operator=(const StatusLine&) = delete;

  // Starts the thread that draws; false when no thread can be had, and then
  // nothing is ever drawn. Tests call Tick instead.
  bool Start();

  // The run loop's part, from one thread, with no child output being read.
  void LineStarted(std::size_t place, std::size_t count, std::string_view line);
  void LineEnded();
  // Erases the line and its progress mark and stops the thread; nothing is
  // drawn afterwards.
  void Finish();

  // Around each log line: erased before it, drawn again after it when due.
  void StepAside() noexcept;
  void StepBack() noexcept;

  // A reader's part: never waits for a write to the terminal.
  void OutputRead(platform::StandardStream stream, std::string_view block) noexcept override;

  // One look of the drawing thread: draws when the line has run long
  // enough and the last drawing is old enough.
  void Tick() noexcept;

 private:
  void drawLocked(Clock::time_point now);
  void eraseLocked() noexcept;
  void run();

  std::unique_ptr<Painter> painter_;
  const bool progress_;
  Clock::time_point (*const now_)();

  // Everything the run loop, the drawing thread and the log line's writer
  // share; held while the terminal is written.
  std::mutex mutex_;
  std::condition_variable wake_;
  bool running_ = false;
  std::size_t place_ = 0;
  std::size_t count_ = 0;
  std::string line_;
  Clock::time_point started_{};
  bool aside_ = false;          // a log line is being written
  bool progressShown_ = false;  // the progress mark is on
  std::string shownText_;       // on the screen; never empty when shown
  Clock::time_point drawn_{};
  bool broken_ = false;  // a write failed: nothing more is drawn
  bool finished_ = false;
  std::thread thread_;

  // Each reader owns its stream's tail; the latest of them is shared under
  // a lock of its own, held only to copy it.
  OutputTail tails_[2];
  std::mutex outputMutex_;
  BoundedText latest_;
};

}  // namespace tvane::status
