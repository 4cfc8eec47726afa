// RunCaptured with the real POSIX interpreter: sh -c <line>, and recipe lines
// in the runner's form, sh -c -- <line>.
#include <fcntl.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "runner/program_search.h"
#include "runner/runner.h"
#include "../support/scratch_directory.h"
#include "line_cases.h"

namespace tvane::runner {
namespace {

CapturedRun runLine(const std::string& line) { return RunCaptured("sh", {"sh", "-c", line}); }

using testing::ExpectLines;
using testing::FailureText;
using testing::LineCase;
using testing::LogCase;
using testing::Ran;
using testing::RunRecipeLine;

TEST(RunCaptured, PosixLines) {
  const LineCase cases[] = {
      {"output collected unchanged", "echo hello; printf 'a\\r\\n\\001'", "hello\na\r\n\001", ""},
      {"empty line", "", "", ""},
      {"no output", "true", "", ""},
      {"exit code", "exit 3", "", "exit status 3"},
      {"output kept beside a failure", "echo partial; exit 255", "partial\n", "exit status 255"},
      {"standard error apart, exit 0 is success", "echo oops >&2", "", ""},
      {"standard input is at its end at once", "cat; read x; echo read=$?", "read=1\n", ""},
      {"a process left behind holding the output keeps the run waiting",
       "(sleep 1; echo late) & echo early", "early\nlate\n", ""},
      {"a process left behind without the streams does not", "sleep 1 >/dev/null 2>&1 & echo done",
       "done\n", ""},
  };
  ExpectLines(runLine, cases);
}

TEST(ExecCommand, PosixAFailedLineShowsWhatItWroteBeforeItsVerdict) {
  testing::ScratchDirectory scratch;
  scratch.Write("numbers.txt", testing::NumberLines(0, 20001));
  testing::CurrentDirectoryGuard inScratch(scratch.Path());
  const std::string shell = FindProgram("sh").path;
  const std::string withNul("echo a\0b", 8);
  const LogCase cases[] = {
      {"both streams",
       {"echo out; echo err >&2; exit 3"},
       {Ran("echo out; echo err >&2; exit 3"), {"info", "out\n"}, {"warning", "err\n"}, {"error", "exit status 3"}}},
      {"standard output only", {"echo out; exit 4"}, {Ran("echo out; exit 4"), {"info", "out\n"}, {"error", "exit status 4"}}},
      {"standard error only",
       {"echo err >&2; exit 5"},
       {Ran("echo err >&2; exit 5"), {"warning", "err\n"}, {"error", "exit status 5"}}},
      {"neither", {"exit 6"}, {Ran("exit 6"), {"error", "exit status 6"}}},
      {"ended by a signal", {"echo dying >&2; kill -KILL $$"},
       {Ran("echo dying >&2; kill -KILL $$"), {"warning", "dying\n"},
        {"error", std::string("signal: ") + strsignal(SIGKILL)}}},
      {"standard error beyond the limit: its end, from a line start",
       {"cat numbers.txt >&2; exit 1"},
       {Ran("cat numbers.txt >&2; exit 1"), testing::LongErrorOutputRecord(), {"error", "exit status 1"}}},
      {"a success's standard error stays unlogged", {"echo out; echo err >&2"},
       {Ran("echo out; echo err >&2"), {"info", "out\n"}}},
      {"a failure, then a success that owes it nothing",
       {"echo err >&2; exit 1", "echo ok"},
       {Ran("echo err >&2; exit 1"), {"warning", "err\n"}, {"error", "exit status 1"}, Ran("echo ok"),
        {"info", "ok\n"}}},
      {"never started: nothing to show", {withNul},
       {Ran(withNul), {"error", "fork/exec " + shell + ": invalid argument"}}},
  };
  testing::ExpectRecords(cases);
}

TEST(RunCaptured, PosixRecipeLinesThatLookLikeOptionsAreCommands) {
  // Read as options, these would end sh with status 2 ("-c requires an
  // argument", "Illegal option") or change how it runs the rest; 127 is
  // sh's own "not found" for a command of that name.
  const LineCase cases[] = {
      {"a dash line", "-v", "", "exit status 127"},
      {"a plus line", "+e; echo status $?", "status 127\n", ""},
      {"the end-of-options mark itself", "--; echo status $?", "status 127\n", ""},
      {"quotes reach sh unchanged", R"(echo "a b")", "a b\n", ""},
      {"empty line", "", "", ""},
  };
  ExpectLines(RunRecipeLine, cases);
}

TEST(RunCaptured, PosixChildEndedBySignalNamesTheSignal) {
  const CapturedRun run = runLine("kill -KILL $$");
  EXPECT_EQ(FailureText(run), std::string("signal: ") + strsignal(SIGKILL));
}

// The child's signal state is set up by hand between fork and exec, while
// this process keeps every signal blocked.
TEST(RunCaptured, PosixChildStartsWithDefaultSigpipeAndNoBlockedSignal) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction saved {};
  sigaction(SIGPIPE, &ignore, &saved);
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR1);
  sigset_t savedMask;
  pthread_sigmask(SIG_BLOCK, &blocked, &savedMask);
  // Straight to sed, since a shell may clear its mask as it starts.
  const CapturedRun run =
      RunCaptured("sed", {"sed", "-n", "s/^Sig\\(Ign\\|Blk\\):[[:space:]]*//p", "/proc/self/status"});
  sigset_t after;
  pthread_sigmask(SIG_SETMASK, &savedMask, &after);
  sigaction(SIGPIPE, &saved, nullptr);
  ASSERT_EQ(FailureText(run), "");
  // This process's own state is as it was.
  EXPECT_TRUE(sigismember(&after, SIGUSR1));
  EXPECT_FALSE(sigismember(&after, SIGTERM));

