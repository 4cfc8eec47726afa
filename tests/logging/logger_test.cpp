/*
 * Checks what Logger asks of its destination, with no real console or file except in the last
 * test. FakeSink records each write with the channel it came through and can be told to fail;
 * Logger gets FixedTime as its clock, so whole lines can be compared. The tests follow a line from
 * the level check and the single console check to its writes: in pieces to a console or stream, in
 * one call to a file. They also cover failed writes, scarce memory, the neighbour called around
 * each line, and several threads at once.
 */
#include "logging/logger.h"

#include <gtest/gtest.h>

#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "../support/allocation_limit.h"
#include "../support/memory_limit.h"

namespace tvane::logging {
namespace {

// Handed to Logger in place of the real clock; it gives 2024-03-05T14:07:09-03:00 in each expected
// line.
platform::CivilTime FixedTime() { return {2024, 3, 5, 14, 7, 9, -3 * 3600}; }

// Records what the logger asks of its destination; fails the first
// `failures` writes, and the one numbered `failAtWrite`, with `failureText`.
class FakeSink final : public LogSink {
 public:
  struct Write {
    bool console;
    std::string text;
  };

  bool PrepareConsole() override {
    std::lock_guard lock(mutex);
    ++prepareCalls;
    // Follows the count only while nothing has been written, then keeps it. A check made after the
    // first line raises prepareCalls alone, so the two numbers together tell how often and how
    // early the console was checked.
    prepareCallsBeforeFirstWrite = writes.empty() ? prepareCalls : prepareCallsBeforeFirstWrite;
    return isConsole;
  }
  bool IsFile() override { return isFile; }
  MaybeError WriteConsole(std::string_view line) override { return Record(true, line); }
  MaybeError WriteStream(std::string_view line) override { return Record(false, line); }

  // Guards `writes` and the counters during calls from several threads; NeighbourLog takes it as
  // well. The tests read the fields without it, once the logging calls have returned or the
  // threads are joined.
  std::mutex mutex;
  bool isConsole = false;
  bool isFile = false;
  // Counts down with each failed write, so a test can set it between two lines to make just the
  // next write fail.
  int failures = 0;
  std::size_t failAtWrite = 0;  // also fails the write of that number, from 1
  std::string failureText = "write /dev/stderr: Broken pipe";
  int prepareCalls = 0;
  int prepareCallsBeforeFirstWrite = 0;
  std::vector<Write> writes;

