// The plainest way to run a command line many times, as the baseline of the
// per-line figure: the program is looked up in PATH once, as a shell's hash
// does, then started with posix_spawn and waited for, again and again. Its
// children inherit this program's standard streams.
//
// Usage: tvane_spawn_loop <times> <program> [arguments...]
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "path_search.h"

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <times> <program> [arguments...]\n", argv[0]);
    return 2;
  }
  const long times = std::strtol(argv[1], nullptr, 10);
  const std::string program = tvane::bench::FindInPath(argv[2]);
  if (program.empty()) {
    std::fprintf(stderr, "%s: not found\n", argv[2]);
    return 1;
  }
  int failures = 0;
  for (long i = 0; i < times; ++i) {
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv + 2, environ) != 0) return 1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
      if (errno != EINTR) return 1;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failures;
  }
  return failures == 0 ? 0 : 1;
}
