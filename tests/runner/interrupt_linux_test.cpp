// A run against interrupts, with the real program on a terminal of its own:
// `bash -c 'tvane up recipe.yaml 2>log.txt; echo after $? >after.txt'` is the
// session leader of a pseudo-terminal, as a shell script started at a
// prompt is, and gets Ctrl-C as a person types it (the terminal sends
// SIGINT to the whole foreground group), or a signal from `kill` sent to
// tvane alone, as a CI runner sends it. Afterwards:
//   - the line's own clean-up has run (it writes cleaned.txt),
//   - the log, times masked, is its golden file: the line's verdict, then
//     the record that says the run was interrupted,
//   - the calling bash saw the interruption: after Ctrl-C it stops, as
//     bash does when a command dies of SIGINT, and otherwise `$?` is
//     128 and the signal's number,
//   - nothing of the line is left running.
//
// This process makes itself the subreaper of what it starts, so that every
// process the run leaves behind becomes its child.
//
// To write the golden files of a new case, run it once with
// TVANE_UPDATE_GOLDEN=1 and review every byte before committing them.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "../support/case_name.h"
#include "../support/processes_linux.h"
#include "../support/scratch_directory.h"

namespace tvane::runner {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// How soon a second interrupt must have ended the line's tree and the run.
constexpr auto kBound = 1s;
// How long a run may take on a busy machine to get going, or to end after
// its line's clean-up.
constexpr auto kDeadline = 60s;
constexpr auto kPollInterval = 10ms;

// Cleans up for a second when interrupted, as `terraform apply` or a
// database migration does, and ends with the shell's status for the signal.
// Its loop's own standard error is dropped: bash reports a sleep killed by
// the signal there, or not, as the signal happens to find it.
constexpr const char* kCleanupScript = R"(#!/bin/bash
exec 3>&2
cleanup() { echo "caught $1, cleaning up" >&3; sleep 1; echo cleaned >cleaned.txt; exit "$2"; }
trap 'cleanup INT 130' INT
trap 'cleanup TERM 143' TERM
trap 'cleanup HUP 129' HUP
echo working
touch started.txt
while :; do sleep 0.1; done 2>/dev/null
)";

enum class Delivery {
  CtrlC,     // typed at the terminal
  KillInt,   // sent to tvane alone
  KillTerm,
  KillHup,
};

struct InterruptCase {
  const char* name;
  std::string recipe;
  Delivery first;
  std::optional<Delivery> second;  // a moment after the first
  // Waits for the line's started.txt; else for the recipe to be read.
  bool lineStarts = true;
  bool cleaned = true;
  // What the calling bash wrote after tvane; empty when it stopped there.
  std::string after;
};

void PrintTo(const InterruptCase& c, std::ostream* out) { *out << c.name; }

// A pseudo-terminal whose other side this test holds and reads, so that
// what runs on it never blocks on a full terminal.
class Terminal {
 public:
  Terminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    const char* name = ::ptsname(master_);
    if (name != nullptr) slaveName_ = name;
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;
  ~Terminal() {
    if (master_ >= 0) ::close(master_);
    if (reader_.joinable()) reader_.join();
  }

  bool Ready() const { return master_ >= 0 && !slaveName_.empty(); }
  const std::string& SlaveName() const { return slaveName_; }
  int Master() const { return master_; }

  // Reads and drops what the terminal shows until every process on it has
  // gone.
  void StartDraining() {
    reader_ = std::thread([fd = master_] {
      char bytes[4096];
      for (;;) {
        const ssize_t n = ::read(fd, bytes, sizeof bytes);
        if (n > 0 || (n < 0 && errno == EINTR)) continue;
        return;
      }
    });
  }

  void Type(char key) const { ASSERT_EQ(::write(master_, &key, 1), 1); }

 private:
  int master_ = -1;
  std::string slaveName_;
  std::thread reader_;
};