 private:
  MaybeError Record(bool console, std::string_view line) {
    std::lock_guard lock(mutex);
    // The text is copied, since the view may point into a buffer that the logger uses again. It is
    // recorded before the failure checks, so a failed write appears in `writes` and counts toward
    // failAtWrite.
    writes.push_back({console, std::string(line)});
    if (writes.size() == failAtWrite) return Error(failureText);
    if (failures > 0) {
      --failures;
      return Error(failureText);
    }
    return std::nullopt;
  }
};

// An empty text is still an event: LogError with an empty error and LogInfo with an empty message
// each write a line that ends after the level. LogErrorWith keeps its key and writes error= with
// nothing behind it.
TEST(Logger, WritesEachOperationAsOneLine) {
  FakeSink sink;
  Logger logger(sink, &FixedTime);
  logger.LogInfo("i entered in the function upCmd  ");
  logger.LogWarning("ls: cannot access '/x': No such file or directory\n");
  logger.LogError(Error("exit status 1"));
  logger.LogErrorWith(Error("open recipe.yaml: The system cannot find the file specified."), "Error reading file");
  logger.LogErrorWith(Error(""), "Error reading YAML data");
  logger.LogError(Error(""));
  logger.LogInfo("");

  const char* expected[] = {
      "time=\"2024-03-05T14:07:09-03:00\" level=info msg=\"i entered in the function upCmd  \"\n",
      "time=\"2024-03-05T14:07:09-03:00\" level=warning msg=\"ls: cannot access '/x': No such file or directory\\n\"\n",
      "time=\"2024-03-05T14:07:09-03:00\" level=error msg=\"exit status 1\"\n",
      "time=\"2024-03-05T14:07:09-03:00\" level=error msg=\"Error reading file\" error=\"open recipe.yaml: The system cannot find the file specified.\"\n",
      "time=\"2024-03-05T14:07:09-03:00\" level=error msg=\"Error reading YAML data\" error=\n",
      "time=\"2024-03-05T14:07:09-03:00\" level=error\n",
      "time=\"2024-03-05T14:07:09-03:00\" level=info\n",
  };
  ASSERT_EQ(sink.writes.size(), std::size(expected));
  for (std::size_t i = 0; i < sink.writes.size(); ++i) {
    EXPECT_EQ(sink.writes[i].text, expected[i]) << i;
    EXPECT_FALSE(sink.writes[i].console) << i;
  }
}

// The level is checked before the sink is touched, so a run that logs only hidden lines never has
// its console examined or changed.
TEST(Logger, DebugAndTraceWriteNothingAndLeaveTheConsoleAlone) {
  FakeSink sink;
  Logger logger(sink, &FixedTime);
  logger.Log(Level::Debug, "hidden");
  logger.Log(Level::Trace, "hidden");
  EXPECT_TRUE(sink.writes.empty());
  EXPECT_EQ(sink.prepareCalls, 0);

  logger.Log(Level::Warning, "shown");
  ASSERT_EQ(sink.writes.size(), 1u);
  EXPECT_EQ(sink.writes[0].text, "time=\"2024-03-05T14:07:09-03:00\" level=warning msg=shown\n");
}

TEST(Logger, ChecksTheConsoleOnceBeforeTheFirstLine) {
  FakeSink sink;
  sink.isConsole = true;
  Logger logger(sink, &FixedTime);
  EXPECT_EQ(sink.prepareCalls, 0);
  logger.LogInfo("one");
  logger.LogInfo("two");
  logger.LogError(Error("three"));
  EXPECT_EQ(sink.prepareCalls, 1);
  EXPECT_EQ(sink.prepareCallsBeforeFirstWrite, 1);
  ASSERT_EQ(sink.writes.size(), 3u);
  for (const auto& w : sink.writes) EXPECT_TRUE(w.console) << w.text;
}

// Each case gives three writes: the lost line, one note about it and the next line. With two
// failures the note is lost as well, and the logger neither tries it again nor writes a note about
// the note; otherwise a destination that keeps failing could hold it in a loop. The note takes the
// same channel as the line.
TEST(Logger, ReportsAFailedWriteAndCarriesOn) {
  struct Case {
    const char* name;
    bool console;
    int failures;
  };
  const Case cases[] = {
      {"stream, note written", false, 1},
      {"stream, note fails too", false, 2},
      {"console, note written", true, 1},
  };
  for (const auto& c : cases) {
    FakeSink sink;
    sink.isConsole = c.console;
    sink.failures = c.failures;
    Logger logger(sink, &FixedTime);
    logger.LogInfo("lost line");
    logger.LogInfo("next");

    ASSERT_EQ(sink.writes.size(), 3u) << c.name;
    EXPECT_EQ(sink.writes[0].text, "time=\"2024-03-05T14:07:09-03:00\" level=info msg=\"lost line\"\n") << c.name;
    EXPECT_EQ(sink.writes[1].text, "Failed to write to log, write /dev/stderr: Broken pipe\n") << c.name;
    EXPECT_EQ(sink.writes[2].text, "time=\"2024-03-05T14:07:09-03:00\" level=info msg=next\n") << c.name;
    for (const auto& w : sink.writes) EXPECT_EQ(w.console, c.console) << c.name;
  }
}

// A message as large as a child's whole output goes out in pieces, built as
// they are written: it needs memory for one piece, never for a copy of
// itself, and its pieces join into the one line.
TEST(Logger, ALineLargerThanAPieceGoesOutInPieces) {
  // The sink is not a file here, so the one-write rule for files does not apply, and console and
  // stream must both cut the line.
  for (const bool console : {false, true}) {
    FakeSink sink;
    sink.isConsole = console;
    Logger logger(sink, &FixedTime);
    std::string output;
    while (output.size() < 4 * 1024 * 1024) output += "y\tü\n";
    {
      // The limit covers only the call under test. The input exists before it, and the joined copy
      // and the FormatLine reference, which do need megabytes, are built after it ends.
      testing::ScopedAllocationLimit limit(2 * kLinePieceSize);
      logger.LogInfo(output);
    }
    logger.LogInfo("next");
    ASSERT_GT(sink.writes.size(), 3u) << console;
    std::string joined;
    // Leaves out the last write, which is the line "next".
    for (std::size_t i = 0; i + 1 < sink.writes.size(); ++i) {
      // The 10 bytes allow for a last escape or character that is kept whole, as in the WriteLine
      // tests.
      EXPECT_LE(sink.writes[i].text.size(), kLinePieceSize + 10) << i;
      EXPECT_EQ(sink.writes[i].console, console) << i;
      joined += sink.writes[i].text;
    }
    EXPECT_EQ(joined, FormatLine(FixedTime(), Level::Info, output)) << console;
    EXPECT_EQ(sink.writes.back().text, "time=\"2024-03-05T14:07:09-03:00\" level=info msg=next\n");
  }
}

// A file may have other writers, such as runs that share a `2>>build.log`,
// and the system keeps a write whole against theirs only when it is one
// call: to a file, every line is one write however long, a line of exactly
// one or two pieces and a line one byte past a piece included.
TEST(Logger, ALineToAFileIsOneWriteHoweverLong) {
  // The bytes of a line around its message: 50 for the message "y", less 1, so 49. A message of y
  // needs no quotes or escapes, so each y adds exactly one byte, and a message of kLinePieceSize -
  // frame bytes gives a line of exactly kLinePieceSize.
  const std::size_t frame = FormatLine(FixedTime(), Level::Info, "y").size() - 1;
  std::string escaped;
  while (escaped.size() < 4 * 1024 * 1024) escaped += "y\tü\n";
  const std::string messages[] = {
      "short",
      std::string(kLinePieceSize - frame, 'y'),
      std::string(kLinePieceSize + 1 - frame, 'y'),
      std::string(2 * kLinePieceSize - frame, 'y'),
      escaped,
  };
  FakeSink sink;
  sink.isFile = true;
  Logger logger(sink, &FixedTime);
  for (const std::string& message : messages) logger.LogInfo(message);

  // As many writes as messages, so not one of the lines was cut.
  ASSERT_EQ(sink.writes.size(), std::size(messages));
  // These two sizes prove that the messages do land on the boundary; if the frame changed
  // unnoticed, the edge cases would no longer be tested.
  EXPECT_EQ(sink.writes[1].text.size(), kLinePieceSize);
  EXPECT_EQ(sink.writes[3].text.size(), 2 * kLinePieceSize);
  for (std::size_t i = 0; i < std::size(messages); ++i) {
    EXPECT_EQ(sink.writes[i].text, FormatLine(FixedTime(), Level::Info, messages[i])) << i;
    EXPECT_FALSE(sink.writes[i].console) << i;
  }
}

// Joins what it is given into memory had beforehand, so that writing needs
// none while the memory is limited.
class JoiningSink final : public LogSink {
 public:
  explicit JoiningSink(std::size_t capacity) {
    // Both buffers are reserved before the limit starts. If either had to grow during the limited
    // call, the sink itself would run out of memory and the test would no longer measure the
    // logger.
    joined.reserve(capacity);
    writeSizes.reserve(capacity / kLinePieceSize + 16);
  }
  bool PrepareConsole() override { return false; }
  // Makes the logger try to gather the whole line for a single write, which is the path that runs
  // short of memory here.
  bool IsFile() override { return true; }
  MaybeError WriteConsole(std::string_view line) override { return WriteStream(line); }
  MaybeError WriteStream(std::string_view line) override {
    joined.append(line);
    writeSizes.push_back(line.size());
    return std::nullopt;
  }
  std::string joined;
  std::vector<std::size_t> writeSizes;
};

// A line for a file whose whole form does not fit in memory is still
// written, in what was gathered and then in pieces, rather than lost.
TEST(Logger, ALineToAFileWithoutMemoryForItsWholeGoesOutInPieces) {
  const std::string output(32 * 1024 * 1024, 'y');
  // Built before the limit, since it is a second copy of the 32 MiB. The 1024 bytes added to the
  // sink's capacity leave room for the line "next".
  const std::string line = FormatLine(FixedTime(), Level::Info, output);
  JoiningSink sink(line.size() + 1024);
  Logger logger(sink, &FixedTime);
  {
    // With 4 MiB to spend on a line of more than 32 MiB, the gathering has to give up part of the
    // way.
    testing::ScopedMemoryLimit limit(4 * 1024 * 1024);
    logger.LogInfo(output);
  }
  logger.LogInfo("next");
  // Nothing may be missing or written twice where the logger changes from the gathered text to
  // pieces.
  EXPECT_EQ(sink.joined, line + "time=\"2024-03-05T14:07:09-03:00\" level=info msg=next\n");
  ASSERT_GT(sink.writeSizes.size(), 3u);
  // First what was gathered, larger than a piece; then pieces.
  EXPECT_GT(sink.writeSizes[0], kLinePieceSize);
  EXPECT_LE(sink.writeSizes[1], kLinePieceSize + 10);
}

// Half a piece is too little even for writing in pieces, so nothing of the line goes out. The
// shortage is reported in the same note as a failed write, and the logger works again once memory
// is back.
TEST(Logger, ALineWithoutMemoryForOnePieceIsAFailedWrite) {
  FakeSink sink;
  Logger logger(sink, &FixedTime);
  const std::string output(4 * 1024 * 1024, 'y');
  {
    testing::ScopedAllocationLimit limit(kLinePieceSize / 2);
    logger.LogInfo(output);
  }
  logger.LogInfo("next");
  ASSERT_EQ(sink.writes.size(), 2u);
  EXPECT_EQ(sink.writes[0].text, "Failed to write to log, " + platform::OutOfMemoryText() + "\n");
  EXPECT_EQ(sink.writes[1].text, "time=\"2024-03-05T14:07:09-03:00\" level=info msg=next\n");
}

// A piece that cannot be written ends its line there: the pieces after it
// are not written, the note of the failure follows what went out, and the
// next line is written as usual.
TEST(Logger, AFailedPieceEndsItsLineAndTheNoteFollows) {
  for (const bool console : {false, true}) {
    FakeSink sink;
    sink.isConsole = console;
    Logger logger(sink, &FixedTime);
    const std::string output(5 * kLinePieceSize, 'y');
    const std::string line = FormatLine(FixedTime(), Level::Info, output);
    logger.LogInfo("first");
    // Counted from 1 over the whole sink: write 1 is "first", writes 2 and 3 are the first two
    // pieces, and the third write fails. Write 4 is then the note and write 5 the line "next".
    sink.failAtWrite = 3;  // the second piece of the large line
    logger.LogInfo(output);
    logger.LogInfo("next");

    ASSERT_EQ(sink.writes.size(), 5u) << console;
    // FakeSink also keeps the write that failed, so both pieces are here and must form the
    // beginning of the line.
    const std::string wentOut = sink.writes[1].text + sink.writes[2].text;
    EXPECT_EQ(wentOut, line.substr(0, wentOut.size()));
    EXPECT_LT(wentOut.size(), line.size());
    EXPECT_EQ(sink.writes[3].text, "Failed to write to log, write /dev/stderr: Broken pipe\n");
    EXPECT_EQ(sink.writes[4].text, "time=\"2024-03-05T14:07:09-03:00\" level=info msg=next\n");
  }
}

// A percent sign in the system's text must not be read as a format directive; the note carries it
// unchanged.
TEST(Logger, WriteFailureTextIsTakenLiterally) {
  FakeSink sink;
  sink.failures = 1;
  sink.failureText = "%v 100%";
  Logger logger(sink, &FixedTime);
  logger.LogInfo("x");
  ASSERT_EQ(sink.writes.size(), 2u);
  EXPECT_EQ(sink.writes[1].text, "Failed to write to log, %v 100%\n");
}

// Notes the neighbour's turns among the sink's writes, in one sequence.
class NeighbourLog final : public LineNeighbour {
 public:
  explicit NeighbourLog(FakeSink& sink) : sink_(sink) {}
  void BeforeLine() noexcept override { note("before"); }
  void AfterLine() noexcept override { note("after"); }

