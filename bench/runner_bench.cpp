// What the runner costs per recipe line, and what it holds in memory while
// a child floods its standard error.
//
// Overhead: lines of `sh -c true` run through RunCaptured and through
// ExecCommand (its log lines go to /dev/null), against plain posix_spawn and
// waitpid of the same interpreter and line, measured in alternating rounds of
// the same run. Goal: at most 1.10 times the plain spawn.
//
// Memory: the peak resident size (ru_maxrss) of a process that runs one
// recipe line writing 1 GiB to standard error, through ExecCommand with its
// log lines to /dev/null, measured in a child of this benchmark so that
// nothing else it did counts; once for a line that succeeds, and once for
// one that then fails, whose log shows the end of that stream. Goal: under
// 16 MiB either way, against the few MiB of a line of `true`.
//
// Usage: tvane_runner_bench [lines]   (default 500)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runner/program_search.h"
#include "runner/runner.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kMemoryChildSwitch = "--child-memory";
constexpr const char* kFloodLine = "head -c 1073741824 /dev/zero >&2";
constexpr const char* kFailingFloodLine = "head -c 1073741824 /dev/zero >&2; exit 1";

double peakResidentMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports KiB
}

// The child side of the memory figure: run one recipe line, print the peak.
// Its log goes where this benchmark's standard error goes, /dev/null.
int memoryChild(const char* line) {
  const bool failed = tvane::runner::ExecCommand(line).has_value();
  std::printf("%.2f MiB%s\n", peakResidentMiB(), failed ? ", the line failed" : "");
  return 0;
}

bool spawnAndWait(const char* path, char* const* argv) {
  pid_t pid = -1;
  if (posix_spawn(&pid, path, nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs this program again in memory-child mode and reads back its figure.
std::string measureInChild(const char* line) {
  int out[2];
  if (pipe(out) != 0) return "pipe failed";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string self = "/proc/self/exe";
  std::string mode = kMemoryChildSwitch;
  std::string childLine = line;
  char* argv[] = {self.data(), mode.data(), childLine.data(), nullptr};
  pid_t pid = -1;
  const int e = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string figure;
  char buffer[256];
  for (ssize_t n; (n = read(out[0], buffer, sizeof(buffer))) > 0;) figure.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  if (e != 0) return std::string("spawn failed: ") + std::strerror(e);
  int status = 0;
  waitpid(pid, &status, 0);
  while (!figure.empty() && figure.back() == '\n') figure.pop_back();
  return figure;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], kMemoryChildSwitch) == 0) return memoryChild(argv[2]);
  const int lines = argc > 1 ? std::atoi(argv[1]) : 500;
  if (lines < 1) {
    std::fprintf(stderr, "usage: %s [lines >= 1]\n", argv[0]);
    return 2;
  }

  // ExecCommand logs two lines per call; only the runner is measured.
  const int devNull = open("/dev/null", O_WRONLY);
  if (devNull < 0 || dup2(devNull, STDERR_FILENO) < 0) return 1;
  close(devNull);

  const tvane::runner::ProgramLookup shell = tvane::runner::FindProgram("sh");
  if (shell.failure) {
    std::printf("cannot find sh: %s\n", shell.failure->Text().c_str());
    return 1;
  }
  std::string name = "sh";
  std::string flag = "-c";
  std::string line = "true";
  char* spawnArgv[] = {name.data(), flag.data(), line.data(), nullptr};

  // The three kinds take turns line by line, so that any drift of a shared
  // machine falls on all of them alike; a few turns first warm the caches.
  Clock::duration plain{};
  Clock::duration captured{};
  Clock::duration logged{};
  int failures = 0;
  for (int i = -10; i < lines; ++i) {
    const auto t0 = Clock::now();
    failures += spawnAndWait(shell.path.c_str(), spawnArgv) ? 0 : 1;
    const auto t1 = Clock::now();
    failures += tvane::runner::RunCaptured("sh", {"sh", "-c", "true"}).failure ? 1 : 0;
    const auto t2 = Clock::now();
    tvane::runner::ExecCommand("true");
    const auto t3 = Clock::now();
    if (i < 0) continue;
    plain += t1 - t0;
    captured += t2 - t1;
    logged += t3 - t2;
  }
  const int runs = lines;
  const auto perLine = [runs](Clock::duration total) {
    return std::chrono::duration<double, std::micro>(total).count() / runs;
  };
  std::printf("runner overhead: %d lines of `sh -c true` each way, %d failed\n", runs, failures);
  std::printf("  posix_spawn + waitpid          %9.1f us/line\n", perLine(plain));
  std::printf("  RunCaptured                    %9.1f us/line  ratio %.3fx (goal <= 1.10x)\n",
              perLine(captured), perLine(captured) / perLine(plain));
  std::printf("  ExecCommand, log to /dev/null  %9.1f us/line  ratio %.3fx (goal <= 1.10x)\n",
              perLine(logged), perLine(logged) / perLine(plain));

  std::printf("runner peak resident size (ru_maxrss of a process running one recipe line):\n");
  std::printf("  `true`                                                %s\n", measureInChild("true").c_str());
  std::printf("  1 GiB to standard error (goal < 16 MiB)               %s\n", measureInChild(kFloodLine).c_str());
  std::printf("  1 GiB to standard error, then exit 1 (goal < 16 MiB)  %s\n",
              measureInChild(kFailingFloodLine).c_str());
  return 0;
}