  const std::string output(run.output.View());
  const std::size_t lineEnd = output.find('\n');
  ASSERT_NE(lineEnd, std::string::npos) << output;
  const unsigned long long childBlocked = std::strtoull(output.c_str(), nullptr, 16);
  const unsigned long long childIgnored = std::strtoull(output.c_str() + lineEnd + 1, nullptr, 16);
  EXPECT_EQ(childBlocked, 0u) << output;
  EXPECT_EQ(childIgnored & (1ull << (SIGPIPE - 1)), 0u) << output;
}

TEST(RunCaptured, PosixLargeStreamsOnBothPipes) {
  // One MiB on standard output around a hundred MiB on standard error: a
  // runner that read one stream to its end before the other would hang.
  CapturedRun run = runLine(
      "head -c 524288 /dev/zero | tr '\\0' a; head -c 104857600 /dev/zero >&2; "
      "head -c 524288 /dev/zero | tr '\\0' b");
  ASSERT_EQ(FailureText(run), "");
  ASSERT_EQ(run.output.size(), 1048576u);
  EXPECT_EQ(run.output.View(), std::string(524288, 'a') + std::string(524288, 'b'));
  // Of standard error, read to its end, only the end is kept.
  EXPECT_EQ(run.errorTail.Total(), 104857600u);
  EXPECT_EQ(run.errorTail.Tail(), std::string(platform::kErrorTailLimit, '\0'));
}

// Unchanged: names that differ only in case stay apart, as POSIX has them.
TEST(RunCaptured, PosixEnvironmentReachesTheChild) {
  setenv("TVANE_RUNNER_PROBE", "x y=z", 1);
  setenv("tvane_runner_probe", "other", 1);
  const CapturedRun run = runLine("printf '%s|%s' \"$TVANE_RUNNER_PROBE\" \"$tvane_runner_probe\"");
  unsetenv("TVANE_RUNNER_PROBE");
  unsetenv("tvane_runner_probe");
  EXPECT_EQ(run.output.View(), "x y=z|other");
}

TEST(RunCaptured, PosixNoDescriptorOfTheProgramLeaks) {
  const int leaky = open("/dev/null", O_RDONLY);  // deliberately without O_CLOEXEC
  ASSERT_GE(leaky, 0);
  const CapturedRun run =
      runLine("if [ -e /proc/self/fd/" + std::to_string(leaky) + " ]; then echo leaked; else echo closed; fi");
  close(leaky);
  EXPECT_EQ(run.output.View(), "closed\n");
}

TEST(RunCaptured, PosixRefusals) {
  const std::string shell = FindProgram("sh").path;
  EXPECT_EQ(FailureText(runLine(std::string("echo a\0b", 8))),
            "fork/exec " + shell + ": invalid argument");

  const CapturedRun missing = RunCaptured("tvane-no-such-program", {"tvane-no-such-program"});
  EXPECT_EQ(FailureText(missing), R"(exec: "tvane-no-such-program": executable file not found in $PATH)");
  EXPECT_EQ(missing.output.View(), "");
}

TEST(RunCaptured, PosixStartFailureCarriesTheSystemText) {
  testing::ScratchDirectory scratch;
  const auto notAProgram = scratch.Write("garbage", std::string("\x7f" "ELF\0\0\0", 7));
  std::filesystem::permissions(notAProgram, std::filesystem::perms::owner_all);
  const CapturedRun run = RunCaptured(notAProgram.string(), {"garbage"});
  EXPECT_EQ(FailureText(run), "fork/exec " + notAProgram.string() + ": " + strerror(ENOEXEC));
  // The child that met the failure has been waited for: none is left.
  errno = 0;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

}  // namespace
}  // namespace tvane::runner
