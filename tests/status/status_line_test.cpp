/*
 * Drives a StatusLine through the life of command lines and compares what it asks of its painter,
 * in order. LineStarted() and OutputRead() change what there is to show, Tick() decides whether to
 * draw it, and StepAside(), LineEnded() and Finish() take it off the row. Most tests call Tick()
 * themselves with a fake clock, which makes the times exact. The last one starts the real thread
 * and feeds output from two others at once.
 */
#include "status/status_line.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tvane::status {
namespace {

using namespace std::chrono_literals;
using platform::StandardStream;

// Global because FakeNow() is a plain function with no object to keep the time in. No lock guards
// it, so tests that use it call Tick() on their own thread and do not call Start().
Clock::time_point fakeNow{};
Clock::time_point FakeNow() { return fakeNow; }

// Records what the status line asks of the terminal.
class FakePainter final : public Painter {
 public:
  int Columns() override { return columns; }
  bool Show(std::string_view text) override { return note("show " + std::string(text)); }
  bool Erase() override { return note("erase"); }
  bool Progress(bool busy) override { return note(busy ? "progress busy" : "progress clear"); }

  // Empties the list as it reads it, so each check sees only the events since the previous Take().
  std::vector<std::string> Take() {
    std::lock_guard lock(mutex);
    return std::exchange(events, {});
  }

  int columns = 79;
  bool refuse = false;
  std::mutex mutex;
  std::vector<std::string> events;