std::string readFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Every time="..." becomes time="<TIME>", as the golden files have it.
std::string maskTimes(const std::string& log) {
  constexpr std::string_view kKey = "time=\"";
  std::string masked;
  std::size_t from = 0;
  for (std::size_t at; (at = log.find(kKey, from)) != std::string::npos;) {
    const std::size_t close = log.find('"', at + kKey.size());
    if (close == std::string::npos) break;
    masked.append(log, from, at - from).append("time=\"<TIME>\"");
    from = close + 1;
  }
  return masked.append(log, from);
}

class RunInterrupt : public ::testing::TestWithParam<InterruptCase> {
 protected:
  void SetUp() override { ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0); }
  // Whatever is left running, the run itself included, ends with the test.
  void TearDown() override { testing::EndChildren(); }

  // The calling bash, session leader of the terminal.
  pid_t startRun(const InterruptCase& c) {
    const std::filesystem::path script = scratch_.Write("cleanup.sh", kCleanupScript);
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    if (c.lineStarts) {
      scratch_.Write("recipe.yaml", c.recipe);
    } else if (::mkfifo((scratch_.Path() / "recipe.yaml").c_str(), 0600) != 0) {
      return -1;
    }
    const std::string folder = scratch_.Path().string();
    const std::string slave = terminal_.SlaveName();
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::setsid();
      const int tty = ::open(slave.c_str(), O_RDWR);
      const int null = ::open("/dev/null", O_WRONLY);
      if (tty < 0 || null < 0 || ::ioctl(tty, TIOCSCTTY, 0) != 0 || ::dup2(tty, STDIN_FILENO) < 0 ||
          ::dup2(tty, STDOUT_FILENO) < 0 || ::dup2(null, STDERR_FILENO) < 0 || ::chdir(folder.c_str()) != 0) {
        ::_exit(126);
      }
      ::execl("/bin/bash", "bash", "-c", "\"$0\" up recipe.yaml 2>log.txt; echo \"after $?\" >after.txt",
              TVANE_PROGRAM, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    return pid;
  }

  // Waits until `ready` holds, or the deadline has passed.
  template <typename Ready>
  bool await(Ready ready) const {
    for (const auto deadline = Clock::now() + kDeadline; Clock::now() < deadline;
         std::this_thread::sleep_for(kPollInterval)) {
      if (ready()) return true;
    }
    return false;
  }

  pid_t tvanePid(pid_t bash) const {
    for (const testing::ProcessInfo& p : testing::DescendantsOf(bash)) {
      if (p.parent == bash) return p.pid;
    }
    return -1;
  }

  void deliver(Delivery how, pid_t tvane) const {
    switch (how) {
      case Delivery::CtrlC:
        terminal_.Type('\x03');
        return;
      case Delivery::KillInt:
        ASSERT_EQ(::kill(tvane, SIGINT), 0);
        return;
      case Delivery::KillTerm:
        ASSERT_EQ(::kill(tvane, SIGTERM), 0);
        return;
      case Delivery::KillHup:
        ASSERT_EQ(::kill(tvane, SIGHUP), 0);
        return;
    }
  }

  void expectGoldenLog(const InterruptCase& c) const {
    const std::string log = maskTimes(readFile(scratch_.Path() / "log.txt"));
    const std::filesystem::path golden =
        std::filesystem::path(TVANE_GOLDEN_DIR) / (std::string("interrupt_") + c.name + ".stderr");
    if (const char* update = std::getenv("TVANE_UPDATE_GOLDEN"); update != nullptr && *update != '\0') {
      std::ofstream(golden, std::ios::binary) << log;
      return;
    }
    EXPECT_EQ(log, readFile(golden)) << golden;
  }

  testing::ScratchDirectory scratch_;
  Terminal terminal_;
};

