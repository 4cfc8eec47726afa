// RunCaptured with the real Windows interpreter: cmd /c with the line in the
// argument-list form, and recipe lines in cmd's own form, cmd /s /c "<line>".
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "runner/program_search.h"
#include "runner/runner.h"
#include "../support/scratch_directory.h"
#include "line_cases.h"

namespace tvane::runner {
namespace {

CapturedRun runLine(const std::string& line) { return RunCaptured("cmd", {"cmd", "/c", line}); }

using testing::ExpectLines;
using testing::FailureText;
using testing::LineCase;
using testing::LogCase;
using testing::Ran;
using testing::RunRecipeLine;

TEST(RunCaptured, WindowsLines) {
  const LineCase cases[] = {
      {"output collected unchanged", "echo hello", "hello\r\n", ""},
      // cmd reads the text after /c itself, without the C runtime's rules,
      // so the backslashes with which the argument-list form protects the
      // quotes reach it; recipe lines take the interpreter's own form.
      {"quotes reach the interpreter escaped", R"(echo "a b")", "\\\"a b\\\"\r\n", ""},
      {"empty line", "", "", ""},
      {"exit code", "exit 3", "", "exit status 3"},
      {"largest decimal code", "exit 65535", "", "exit status 65535"},
      {"hexadecimal from 65536", "exit 65536", "", "exit status 0x10000"},
      {"the whole unsigned range", "exit -1", "", "exit status 0xffffffff"},
      {"output kept beside a failure", "echo partial& exit 4", "partial\r\n", "exit status 4"},
      {"standard error apart, exit 0 is success", "echo oops 1>&2", "", ""},
      {"standard input is at its end at once", "set /p x=& echo done", "done\r\n", ""},
  };
  ExpectLines(runLine, cases);
}

TEST(RunCaptured, WindowsRecipeLinesRunAsWritten) {
  const std::string interpreter = FindProgram("cmd").path;
  const LineCase cases[] = {
      {"quotes reach cmd unchanged", R"(echo "a b")", "\"a b\"\r\n", ""},
      {"quoted program path first", "\"" + interpreter + "\" /c echo ok", "ok\r\n", ""},
      {"backslash before the last quote", R"(echo "x\")", "\"x\\\"\r\n", ""},
      {"trailing backslash", R"(echo C:\tmp\)", "C:\\tmp\\\r\n", ""},
      {"unbalanced quote", R"(echo "open)", "\"open\r\n", ""},
      {"caret escapes an operator", "echo a^&b", "a&b\r\n", ""},
      {"quotes after a pipe", R"(echo piped| find "pip")", "piped\r\n", ""},
      {"empty line", "", "", ""},
  };
  ExpectLines(RunRecipeLine, cases);
}

TEST(ExecCommand, WindowsAFailedLineShowsWhatItWroteBeforeItsVerdict) {
  testing::ScratchDirectory scratch;
  scratch.Write("numbers.txt", testing::NumberLines(0, 20001));
  testing::CurrentDirectoryGuard inScratch(scratch.Path());
  const std::string interpreter = FindProgram("cmd").path;
  const std::string withNul("echo a\0b", 8);
  const LogCase cases[] = {
      {"both streams",
       {"echo out& >&2 echo err& exit 3"},
       {Ran("echo out& >&2 echo err& exit 3"), {"info", "out\r\n"}, {"warning", "err\r\n"},
        {"error", "exit status 3"}}},
      {"standard output only", {"echo out& exit 4"},
       {Ran("echo out& exit 4"), {"info", "out\r\n"}, {"error", "exit status 4"}}},
      {"standard error only", {">&2 echo err& exit 5"},
       {Ran(">&2 echo err& exit 5"), {"warning", "err\r\n"}, {"error", "exit status 5"}}},
      {"neither", {"exit 6"}, {Ran("exit 6"), {"error", "exit status 6"}}},
      {"standard error beyond the limit: its end, from a line start",
       {"type numbers.txt 1>&2& exit 1"},
       {Ran("type numbers.txt 1>&2& exit 1"), testing::LongErrorOutputRecord(), {"error", "exit status 1"}}},
      {"a success's standard error stays unlogged", {"echo out& >&2 echo err"},
       {Ran("echo out& >&2 echo err"), {"info", "out\r\n"}}},
      {"a failure, then a success that owes it nothing",
       {">&2 echo err& exit 1", "echo ok"},
       {Ran(">&2 echo err& exit 1"), {"warning", "err\r\n"}, {"error", "exit status 1"}, Ran("echo ok"),
        {"info", "ok\r\n"}}},
      {"never started: nothing to show", {withNul},
       {Ran(withNul), {"error", "fork/exec " + interpreter + ": invalid argument"}}},
  };
  testing::ExpectRecords(cases);
}

TEST(RunCaptured, WindowsLargeStreamsOnBothPipes) {
  // One MiB on standard output, then many times a pipe's buffer on standard
  // error: a runner that read standard output to its end first would hang.
  // Sixteen MiB, not the hundred of the native test: under Wine every pipe
  // write is a round trip to its server, and a hundred MiB take a minute.
  testing::ScratchDirectory scratch;
  const auto small = scratch.Write("small.txt", std::string(1048576, 'a'));
  const auto large = scratch.Write("large.txt", std::string(16 * 1048576, 'b'));
  // No quotes around the paths: they would reach cmd escaped.
  CapturedRun run = runLine("type " + small.string() + "& type " + large.string() + " 1>&2");
  ASSERT_EQ(FailureText(run), "");
  EXPECT_EQ(run.output.size(), 1048576u);
  EXPECT_EQ(run.output.View(), std::string(1048576, 'a'));
  // Of standard error, read to its end, only the end is kept.
  EXPECT_EQ(run.errorTail.Total(), 16u * 1048576u);
  EXPECT_EQ(run.errorTail.Tail(), std::string(platform::kErrorTailLimit, 'b'));
}

TEST(RunCaptured, WindowsEnvironmentReachesTheChild) {
  SetEnvironmentVariableW(L"TVANE_RUNNER_PROBE", L"x y");
  const CapturedRun run = runLine("echo %TVANE_RUNNER_PROBE%");
  SetEnvironmentVariableW(L"TVANE_RUNNER_PROBE", nullptr);
  EXPECT_EQ(run.output.View(), "x y\r\n");
}

TEST(RunCaptured, WindowsRefusals) {
  const std::string interpreter = FindProgram("cmd").path;
  EXPECT_EQ(FailureText(runLine(std::string("echo a\0b", 8))),
            "fork/exec " + interpreter + ": invalid argument");

  const CapturedRun missing = RunCaptured("tvane-no-such-program", {"tvane-no-such-program"});
  EXPECT_EQ(FailureText(missing),
            R"(exec: "tvane-no-such-program": executable file not found in %PATH%)");
}

TEST(RunCaptured, WindowsStartFailureCarriesTheSystemText) {
  testing::ScratchDirectory scratch;
  const auto notAProgram = scratch.Write("garbage.exe", "not a program");
  const CapturedRun run = RunCaptured(notAProgram.string(), {"garbage"});
  const std::string prefix = "fork/exec " + notAProgram.string() + ": ";
  ASSERT_EQ(FailureText(run).substr(0, prefix.size()), prefix);
  EXPECT_GT(FailureText(run).size(), prefix.size());
}

}  // namespace
}  // namespace tvane::runner
