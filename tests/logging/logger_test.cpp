#include "logging/logger.h"

#include <gtest/gtest.h>

#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "../support/allocation_limit.h"

namespace tvane::logging {
namespace {

platform::CivilTime FixedTime() { return {2024, 3, 5, 14, 7, 9, -3 * 3600}; }

// Records what the logger asks of its destination; fails the first
// `failures` writes with `failureText`.
class FakeSink final : public LogSink {
 public:
  struct Write {
    bool console;
    std::string text;
  };

  bool PrepareConsole() override {
    std::lock_guard lock(mutex);
    ++prepareCalls;
    prepareCallsBeforeFirstWrite = writes.empty() ? prepareCalls : prepareCallsBeforeFirstWrite;
    return isConsole;
  }
  MaybeError WriteConsole(std::string_view line) override { return Record(true, line); }
  MaybeError WriteStream(std::string_view line) override { return Record(false, line); }

  std::mutex mutex;
  bool isConsole = false;
  int failures = 0;
  std::string failureText = "write /dev/stderr: Broken pipe";
  int prepareCalls = 0;
  int prepareCallsBeforeFirstWrite = 0;
  std::vector<Write> writes;

 private:
  MaybeError Record(bool console, std::string_view line) {
    std::lock_guard lock(mutex);
    writes.push_back({console, std::string(line)});
    if (failures > 0) {
      --failures;
      return Error(failureText);
    }
    return std::nullopt;
  }
};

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

TEST(Logger, ALineTooLargeForMemoryIsAFailedWrite) {
  FakeSink sink;
  Logger logger(sink, &FixedTime);
  const std::string output(4 * 1024 * 1024, 'y');
  {
    testing::ScopedAllocationLimit limit(1024 * 1024);
    logger.LogInfo(output);
  }
  logger.LogInfo("next");
  ASSERT_EQ(sink.writes.size(), 2u);
  EXPECT_EQ(sink.writes[0].text, "Failed to write to log, " + platform::OutOfMemoryText() + "\n");
  EXPECT_EQ(sink.writes[1].text, "time=\"2024-03-05T14:07:09-03:00\" level=info msg=next\n");
}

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
    std::lock_guard lock(sink_.mutex);
    sink_.writes.push_back({false, turn});
  }
  FakeSink& sink_;
};

TEST(Logger, NeighbourStepsAsideAroundEachLineAndItsFailureNote) {
  FakeSink sink;
  NeighbourLog neighbour(sink);
  Logger logger(sink, &FixedTime);
  logger.LogInfo("before any neighbour");
  logger.SetNeighbour(&neighbour);
  sink.failures = 1;
  logger.LogInfo("one");
  logger.Log(Level::Debug, "hidden");
  logger.LogError(Error("two"));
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
      const std::string message(static_cast<std::size_t>(50 + t), static_cast<char>('a' + t));
      for (int i = 0; i < kLines; ++i) logger.LogInfo(message);
    });
  }
  for (auto& th : threads) th.join();

  ASSERT_EQ(sink.writes.size(), static_cast<std::size_t>(kThreads * kLines));
  EXPECT_EQ(sink.prepareCalls, 1);
  for (const auto& w : sink.writes) {
    const char letter = w.text[w.text.size() - 2];
    const std::size_t n = static_cast<std::size_t>(50 + (letter - 'a'));
    EXPECT_EQ(w.text, "time=\"2024-03-05T14:07:09-03:00\" level=info msg=" + std::string(n, letter) + "\n");
  }
}

TEST(Logger, GlobalLogWritesToStandardErrorWithTheLocalTime) {
  ::testing::internal::CaptureStderr();
  log.LogInfo("done");
  log.LogErrorWith(Error("open x: gone"), "Error reading file");
  const std::string written = ::testing::internal::GetCapturedStderr();

  const std::string time = R"re(time="\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(Z|[-+]\d\d:\d\d)")re";
  const std::regex expected(time + " level=info msg=done\n" + time +
                            R"( level=error msg="Error reading file" error="open x: gone")" + "\n");
  EXPECT_TRUE(std::regex_match(written, expected)) << written;
}

}  // namespace
}  // namespace tvane::logging
