// The running line's processes against the run's end on Windows, with the
// real program: `tvane up` of a one-line recipe is ended from outside with
// TerminateProcess while the line runs, or left to end by itself, and
// afterwards only what the line started on purpose may still run. Each case
// runs once as it is and once with the program inside a job of someone
// else's, as a CI runner or an editor starts it. The line's long commands are
// tvane_linger, which tells its process id in a file.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../support/case_name.h"
#include "../support/scratch_directory.h"
#include "platform/win32_support.h"

namespace tvane::platform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// How soon the processes of an ended run must be gone, in milliseconds.
constexpr DWORD kBound = 1000;
// How long the run may take to get its line going on a busy machine.
constexpr auto kStartDeadline = 60s;
constexpr DWORD kRunDeadline = 60000;
constexpr auto kPollInterval = 20ms;

// A path of the build as the system sees it: under Wine the build's paths
// are on drive Z.
std::filesystem::path systemPath(std::string path) {
  if (path.starts_with('/')) {
    std::replace(path.begin(), path.end(), '/', '\\');
    path = "Z:" + path;
  }
  return std::filesystem::path(path);
}

struct ProcessEntry {
  DWORD pid = 0;
  DWORD parent = 0;
  std::string name;
};

std::vector<ProcessEntry> descendantsOf(DWORD root) {
  std::vector<ProcessEntry> processes;
  const UniqueHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = ::Process32FirstW(snapshot.Get(), &entry); more; more = ::Process32NextW(snapshot.Get(), &entry)) {
    processes.push_back({entry.th32ProcessID, entry.th32ParentProcessID, Utf8FromWide(entry.szExeFile)});
  }
  std::vector<ProcessEntry> found;
  std::vector<DWORD> parents{root};
  while (!parents.empty()) {
    const DWORD parent = parents.back();
    parents.pop_back();
    for (const ProcessEntry& p : processes) {
      if (p.parent == parent && p.pid != root) {
        found.push_back(p);
        parents.push_back(p.pid);
      }
    }
  }
  return found;
}

bool running(HANDLE process) { return ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT; }

struct LifetimeCase {
  std::string name;
  // The batch file wait.cmd, "" for none.
  std::string batch;
  std::string line;
  // Ended from outside while the line runs, or left to end by itself.
  bool ended = false;
  // The helpers that the line starts, by the name each is given.
  std::vector<std::string> lingering;
  // Those of them left running after the run.
  std::vector<std::string> left;
  bool outerJob = false;
};

void PrintTo(const LifetimeCase& c, std::ostream* out) { *out << c.name; }

class LineLifetime : public ::testing::TestWithParam<LifetimeCase> {
 protected:
  // Whatever is left running ends with the test; a job of its own would end
  // with it too.
  void TearDown() override {
    if (run_.Valid()) ::TerminateProcess(run_.Get(), 1);
    for (const UniqueHandle& process : lingering_) ::TerminateProcess(process.Get(), 1);
  }

  // `tvane up recipe.yaml` in the scratch folder, its log in log.txt; in a
  // job that ends it and everything in it when the test ends, as a CI
  // runner's does, with `outerJob`.
  void startRun(const LifetimeCase& c) {
    scratch_.Write("recipe.yaml", "up:\n  - '" + c.line + "'\n");
    if (!c.batch.empty()) scratch_.Write("wait.cmd", c.batch);
    std::filesystem::copy_file(systemPath(TVANE_LINGER), scratch_.Path() / "linger.exe");

    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const UniqueHandle input(::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                                           OPEN_EXISTING, 0, nullptr));
    const UniqueHandle log(::CreateFileW((scratch_.Path() / "log.txt").c_str(), GENERIC_WRITE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, CREATE_ALWAYS, 0, nullptr));
    ASSERT_TRUE(input.Valid() && log.Valid());
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.Get();
    startup.hStdOutput = log.Get();
    startup.hStdError = log.Get();
    std::wstring commandLine = L"tvane up recipe.yaml";
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(::CreateProcessW(systemPath(TVANE_PROGRAM).c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                 CREATE_SUSPENDED, nullptr, scratch_.Path().c_str(), &startup, &started))
        << ::GetLastError();
    *run_.Receive() = started.hProcess;
    const UniqueHandle thread(started.hThread);
    runPid_ = started.dwProcessId;
    if (c.outerJob) {
      *outerJob_.Receive() = ::CreateJobObjectW(nullptr, nullptr);
      JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
      limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
      ASSERT_TRUE(::SetInformationJobObject(outerJob_.Get(), JobObjectExtendedLimitInformation, &limits,
                                            sizeof(limits)));
      ASSERT_TRUE(::AssignProcessToJobObject(outerJob_.Get(), run_.Get())) << ::GetLastError();
    }
    ASSERT_NE(::ResumeThread(thread.Get()), static_cast<DWORD>(-1));
  }

  // Waits until every helper of the line has told its process id, and
  // opens each while it surely runs, so that a later number reused by
  // another process is never taken for it.
  void findLingering(const std::vector<std::string>& names) {
    std::vector<DWORD> pids;
    for (const auto deadline = Clock::now() + kStartDeadline; Clock::now() < deadline && pids.size() < names.size();
         std::this_thread::sleep_for(kPollInterval)) {
      pids.clear();
      for (const std::string& name : names) {
        std::ifstream file(scratch_.Path() / (name + ".pid"));
        DWORD pid = 0;
        if (file >> pid) pids.push_back(pid);
      }
    }
    ASSERT_EQ(pids.size(), names.size()) << "the line did not get going\n" << log();
    for (std::size_t i = 0; i < names.size(); ++i) {
      lingering_.emplace_back(::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pids[i]));
      ASSERT_TRUE(lingering_.back().Valid()) << names[i] << " ended before its time";
    }
  }

  std::string log() const {
    std::ifstream file(scratch_.Path() / "log.txt");
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  testing::ScratchDirectory scratch_;
  UniqueHandle outerJob_;  // closed last: ends what the test leaves
  UniqueHandle run_;
  DWORD runPid_ = 0;
  std::deque<UniqueHandle> lingering_;  // in the order of the case's names; never moved
};

