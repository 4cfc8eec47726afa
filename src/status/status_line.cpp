/*
 * Draws one status row from a background thread while other threads supply its contents.
 * LineStarted records the line and opens drawing, OutputRead publishes the newest output, and Tick
 * composes the text from both and writes it if it changed. Where both locks are held, mutex_ is
 * taken before outputMutex_; keep that order, or two threads could block each other.
 */
#include "status/status_line.h"

#include <exception>
#include <new>
#include <system_error>
#include <utility>

#include "status/status_text.h"

namespace tvane::status {

StatusLine::StatusLine(std::unique_ptr<Painter> painter, bool progress, Clock::time_point (*now)())
    : painter_(std::move(painter)), progress_(progress), now_(now) {}

StatusLine::~StatusLine() { Finish(); }

bool StatusLine::Start() {
  try {
    thread_ = std::thread(&StatusLine::run, this);
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

void StatusLine::LineStarted(std::size_t place, std::size_t count, std::string_view line) {
  std::lock_guard lock(mutex_);
  // No reader runs between two lines, so the tails are the run loop's now.
  for (OutputTail& tail : tails_) tail.Clear();
  {
    std::lock_guard output(outputMutex_);
    latest_.Clear();
  }
  try {
    line_.assign(line);
  } catch (const std::bad_alloc&) {
    line_.clear();
  }
  place_ = place;
  count_ = count;
  started_ = now_();
  running_ = true;
}

void StatusLine::LineEnded() {
  std::lock_guard lock(mutex_);
  running_ = false;
  eraseLocked();
}

void StatusLine::Finish() {
  {
    // The flag is set under the lock, but the lock is released before the join: the thread needs
    // it to leave its wait.
    std::lock_guard lock(mutex_);
    if (finished_) return;
    finished_ = true;
    running_ = false;
    eraseLocked();
    if (progressShown_ && !broken_) {
      try {
        (void)painter_->Progress(false);
      } catch (const std::exception&) {
      }
      progressShown_ = false;
    }
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void StatusLine::StepAside() noexcept {
  std::lock_guard lock(mutex_);
  aside_ = true;
  eraseLocked();
}

void StatusLine::StepBack() noexcept {
  std::lock_guard lock(mutex_);
  aside_ = false;
}

void StatusLine::OutputRead(platform::StandardStream stream, std::string_view block) noexcept {
  OutputTail& tail = tails_[stream == platform::StandardStream::Output ? 0 : 1];
  // Feeding needs no lock, since each stream has its own tail; only the copy into latest_ does.
  if (!tail.Feed(block)) return;
  std::lock_guard lock(outputMutex_);
  latest_.Assign(tail.Latest());
}

void StatusLine::Tick() noexcept {
  std::lock_guard lock(mutex_);
  try {
    drawLocked(now_());
  } catch (const std::exception&) {
    // Without memory for the text this turn draws nothing; the next tries
    // again.
  }
}

void StatusLine::drawLocked(Clock::time_point now) {
  if (!running_ || aside_ || broken_ || finished_) return;
  if (now - started_ < kShowAfter) return;
  // An erased row skips this wait: after StepBack the next tick can redraw at once, while a text
  // still shown stays at least 250 ms.
  if (!shownText_.empty() && now - drawn_ < kRedrawEvery) return;
  std::string output;
  {
    std::lock_guard lock(outputMutex_);
    output.assign(latest_.View());
  }
  const StatusFacts facts{place_, count_, std::chrono::duration_cast<std::chrono::seconds>(now - started_),
                          line_, output};
  const int columns = painter_->Columns();
  if (columns <= 0) return;
  std::string text = StatusText(facts, columns);
  // Set even when the text turns out unchanged, so composing it keeps to the same pace.
  drawn_ = now;
  if (text == shownText_) return;
  // The mark goes on with the first drawing and stays on between lines until Finish.
  if (progress_ && !progressShown_) {
    if (!painter_->Progress(true)) {
      broken_ = true;
      return;
    }
    progressShown_ = true;
  }
  if (!painter_->Show(text)) {
    broken_ = true;
    return;
  }
  shownText_ = std::move(text);
}

void StatusLine::eraseLocked() noexcept {
  if (shownText_.empty()) return;
  shownText_.clear();
  try {
    if (!painter_->Erase()) broken_ = true;
  } catch (const std::exception&) {
    broken_ = true;
  }
}

void StatusLine::run() {
  std::unique_lock lock(mutex_);
  while (!finished_) {
    wake_.wait_for(lock, kTick);
    if (finished_) break;
    // Tick locks mutex_ itself, and a std::mutex is not recursive: holding it here would deadlock.
    lock.unlock();
    Tick();
    lock.lock();
  }
}

}  // namespace tvane::status