TEST_P(RunInterrupt, LineCleansUpAndTheRunEndsWithAVerdict) {
  const InterruptCase& c = GetParam();
  ASSERT_TRUE(terminal_.Ready());
  const pid_t bash = startRun(c);
  ASSERT_GT(bash, 0);
  terminal_.StartDraining();

  const std::filesystem::path folder = scratch_.Path();
  if (c.lineStarts) {
    ASSERT_TRUE(await([&] { return std::filesystem::exists(folder / "started.txt"); })) << "the line did not start";
  } else {
    ASSERT_TRUE(await([&] { return readFile(folder / "log.txt").find("readyaml") != std::string::npos; }));
    // Long enough to be waiting in the recipe's open on any machine.
    std::this_thread::sleep_for(200ms);
  }
  const pid_t tvane = tvanePid(bash);
  ASSERT_GT(tvane, 0);
  ASSERT_NO_FATAL_FAILURE(deliver(c.first, tvane));
  auto lastSent = Clock::now();
  if (c.second) {
    // The first one is noted and answered first.
    std::this_thread::sleep_for(300ms);
    ASSERT_NO_FATAL_FAILURE(deliver(*c.second, tvane));
    lastSent = Clock::now();
  }

  int status = 0;
  ASSERT_TRUE(await([&] { return ::waitpid(bash, &status, WNOHANG) == bash; })) << "the run did not end";
  if (c.second) {
    EXPECT_LT(Clock::now() - lastSent, kBound) << "the second interrupt did not end the line at once";
  }

  const std::string after = readFile(folder / "after.txt");
  EXPECT_EQ(after, c.after);
  if (c.after.empty()) {
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << "bash did not stop by Ctrl-C: " << status;
  }
  EXPECT_EQ(std::filesystem::exists(folder / "cleaned.txt"), c.cleaned);
  expectGoldenLog(c);

  std::vector<testing::ProcessInfo> left;
  for (const auto deadline = Clock::now() + kBound; Clock::now() < deadline;
       std::this_thread::sleep_for(kPollInterval)) {
    left = testing::RunningChildren();
    if (left.empty()) break;
  }
  EXPECT_EQ(testing::SortedNames(left), std::vector<std::string>{}) << "the line's processes outlived the run";
}

const std::string kTrappingRecipe = "up:\n  - ./cleanup.sh\n  - echo next\n";

const InterruptCase kCases[] = {
    {"CtrlC", kTrappingRecipe, Delivery::CtrlC, std::nullopt, true, true, ""},
    {"SigIntSentToTvane", kTrappingRecipe, Delivery::KillInt, std::nullopt, true, true, "after 130\n"},
    {"SigTerm", kTrappingRecipe, Delivery::KillTerm, std::nullopt, true, true, "after 143\n"},
    {"SigHup", kTrappingRecipe, Delivery::KillHup, std::nullopt, true, true, "after 129\n"},
    // A CI runner's cancel reaches what the line left in the background too.
    {"SigTermReachesTheWholeLine",
     "up:\n  - echo one\n  - 'touch started.txt; sh -c \"sleep 1001 & sleep 1002\"; sleep 1003'\n  - echo three\n",
     Delivery::KillTerm, std::nullopt, true, false, "after 143\n"},
    // A line that ignores Ctrl-C, with a process of its own in the
    // background: the second Ctrl-C ends them all.
    {"SecondCtrlCEndsTheLine", "up:\n  - 'trap \"\" INT; touch started.txt; sleep 1004 & sleep 1005'\n  - echo next\n",
     Delivery::CtrlC, Delivery::CtrlC, true, false, ""},
    // Nothing runs yet: the recipe is a FIFO that nobody writes.
    {"CtrlCWhileReadingTheRecipe", "", Delivery::CtrlC, std::nullopt, false, false, ""},
};
INSTANTIATE_TEST_SUITE_P(Table, RunInterrupt, ::testing::ValuesIn(kCases), testing::CaseName());

}  // namespace
}  // namespace tvane::runner
