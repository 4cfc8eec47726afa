// RunChild on POSIX. posix_spawn starts the child with its three standard
// descriptors in place and every other descriptor closed, so nothing of the
// program leaks into it whoever opened it without O_CLOEXEC. A failed exec
// comes back as posix_spawn's result (glibc's child reports it before the
// call returns), which gives the "fork/exec" failure its system text. Both output
// pipes are read with poll() on the calling thread: the child can never block
// on a full pipe, and no reader threads have to be started per line.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "platform/failure_texts.h"
#include "platform/output_buffer.h"
#include "platform/platform.h"
#include "platform/posix_support.h"

extern char** environ;

namespace tvane::platform {

namespace {

std::string errnoText(int code) { return SystemErrorText(static_cast<std::uint32_t>(code)); }

// A descriptor numbered 0, 1 or 2 (the program's own stream was closed)
// would be overwritten in the child while the standard descriptors are put in
// place, so it is moved above them first.
MaybeError keepAboveStandard(UniqueFd& fd, std::string_view call) {
  if (fd.Get() > STDERR_FILENO) return std::nullopt;
  const int moved = ::fcntl(fd.Get(), F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  if (moved < 0) return CallFailure(call, errnoText(errno));
  fd.Reset(moved);
  return std::nullopt;
}

struct Pipe {
  UniqueFd read;
  UniqueFd write;
};

MaybeError makePipe(Pipe& pipe) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return CallFailure("pipe", errnoText(errno));
  pipe.read.Reset(ends[0]);
  pipe.write.Reset(ends[1]);
  if (auto failure = keepAboveStandard(pipe.read, "pipe")) return failure;
  return keepAboveStandard(pipe.write, "pipe");
}

std::vector<char*> pointerList(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  // posix_spawn's prototype is not const-correct; it never writes to them.
  for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// Owns the spawn attributes and file actions for one start.
class SpawnSetup {
 public:
  SpawnSetup() {
    actionsReady_ = ::posix_spawn_file_actions_init(&actions_) == 0;
    attributesReady_ = ::posix_spawnattr_init(&attributes_) == 0;
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
  ~SpawnSetup() {
    if (actionsReady_) ::posix_spawn_file_actions_destroy(&actions_);
    if (attributesReady_) ::posix_spawnattr_destroy(&attributes_);
  }

  // Returns 0 or the errno value of the step that failed.
  int Prepare(int input, int output, int error) {
    if (!actionsReady_ || !attributesReady_) return ENOMEM;
    if (int e = ::posix_spawn_file_actions_adddup2(&actions_, input, STDIN_FILENO)) return e;
    if (int e = ::posix_spawn_file_actions_adddup2(&actions_, output, STDOUT_FILENO)) return e;
    if (int e = ::posix_spawn_file_actions_adddup2(&actions_, error, STDERR_FILENO)) return e;
    if (int e = ::posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1)) return e;
    // The child starts with no blocked signal, and with the default action
    // for SIGPIPE even when this program ignores it to see write errors.
    sigset_t none;
    sigemptyset(&none);
    sigset_t reset;
    sigemptyset(&reset);
    sigaddset(&reset, SIGPIPE);
    if (int e = ::posix_spawnattr_setsigmask(&attributes_, &none)) return e;
    if (int e = ::posix_spawnattr_setsigdefault(&attributes_, &reset)) return e;
    return ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }

  const posix_spawn_file_actions_t* Actions() const { return &actions_; }
  const posix_spawnattr_t* Attributes() const { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_{};
  posix_spawnattr_t attributes_{};
  bool actionsReady_ = false;
  bool attributesReady_ = false;
};

// Reads both pipes to their end: standard output into `output`, standard
// error into one bounded buffer that is overwritten each time. Returns false
// when the output outgrew the memory the program may have: then it has been
// released, the child killed and the output pipe closed, so that any
// process the child started meets a broken pipe instead of keeping the run
// waiting; standard error is still read to its end.
bool readBoth(pid_t child, UniqueFd& outputFd, int errorFd, std::span<char> buffer, std::string& output) {
  pollfd watched[2] = {{outputFd.Get(), POLLIN, 0}, {errorFd, POLLIN, 0}};
  int open = 2;
  bool collected = true;
  while (open > 0) {
    if (::poll(watched, 2, -1) < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      break;  // closing the pipes then ends the child's writes with EPIPE
    }
    for (int i = 0; i < 2; ++i) {
      if (watched[i].fd < 0 || watched[i].revents == 0) continue;
      // Hung up with nothing left to read: the end, without a read to say so.
      if (watched[i].revents == POLLHUP) {
        watched[i].fd = -1;
        --open;
        continue;
      }
      const ssize_t n = ::read(watched[i].fd, buffer.data(), buffer.size());
      if (n > 0) {
        if (i == 0 && !AppendOutput(output, buffer.data(), static_cast<std::size_t>(n))) {
          collected = false;
          ::kill(child, SIGKILL);
          outputFd.Reset();
          watched[0].fd = -1;
          --open;
        }
        continue;
      }
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      watched[i].fd = -1;  // poll skips negative descriptors
      --open;
    }
  }
  return collected;
}

// The null device as every child's standard input, opened once for the
// process (close-on-exec, and above the standard descriptors): opening it
// for each line is two system calls that give the same thing. A failure is
// the failure of the line that met it, and the next line tries again.
MaybeError nullInput(int& fd) {
  static std::atomic<int> kept{-1};
  fd = kept.load(std::memory_order_acquire);
  if (fd >= 0) return std::nullopt;
  UniqueFd opened(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  if (opened.Get() < 0) return CallFailure("open /dev/null", errnoText(errno));
  if (MaybeError failure = keepAboveStandard(opened, "open /dev/null")) return failure;
  int expected = -1;
  if (kept.compare_exchange_strong(expected, opened.Get(), std::memory_order_acq_rel)) {
    fd = opened.Get();
    (void)opened.Release();
  } else {
    fd = expected;  // another thread's, kept; this one closes
  }
  return std::nullopt;
}

// The settings of the last start on this thread, used again while the
// descriptors match, as they do line after line: preparing them costs
// system calls of their own (each descriptor is checked against the limit).
const SpawnSetup* setupFor(int input, int output, int error, int& e) {
  struct Kept {
    std::unique_ptr<SpawnSetup> setup;
    int fds[3] = {-1, -1, -1};
  };
  thread_local Kept kept;
  if (kept.setup && kept.fds[0] == input && kept.fds[1] == output && kept.fds[2] == error) {
    e = 0;
    return kept.setup.get();
  }
  kept.setup.reset();
  auto fresh = std::make_unique<SpawnSetup>();
  if ((e = fresh->Prepare(input, output, error)) != 0) return nullptr;
  kept.setup = std::move(fresh);
  kept.fds[0] = input;
  kept.fds[1] = output;
  kept.fds[2] = error;
  return kept.setup.get();
}

}  // namespace

ChildOutcome RunChild(const ChildSpec& request) {
  ChildOutcome outcome;
  int input = -1;
  if ((outcome.failure = nullInput(input))) return outcome;
  Pipe output;
  Pipe error;
  if ((outcome.failure = makePipe(output)) || (outcome.failure = makePipe(error))) return outcome;

  std::vector<char*> argv = pointerList(request.arguments);
  std::vector<char*> envp;
  if (request.environment) envp = pointerList(*request.environment);
  // Everything the reading needs is had before the child starts: from then
  // on, only the output's own growth may fail for lack of memory.
  // Not cleared first: a read fills what is used of it.
  const std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(kDrainBufferSize);
  pid_t pid = -1;
  {
    int e = 0;
    const SpawnSetup* setup = setupFor(input, output.write.Get(), error.write.Get(), e);
    if (setup != nullptr) {
      e = ::posix_spawn(&pid, request.programPath.c_str(), setup->Actions(), setup->Attributes(),
                        argv.data(), request.environment ? envp.data() : environ);
    }
    if (e != 0) {
      outcome.failure = StartFailure(request.programPath, errnoText(e));
      return outcome;
    }
  }
  // Only the child may hold the write ends now, so end of file means every
  // writer is gone.
  output.write.Reset();
  error.write.Reset();

  const bool collected =
      readBoth(pid, output.read, error.read.Get(), std::span<char>(buffer.get(), kDrainBufferSize), outcome.output);
  // After an early stop of the reading, a child still writing must see a
  // broken pipe rather than block while it is waited for.
  output.read.Reset();
  error.read.Reset();

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno == EINTR) continue;
    outcome.failure = CallFailure("wait", errnoText(errno));
    return outcome;
  }
  if (!collected) {
    outcome.failure = CallFailure("read", OutOfMemoryText());
  } else if (WIFEXITED(status)) {
    outcome.exitCode = static_cast<std::uint32_t>(WEXITSTATUS(status));
  } else if (WIFSIGNALED(status)) {
    const char* name = ::strsignal(WTERMSIG(status));
    outcome.failure = SignalFailure(name != nullptr ? name : "unknown signal", WCOREDUMP(status));
  } else {
    outcome.failure = CallFailure("wait", kUnexpectedChildStatusText);
  }
  return outcome;
}

}  // namespace tvane::platform