 private:
  // The event is recorded before the refusal is answered, so a refused request still shows up in
  // the list. The lock is needed because the status line's own thread may draw while a test calls
  // Take().
  bool note(std::string event) {
    std::lock_guard lock(mutex);
    events.push_back(std::move(event));
    return !refuse;
  }
};

using Events = std::vector<std::string>;

// A status line on a fake terminal with a clock that moves only when told.
struct Fixture {
  explicit Fixture(bool progress = false) {
    // Set anew for each fixture, so the time one test has used up does not reach the next.
    fakeNow = Clock::time_point{} + 1h;
    auto owned = std::make_unique<FakePainter>();
    painter = owned.get();
    line = std::make_unique<StatusLine>(std::move(owned), progress, &FakeNow);
  }
  void TickAfter(Clock::duration d) {
    fakeNow += d;
    line->Tick();
  }
  // Borrowed from `line`, which owns the painter, and so valid only as long as `line` lives.
  FakePainter* painter;
  std::unique_ptr<StatusLine> line;
};

// The first drawing comes at 100 + 300 + 100 = 500 ms. New output is held back 100 ms after a
// drawing but drawn 250 ms after it. At 1150 ms the elapsed time alone has changed the text, which
// is enough for a drawing; at 1400 ms it still reads 1s, so nothing is sent.
TEST(StatusLine, AppearsAfterHalfASecondAndRedrawsAFewTimesASecondAtMost) {
  Fixture f;
  f.line->LineStarted(3, 12, "npm ci");
  f.TickAfter(100ms);
  f.TickAfter(300ms);
  EXPECT_EQ(f.painter->Take(), Events{});
  f.TickAfter(100ms);
  EXPECT_EQ(f.painter->Take(), Events{"show [3/12] 0s npm ci"});

  f.line->OutputRead(StandardStream::Output, "added 1 package\n");
  f.TickAfter(100ms);
  EXPECT_EQ(f.painter->Take(), Events{}) << "too soon after the last drawing";
  f.TickAfter(150ms);
  EXPECT_EQ(f.painter->Take(), Events{"show [3/12] 0s npm ci | added 1 package"});
  f.TickAfter(400ms);
  EXPECT_EQ(f.painter->Take(), Events{"show [3/12] 1s npm ci | added 1 package"});
  f.TickAfter(250ms);
  EXPECT_EQ(f.painter->Take(), Events{}) << "the same text is not drawn again";
}

// StepAside() does not count its calls: after two of them a single StepBack() lets the row return.
// The row comes back with the next tick, not from StepBack() itself.
TEST(StatusLine, StepsAsideForEachLogLineAndComesBackAfterIt) {
  Fixture f;
  f.line->LineStarted(1, 2, "make");
  f.TickAfter(600ms);
  EXPECT_EQ(f.painter->Take(), Events{"show [1/2] 0s make"});

  f.line->StepAside();
  f.TickAfter(600ms);
  EXPECT_EQ(f.painter->Take(), Events{"erase"}) << "nothing is drawn while a log line is written";
  f.line->StepAside();
  EXPECT_EQ(f.painter->Take(), Events{}) << "an empty row needs no erasing";
  f.line->StepBack();
  f.TickAfter(100ms);
  EXPECT_EQ(f.painter->Take(), Events{"show [1/2] 1s make"});
}

// The half second is counted from the second line's own start, so 400 ms draws nothing and 500 ms
// does. The second LineEnded() finds the row already empty and sends no further erase.
TEST(StatusLine, ALineEndedIsErasedAndTheNextStartsAfresh) {
  Fixture f;
  f.line->LineStarted(1, 2, "first");
  f.line->OutputRead(StandardStream::Error, "warning: old\n");
  f.TickAfter(600ms);
  EXPECT_EQ(f.painter->Take(), Events{"show [1/2] 0s first | warning: old"});
  f.line->LineEnded();
  f.TickAfter(600ms);
  EXPECT_EQ(f.painter->Take(), Events{"erase"});

  f.line->LineStarted(2, 2, "second");
  f.TickAfter(400ms);
  EXPECT_EQ(f.painter->Take(), Events{});
  f.TickAfter(100ms);
  EXPECT_EQ(f.painter->Take(), Events{"show [2/2] 0s second"}) << "nothing of the first line's output";

  f.line->LineEnded();
  f.line->LineEnded();
  EXPECT_EQ(f.painter->Take(), Events{"erase"});
}

// Each stream keeps its own unfinished line, and the stream that last brought more than blanks is
// shown. The "\n\n" on standard output arrives after " 75%" on standard error but carries no text,
// so 75% stays.
TEST(StatusLine, ShowsTheLatestOutputOfEitherStream) {
  Fixture f;
  f.line->LineStarted(1, 1, "build");
  f.line->OutputRead(StandardStream::Output, "compiling a\ncompiling b");
  f.line->OutputRead(StandardStream::Error, "\r 50%");
  f.TickAfter(600ms);
  f.line->OutputRead(StandardStream::Output, "\ncompiling c\n");
  f.TickAfter(300ms);
  f.line->OutputRead(StandardStream::Error, "\r 75%");
  f.line->OutputRead(StandardStream::Output, "\n\n");
  f.TickAfter(300ms);
  EXPECT_EQ(f.painter->Take(), (Events{"show [1/1] 0s build | 50%", "show [1/1] 0s build | compiling c",
                                       "show [1/1] 1s build | 75%"}))
      << "blank lines on one stream leave the other's latest shown";
}

// "[1/1] 0s " takes 9 of the 20 columns and leaves 11 for the command: 4 for its head, 3 for the
// dots and 4 for its tail.
TEST(StatusLine, FitsTheColumnsThePainterGives) {
  Fixture f;
  f.painter->columns = 20;
  f.line->LineStarted(1, 1, "for i in 1 2 3; do echo tick $i; sleep 1; done");
  f.TickAfter(600ms);
  EXPECT_EQ(f.painter->Take(), Events{"show [1/1] 0s for ...done"});
  f.painter->columns = 0;
  f.TickAfter(600ms);
  EXPECT_EQ(f.painter->Take(), Events{}) << "no columns, no drawing";
}

// The first command ends before its half second is up and is not drawn, so it must not set the
// mark either. The mark is sent once, ahead of the first drawing, and cleared after the erase.
TEST(StatusLine, ProgressMarkFromTheFirstDrawingToTheEnd) {
  for (const bool progress : {false, true}) {
    Fixture f(progress);
    f.line->LineStarted(1, 2, "a");
    f.line->LineEnded();
    f.line->LineStarted(2, 2, "b");
    f.TickAfter(600ms);
    f.TickAfter(600ms);
    f.line->LineEnded();
    f.line->Finish();
    f.TickAfter(600ms);
    Events expected = {"show [2/2] 0s b", "show [2/2] 1s b", "erase"};
    if (progress) {
      expected.insert(expected.begin(), "progress busy");
      expected.push_back("progress clear");
    }
    EXPECT_EQ(f.painter->Take(), expected) << progress;
  }
}

// Finish() is final: the line started after it is not drawn, and a second Finish() sends neither
// another erase nor another clear.
TEST(StatusLine, FinishErasesAndNothingIsDrawnAfterIt) {
  Fixture f(true);
  f.line->LineStarted(1, 1, "a");
  f.TickAfter(600ms);
  f.line->Finish();
  f.line->LineStarted(1, 1, "a");
  f.TickAfter(600ms);
  f.line->Finish();
  EXPECT_EQ(f.painter->Take(), (Events{"progress busy", "show [1/1] 0s a", "erase", "progress clear"}));
}

// The mark is the first thing sent, so it is the request that fails. From then on even the closing
// erase and clear are left out.
TEST(StatusLine, ATerminalThatRefusesAWriteGetsNoMore) {
  Fixture f(true);
  f.painter->refuse = true;
  f.line->LineStarted(1, 1, "a");
  f.TickAfter(600ms);
  f.TickAfter(600ms);
  f.line->StepAside();
  f.line->StepBack();
  f.line->Finish();
  EXPECT_EQ(f.painter->Take(), Events{"progress busy"});
}

// No clock is passed here, so real time counts and the row needs its half second to appear.
TEST(StatusLine, ItsOwnThreadDrawsAndReadersNeverWaitForIt) {
  auto owned = std::make_unique<FakePainter>();
  FakePainter* painter = owned.get();
  StatusLine line(std::move(owned), false);
  // Asserted before any reader exists: a failed ASSERT leaves the test at once, and destroying a
  // std::thread that has not been joined ends the program.
  ASSERT_TRUE(line.Start());
  line.LineStarted(1, 1, "tick");
  // Two readers at full speed while the thread draws and log lines come
  // and go.
  std::atomic<bool> stop{false};
  std::vector<std::thread> readers;
  for (const StandardStream stream : {StandardStream::Output, StandardStream::Error}) {
    readers.emplace_back([&line, &stop, stream] {
      for (int i = 0; !stop; ++i) line.OutputRead(stream, "tick " + std::to_string(i) + "\n");
    });
  }
  bool shown = false;
  // Waits at most 100 times 50 ms, about 5 seconds, and stops as soon as one drawing shows both
  // the command and some output.
  for (int i = 0; i < 100 && !shown; ++i) {
    std::this_thread::sleep_for(50ms);
    line.StepAside();
    line.StepBack();
    for (const std::string& event : painter->Take()) {
      shown = shown || (event.rfind("show [1/1] ", 0) == 0 && event.find(" tick | tick ") != std::string::npos);
    }
  }
  // The readers hold a reference to `line`, so they must be stopped and joined before it is
  // finished and destroyed.
  stop = true;
  for (std::thread& reader : readers) reader.join();
  line.Finish();
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace tvane::status
