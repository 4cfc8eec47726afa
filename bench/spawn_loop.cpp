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
// With --collect, the loop captures as --capture does and also keeps each
// child's standard output whole, as a recipe line's output is kept: read up
// to a mebibyte at a time into one mapping that grows by moving pages
// (64 KiB at first, doubling to 8 MiB, then by a quarter), the pipe widened
// once a read fills its first buffer. It is the plainest way to collect a
// large output: the pipe and the fresh memory, without the log's quoting
// and writing, and without the runner's backing of each read's room ahead.
//
// Usage: tvane_spawn_loop [--capture | --collect] <times> <program> [arguments...]
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/mman.h>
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

// A child's standard output kept whole, in a mapping of its own.
class Collected {
 public:
  Collected() = default;
  Collected(const Collected&) = delete;
  Collected& operator=(const Collected&) = delete;
  ~Collected() {
    if (block_ != nullptr) munmap(block_, capacity_);
  }

  // Reads once from `fd` into the block; the read's result.
  ssize_t ReadFrom(int fd) {
    constexpr std::size_t kLargestRead = 1024 * 1024;
    if (capacity_ - size_ < kPipeBuffer && !grow()) {
      errno = ENOMEM;
      return -1;
    }
    const std::size_t room = capacity_ - size_ < kLargestRead ? capacity_ - size_ : kLargestRead;
    const ssize_t n = read(fd, block_ + size_, room);
    if (n > 0) size_ += static_cast<std::size_t>(n);
    if (n >= static_cast<ssize_t>(kPipeBuffer) && !widened_) {
      widened_ = true;
      (void)fcntl(fd, F_SETPIPE_SZ, static_cast<int>(kLargestRead));
    }
    return n;
  }

 private:
  static constexpr std::size_t kPipeBuffer = 64 * 1024;

  bool grow() {
    constexpr std::size_t kLargeBlock = 8 * 1024 * 1024;
    const std::size_t capacity =
        capacity_ == 0 ? kPipeBuffer : capacity_ < kLargeBlock ? 2 * capacity_ : capacity_ + capacity_ / 4;
    void* block = block_ == nullptr
                      ? mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                      : mremap(block_, capacity_, capacity, MREMAP_MAYMOVE);
    if (block == MAP_FAILED) return false;
    block_ = static_cast<char*>(block);
    capacity_ = capacity;
    return true;
  }

  char* block_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  bool widened_ = false;
};

// Starts the program with its input from `input` and its two output streams
// on pipes, reads both to their end, standard output kept whole when
// `collect` says so, then waits. False on any failure.
bool runCaptured(const std::string& program, char** argv, int input, bool collect) {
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
  Collected output;
  while (pid > 0 && open > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (pollfd& fd : fds) {
      if (fd.fd < 0 || fd.revents == 0) continue;
      char buffer[4096];
      const ssize_t n = collect && &fd == &fds[0] ? output.ReadFrom(fd.fd) : read(fd.fd, buffer, sizeof buffer);
      if (n <= 0) {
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
  const bool collect = argc > 1 && std::strcmp(argv[1], "--collect") == 0;
  const bool capture = collect || (argc > 1 && std::strcmp(argv[1], "--capture") == 0);
  if (capture) ++first;
  if (argc - first < 2) {
    std::fprintf(stderr, "usage: %s [--capture | --collect] <times> <program> [arguments...]\n", argv[0]);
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
      if (!runCaptured(program, command, input, collect)) ++failures;
      continue;
    }
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, command, environ) != 0) return 1;
    if (!waitFor(pid)) ++failures;
  }
  return failures == 0 ? 0 : 1;
}