TEST_P(LineLifetime, OnlyWhatTheLineStartedOnPurposeOutlivesTheRun) {
  const LifetimeCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(startRun(c));

  ASSERT_NO_FATAL_FAILURE(findLingering(c.lingering));

  if (c.ended) {
    // Every process of the line, opened before the run ends so that its
    // end can be waited for: the run's descendants, and the helpers, which
    // are not among them when what started them has ended already (Wine's
    // cmd runs `start` as a program of its own).
    const std::vector<ProcessEntry> descendants = descendantsOf(runPid_);
    EXPECT_TRUE(std::any_of(descendants.begin(), descendants.end(),
                            [](const ProcessEntry& p) { return p.name == "cmd.exe"; }));
    std::deque<UniqueHandle> processes;  // never moved, as a handle cannot be
    std::vector<HANDLE> waited;
    std::vector<std::string> names;
    for (const ProcessEntry& p : descendants) {
      processes.emplace_back(::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, p.pid));
      if (!processes.back().Valid()) {
        processes.pop_back();  // it has ended since the snapshot
        continue;
      }
      waited.push_back(processes.back().Get());
      names.push_back(p.name);
    }
    for (std::size_t i = 0; i < c.lingering.size(); ++i) {
      waited.push_back(lingering_[i].Get());
      names.push_back(c.lingering[i]);
    }

    ASSERT_TRUE(::TerminateProcess(run_.Get(), 1));
    ASSERT_EQ(::WaitForSingleObject(run_.Get(), kRunDeadline), WAIT_OBJECT_0);
    const DWORD all = ::WaitForMultipleObjects(static_cast<DWORD>(waited.size()), waited.data(), TRUE, kBound);
    EXPECT_LT(all - WAIT_OBJECT_0, waited.size()) << "the line's processes outlived the run";
    for (std::size_t i = 0; i < waited.size(); ++i) {
      EXPECT_FALSE(running(waited[i])) << names[i] << " is still running";
    }
  } else {
    ASSERT_EQ(::WaitForSingleObject(run_.Get(), kRunDeadline), WAIT_OBJECT_0);
    DWORD status = 1;
    ASSERT_TRUE(::GetExitCodeProcess(run_.Get(), &status));
    EXPECT_EQ(status, 0u) << log();
    EXPECT_NE(log().find("Commands completed successfully"), std::string::npos) << log();
  }

  for (std::size_t i = 0; i < c.lingering.size(); ++i) {
    if (std::find(c.left.begin(), c.left.end(), c.lingering[i]) == c.left.end()) continue;
    // What is left must keep running, not merely be slow to end.
    EXPECT_EQ(::WaitForSingleObject(lingering_[i].Get(), kBound), static_cast<DWORD>(WAIT_TIMEOUT))
        << c.lingering[i] << " has ended";
  }
}

std::vector<LifetimeCase> cases() {
  const std::vector<LifetimeCase> table = {
      {"BatchFileWaitingOnItsCommand", "@linger.exe 30 command\r\n", "wait.cmd", true, {"command"}, {}},
      {"GrandchildStartedWithStartB",
       "@start \"\" /b linger.exe 30 grandchild\r\n@linger.exe 30 command\r\n",
       "wait.cmd",
       true,
       {"grandchild", "command"},
       {}},
      {"BackgroundProcessStartedOnPurpose",
       "",
       "start \"\" /b linger.exe 30 background > background.log 2>&1",
       false,
       {"background"},
       {"background"}},
  };
  std::vector<LifetimeCase> all = table;
  for (LifetimeCase c : table) {
    c.name += "InOuterJob";
    c.outerJob = true;
    all.push_back(c);
  }
  return all;
}
INSTANTIATE_TEST_SUITE_P(Table, LineLifetime, ::testing::ValuesIn(cases()), testing::CaseName());

}  // namespace
}  // namespace tvane::platform
