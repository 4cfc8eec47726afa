// What a status line is handed while a recipe line runs: every block of
// both streams, as read, through the host's real interpreter.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <string_view>

#include "../support/scratch_directory.h"
#include "line_cases.h"
#include "platform/platform.h"
#include "runner/interpreter_command.h"
#include "runner/runner.h"

namespace tvane::runner {
namespace {

// The Windows readers run on threads of their own, one per stream.
class RecordingObserver final : public platform::OutputObserver {
 public:
  void OutputRead(platform::StandardStream stream, std::string_view block) noexcept override {
    std::lock_guard lock(mutex);
    (stream == platform::StandardStream::Output ? output : error).append(block);
  }
  std::mutex mutex;
  std::string output;
  std::string error;
};

TEST(RunCaptured, TheObserverSeesBothStreamsAndTheOutputIsStillCollected) {
  RecordingObserver observer;
  // The same words in sh and in cmd; cmd keeps the blank before 1>&2.
  const InterpreterCommand command =
      InterpreterCommandFor("echo out&& echo err 1>&2&& echo more", platform::Conventions().interpreter);
  const CapturedRun run = RunCaptured(command.program, command.child, &observer);
  EXPECT_EQ(testing::FailureText(run), "");
  const std::string_view output = run.output.View();
  EXPECT_EQ(observer.output, output);
  EXPECT_EQ(output.substr(0, 3), "out") << output;
  EXPECT_NE(output.find("more"), std::string_view::npos) << output;
  EXPECT_EQ(observer.error.substr(0, 3), "err") << observer.error;
}

TEST(RunCaptured, TheObserverSeesAFloodOfStandardErrorWhole) {
  // Far more than a pipe holds, so it comes in many blocks; none is lost.
  std::string flood;
  for (int i = 0; i < 40000; ++i) flood += "line " + std::to_string(i) + "\n";
  const testing::ScratchDirectory scratch;
  scratch.Write("flood.txt", flood);
  const testing::CurrentDirectoryGuard inScratch(scratch.Path());
  const bool posix = platform::Conventions().interpreter == platform::InterpreterStyle::PosixSh;
  const InterpreterCommand command =
      InterpreterCommandFor(posix ? "cat flood.txt >&2" : "type flood.txt 1>&2", platform::Conventions().interpreter);
  RecordingObserver observer;
  const CapturedRun run = RunCaptured(command.program, command.child, &observer);
  EXPECT_EQ(testing::FailureText(run), "");
  EXPECT_EQ(run.output.View(), "");
  EXPECT_EQ(observer.output, "");
  EXPECT_EQ(observer.error.size(), flood.size());
  EXPECT_TRUE(observer.error == flood);
}

}  // namespace
}  // namespace tvane::runner
