// The plainest way to run a command line many times, as the baseline of the
// per-line figure: the program is looked up in PATH once, as a shell's hash
// does, then started with posix_spawn and waited for, again and again. Its
// children inherit this program's standard streams.
//
// Usage: tvane_spawn_loop <times> <program> [arguments...]
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

extern char** environ;

namespace {

std::string findInPath(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const char* path = std::getenv("PATH");
  std::string list = path != nullptr ? path : "";
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    std::string candidate = list.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <times> <program> [arguments...]\n", argv[0]);
    return 2;
  }
  const long times = std::strtol(argv[1], nullptr, 10);
  const std::string program = findInPath(argv[2]);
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
