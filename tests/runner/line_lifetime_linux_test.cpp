// The running line's processes against the run's end, with the real
// program: `tvane up` of a one-line recipe is killed from outside while the
// line runs, or left to end by itself, and afterwards only what the line
// started on purpose may still run.
//
// This process makes itself the subreaper of what it starts, so that every
// process the run leaves behind becomes its child: the test tells them from
// the machine's other processes by their parent, waits for them, and ends
// those that are left.
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../support/case_name.h"
#include "../support/processes_linux.h"
#include "../support/scratch_directory.h"

namespace tvane::runner {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// How soon the processes of a killed run must be gone.
constexpr auto kBound = 1s;
// How long the run may take to get its line going on a busy machine.
constexpr auto kStartDeadline = 60s;
constexpr auto kPollInterval = 10ms;

struct LifetimeCase {
  const char* name;
  std::string line;
  // Killed while the line runs with these processes (their names), or
  // left to end by itself when there are none.
  std::vector<std::string> running;
  // The processes of the line left running after the run, by name.
  std::vector<std::string> left;
};

void PrintTo(const LifetimeCase& c, std::ostream* out) { *out << c.name; }

class LineLifetime : public ::testing::TestWithParam<LifetimeCase> {
 protected:
  void SetUp() override { ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0); }
  // Whatever is left running, the run itself included, ends with the test.
  void TearDown() override { testing::EndChildren(); }

  // `tvane up recipe.yaml` in the scratch folder, its log in log.txt.
  pid_t startRun(const std::string& line) {
    scratch_.Write("recipe.yaml", "up:\n  - '" + line + "'\n");
    const std::string folder = scratch_.Path().string();
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int input = ::open("/dev/null", O_RDONLY);
      const int log = ::open((folder + "/log.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (::chdir(folder.c_str()) != 0 || input < 0 || log < 0 || ::dup2(input, STDIN_FILENO) < 0 ||
          ::dup2(log, STDOUT_FILENO) < 0 || ::dup2(log, STDERR_FILENO) < 0) {
        ::_exit(126);
      }
      ::execl(TVANE_PROGRAM, "tvane", "up", "recipe.yaml", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    return pid;
  }

  std::string log() const {
    std::ifstream file(scratch_.Path() / "log.txt");
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  testing::ScratchDirectory scratch_;
};

TEST_P(LineLifetime, OnlyWhatTheLineStartedOnPurposeOutlivesTheRun) {
  const LifetimeCase& c = GetParam();
  const pid_t run = startRun(c.line);
  ASSERT_GT(run, 0);

  if (c.running.empty()) {
    int status = 0;
    ASSERT_EQ(::waitpid(run, &status, 0), run);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log();
    EXPECT_NE(log().find("Commands completed successfully"), std::string::npos) << log();
  } else {
    std::vector<testing::ProcessInfo> line;
    for (const auto deadline = Clock::now() + kStartDeadline; Clock::now() < deadline;
         std::this_thread::sleep_for(kPollInterval)) {
      line = testing::DescendantsOf(run);
      if (testing::SortedNames(line) == c.running) break;
    }
    ASSERT_EQ(testing::SortedNames(line), c.running) << "the line did not get going";
    // Ctrl-C at a terminal reaches the whole foreground group: the line
    // must be in the run's.
    const std::optional<testing::ProcessInfo> self = testing::ReadProcess(run);
    ASSERT_TRUE(self);
    for (const testing::ProcessInfo& p : line) EXPECT_EQ(p.group, self->group) << p.name;
    ASSERT_EQ(::kill(run, SIGKILL), 0);
    ASSERT_EQ(::waitpid(run, nullptr, 0), run);
  }

  std::vector<testing::ProcessInfo> left;
  for (const auto deadline = Clock::now() + kBound; Clock::now() < deadline;
       std::this_thread::sleep_for(kPollInterval)) {
    left = testing::RunningChildren();
    if (testing::SortedNames(left) == c.left) break;
  }
  EXPECT_EQ(testing::SortedNames(left), c.left);
  // What is left must keep running, not merely be slow to end.
  std::this_thread::sleep_for(200ms);
  for (const testing::ProcessInfo& p : left) {
    const std::optional<testing::ProcessInfo> now = testing::ReadProcess(p.pid);
    EXPECT_TRUE(now && now->state != 'Z') << p.name << " has ended";
  }
}

// When the run is killed, the line's interpreter is killed with it, and so
// is what it became by exec. What the interpreter started itself is left
// running, as when a plain shell is killed: the interpreter's children do
// not inherit its request to be killed.
const LifetimeCase kCases[] = {
    {"CommandTheInterpreterBecame", "exec sleep 99", {"sleep"}, {}},
    {"InterpreterWaitingOnItsCommand", "sleep 99; echo x", {"sh", "sleep"}, {"sleep"}},
    {"BackgroundProcessStartedOnPurpose", "sleep 99 >/dev/null 2>&1 &", {}, {"sleep"}},
};
INSTANTIATE_TEST_SUITE_P(Table, LineLifetime, ::testing::ValuesIn(kCases), testing::CaseName());

}  // namespace
}  // namespace tvane::runner