 private:
  void note(const char* turn) noexcept {
    // Takes the sink's own mutex. That cannot block on the same thread, because Record lets go of
    // it before it returns to the logger.
    std::lock_guard lock(sink_.mutex);
    sink_.writes.push_back({false, turn});
  }
  FakeSink& sink_;
};

TEST(Logger, NeighbourStepsAsideAroundEachLineAndItsFailureNote) {
  FakeSink sink;
  // Declared before the logger, so it outlives the logger that holds a pointer to it.
  NeighbourLog neighbour(sink);
  Logger logger(sink, &FixedTime);
  logger.LogInfo("before any neighbour");
  logger.SetNeighbour(&neighbour);
  // Set only now, so that the line "one" is the one that fails. Its note must come before "after":
  // the neighbour stays aside until the line and its note are both out.
  sink.failures = 1;
  logger.LogInfo("one");
  // A hidden line must not disturb the neighbour, so no "before" or "after" appears for it.
  logger.Log(Level::Debug, "hidden");
  logger.LogError(Error("two"));
  // A null pointer detaches the neighbour, and the last line is written without any turns.
  logger.SetNeighbour(nullptr);
  logger.LogInfo("alone again");

  std::vector<std::string> seen;
  for (const auto& w : sink.writes) seen.push_back(w.text);
  const std::vector<std::string> expected = {
      "time=\"2024-03-05T14:07:09-03:00\" level=info msg=\"before any neighbour\"\n",
      "before",
      "time=\"2024-03-05T14:07:09-03:00\" level=info msg=one\n",
      "Failed to write to log, write /dev/stderr: Broken pipe\n",
      "after",
      "before",
      "time=\"2024-03-05T14:07:09-03:00\" level=error msg=two\n",
      "after",
      "time=\"2024-03-05T14:07:09-03:00\" level=info msg=\"alone again\"\n",
  };
  EXPECT_EQ(seen, expected);
}

TEST(Logger, ConcurrentCallersGetWholeLines) {
  FakeSink sink;
  Logger logger(sink, &FixedTime);
  constexpr int kThreads = 4;
  constexpr int kLines = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&logger, t] {
      // Each thread has its own letter and length: 50 of a, 51 of b, 52 of c and 53 of d. Text
      // from two threads mixed in one write would then match none of the expected lines.
      const std::string message(static_cast<std::size_t>(50 + t), static_cast<char>('a' + t));
      for (int i = 0; i < kLines; ++i) logger.LogInfo(message);
    });
  }
  for (auto& th : threads) th.join();

  ASSERT_EQ(sink.writes.size(), static_cast<std::size_t>(kThreads * kLines));
  // One check for all threads, even when their first lines arrive together.
  EXPECT_EQ(sink.prepareCalls, 1);
  for (const auto& w : sink.writes) {
    // The last byte is the line feed, so the one before it belongs to the message and tells which
    // thread wrote the line. A c gives n = 50 + 2 = 52.
    const char letter = w.text[w.text.size() - 2];
    const std::size_t n = static_cast<std::size_t>(50 + (letter - 'a'));
    EXPECT_EQ(w.text, "time=\"2024-03-05T14:07:09-03:00\" level=info msg=" + std::string(n, letter) + "\n");
  }
}

// Uses the global logger with its real clock and destination, so the time can only be matched by
// its shape.
TEST(Logger, GlobalLogWritesToStandardErrorWithTheLocalTime) {
  ::testing::internal::CaptureStderr();
  log.LogInfo("done");
  log.LogErrorWith(Error("open x: gone"), "Error reading file");
  const std::string written = ::testing::internal::GetCapturedStderr();

  // The delimiter `re` is needed because the pattern itself contains a parenthesis followed by a
  // quote, which would end a plain raw string. The zone may be Z or an offset, depending on the
  // machine.
  const std::string time = R"re(time="\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(Z|[-+]\d\d:\d\d)")re";
  const std::regex expected(time + " level=info msg=done\n" + time +
                            R"( level=error msg="Error reading file" error="open x: gone")" + "\n");
  // regex_match must cover the whole text, so an extra line or stray bytes on standard error also
  // fail the test.
  EXPECT_TRUE(std::regex_match(written, expected)) << written;
}

}  // namespace
}  // namespace tvane::logging
