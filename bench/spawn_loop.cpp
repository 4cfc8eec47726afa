// The plainest way to run a command line many times, as the baseline of the
// per-line figure: the program is looked up in PATH once, as a shell's hash
// does, then started with posix_spawn and waited for, again and again. Its
// children inherit this program's standard streams.
//
// With --capture, each start also does what a recipe line must, and starts
// the child the way the runner does (vfork and exec, which skips the signal
// resets of posix_spawn): the program is looked up again, the child reads
// the null device, its standard output and standard error go to a pipe
// each, and both are read to their end before it is waited for. Against
// that loop, what is left of the per-line figure is the runner's own cost,
// not that of what every line has to do or of the way it starts children.
//
// Usage: tvane_spawn_loop [--capture] <times> <program> [arguments...]
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "path_search.h"

extern char** environ;

namespace {

bool waitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Starts the program as the runner does: vfork, the three standard
// descriptors put in place, the others closed, SIGPIPE and the signal mask
// back to their defaults, exec. Returns the child's pid or -1.
pid_t startCaptured(const char* program, char** argv, int input, int output, int error) {
  sigset_t all;
  sigset_t saved;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &saved);
  volatile int failed = 0;
  const pid_t pid = vfork();
  if (pid == 0) {
    if (dup2(input, STDIN_FILENO) < 0 || dup2(output, STDOUT_FILENO) < 0 || dup2(error, STDERR_FILENO) < 0 ||
        close_range(STDERR_FILENO + 1, ~0U, 0) != 0) {
      failed = 1;
      _exit(127);
    }
    signal(SIGPIPE, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(program, argv, environ);
    failed = 1;
    _exit(127);
  }
  pthread_sigmask(SIG_SETMASK, &saved, nullptr);
  if (pid > 0 && failed) {
    waitFor(pid);
    return -1;
  }
  return pid;
}

// Starts the program with its input from `input` and its two output streams
// on pipes, reads both to their end, then waits. False on any failure.
bool runCaptured(const std::string& program, char** argv, int input) {
  int out[2];
  int err[2];
  if (pipe2(out, O_CLOEXEC) != 0) return false;
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return false;
  }
  const pid_t pid = startCaptured(program.c_str(), argv, input, out[1], err[1]);
  close(out[1]);
  close(err[1]);
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open = 2;
  while (pid > 0 && open > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (pollfd& fd : fds) {
      if (fd.fd < 0 || fd.revents == 0) continue;
      char buffer[4096];
      if (read(fd.fd, buffer, sizeof buffer) <= 0) {
        close(fd.fd);
        fd.fd = -1;
        --open;
      }
    }
  }
  for (pollfd& fd : fds) {
    if (fd.fd >= 0) close(fd.fd);
  }
  return pid > 0 && waitFor(pid);
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  const bool capture = argc > 1 && std::strcmp(argv[1], "--capture") == 0;
  if (capture) ++first;
  if (argc - first < 2) {
    std::fprintf(stderr, "usage: %s [--capture] <times> <program> [arguments...]\n", argv[0]);
    return 2;
  }
  const long times = std::strtol(argv[first], nullptr, 10);
  char** command = argv + first + 1;
  std::string program = tvane::bench::FindInPath(command[0]);
  if (program.empty()) {
    std::fprintf(stderr, "%s: not found\n", command[0]);
    return 1;
  }
  const int input = capture ? open("/dev/null", O_RDONLY | O_CLOEXEC) : -1;
  if (capture && input < 0) return 1;
  int failures = 0;
  for (long i = 0; i < times; ++i) {
    if (capture) {
      program = tvane::bench::FindInPath(command[0]);
      if (!runCaptured(program, command, input)) ++failures;
      continue;
    }
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, command, environ) != 0) return 1;
    if (!waitFor(pid)) ++failures;
  }
  return failures == 0 ? 0 : 1;
}
