// RunChild on POSIX. The child of vfork puts its three standard descriptors
// in place and closes every other one before it execs, so nothing of the
// program leaks into it whoever opened it without O_CLOEXEC. A failed exec
// is known before vfork returns here (the parent waits until the child has
// exec'd or ended), which gives the "fork/exec" failure its system text. Both
// output pipes are read with poll() on the calling thread: the child can
// never block on a full pipe, and no reader threads have to be started per
// line. On Linux the child also asks to be killed when this program dies, so
// that a killed run does not leave its running line behind. While it waits,
// the interrupts noted meanwhile are answered (interrupts.h): passed on to
// the line's processes when the terminal did not reach them, or, at the
// second, the line's whole tree ended.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "platform/child_reading.h"
#include "platform/failure_texts.h"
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
  // execve's prototype is not const-correct; it never writes to them.
  for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// What the child of vfork needs, prepared beforehand: it runs on this
// process's memory and stack until it execs, so it may only make system
// calls on values that are already there. `failure` is how it reports the
// errno of a step that failed; it is volatile because the compiler cannot
// see the child's write from the parent's path.
struct ChildStart {
  const char* path;
  char* const* argv;
  char* const* envp;
  int input;
  int output;
  int error;
  pid_t parent = 0;  // this process, as the child will see it
  volatile int failure = 0;
};

// Closes every descriptor above the standard three, so that nothing of this
// program leaks into the child whoever opened it without O_CLOEXEC; one
// at a time where the kernel has no close_range.
void closeAboveStandard() {
  if (::close_range(STDERR_FILENO + 1, ~0U, 0) == 0) return;
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) limit.rlim_cur = 65536;
  for (rlim_t fd = STDERR_FILENO + 1; fd < limit.rlim_cur; ++fd) ::close(static_cast<int>(fd));
}

// The child is killed when this program dies without ending its run itself
// (SIGKILL, a crash), so that a run that is gone leaves no interpreter
// running its line. SIGKILL, because the line can neither catch nor ignore
// it, not even when this program was started with SIGTERM ignored, which
// the child would inherit; like the job that ends a line on Windows, it
// leaves the line no time to clean up. The kernel sends it when the thread
// that started the child ends, not the process: every line is started, read
// and waited for on the one thread that runs the recipe, which ends only
// with the program. Had this program died before the request took effect,
// the child would already have another parent, and it ends at once.
// Elsewhere the interpreter outlives a killed program.
void endWithParent(pid_t parent) {
#ifdef __linux__
  if (::prctl(PR_SET_PDEATHSIG, SIGKILL) == 0 && ::getppid() != parent) ::_exit(127);
#else
  (void)parent;
#endif
}

[[noreturn]] void becomeChild(ChildStart& start) {
  endWithParent(start.parent);
  if (::dup2(start.input, STDIN_FILENO) < 0 || ::dup2(start.output, STDOUT_FILENO) < 0 ||
      ::dup2(start.error, STDERR_FILENO) < 0) {
    start.failure = errno;
    ::_exit(127);
  }
  closeAboveStandard();
  // The interrupts this program catches, and SIGPIPE, which it ignores to
  // see write errors, go back to their default before the child lets
  // signals through, and the child starts with no blocked signal: the line
  // gets Ctrl-C as it would from a shell. Signals ignored by whoever started
  // this program stay ignored for the line too.
  ResetCaughtSignals();
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  ::sigaction(SIGPIPE, &byDefault, nullptr);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::execve(start.path, start.argv, start.envp);
  start.failure = errno;
  ::_exit(127);
}

// Starts the child with vfork rather than posix_spawn: glibc's posix_spawn
// resets every signal's action in the child one system call at a time, over
// a hundred calls for each line, where this program catches four signals
// (ResetCaughtSignals). Signals stay blocked here while the child shares
// this memory.
// Returns the child's pid, or -1 with `e` set.
pid_t startChild(ChildStart& start, int& e) {
  sigset_t all;
  sigset_t saved;
  sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &saved);
  start.parent = ::getpid();
  const pid_t pid = ::vfork();
  if (pid == 0) becomeChild(start);
  e = pid < 0 ? errno : start.failure;
  ::pthread_sigmask(SIG_SETMASK, &saved, nullptr);
  if (pid > 0 && e != 0) {
    // The child ran into the failure and has ended; only its exit is left.
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return -1;
  }
  return pid;
}

// A descriptor that becomes readable when the process ends (Linux 5.3 and
// later); -1 where the system has none.
int openProcessFd(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

// The wait for one running line: reads both pipes to their end, each
// straight into where its bytes stay (standard output into `output`,
// standard error into `errorTail`, which keeps its end), answers the
// interrupts noted meanwhile, and reaps the child. `observer`, when given,
// sees every block of either stream as it is read.
class LineWait {
 public:
  LineWait(pid_t child, std::size_t seenBeforeStart, OutputObserver* observer)
      : child_(child), seenBeforeStart_(seenBeforeStart), observer_(observer) {}

  // Returns false when the output outgrew the memory the program may have:
  // then it has been released, the child killed and the output pipe closed,
  // so that any process the child started meets a broken pipe instead of
  // keeping the run waiting; standard error is still read to its end. After
  // a second interrupt the reading stops soon after the line's tree has
  // been ended, whoever else still holds the pipes.
  bool ReadBoth(UniqueFd& outputFd, UniqueFd& errorFd, OutputBuffer& output, TailBuffer& errorTail);

  // The child's wait status, once it has ended; interrupts are still
  // answered meanwhile.
  MaybeError Reap(int& status);

 private:
  // Reads once from a stream that poll found ready, as read() counts; no
  // count when the output can grow no more.
  std::optional<ssize_t> drainOutput(int fd, OutputBuffer& output);
  ssize_t drainError(int fd, TailBuffer& errorTail);
  void answerInterrupts();
  // How long poll may wait: for ever, or until the reading gives up after
  // the line's tree was ended.
  int pollTimeout() const;

  pid_t child_;
  std::size_t seenBeforeStart_;
  OutputObserver* observer_;
  std::size_t answered_ = 0;
  bool ended_ = false;
  std::chrono::steady_clock::time_point giveUpAt_{};
};

// How long the streams may stay open after the line's tree was ended: only
// a process outside it (started with setsid, say) can still hold them.
constexpr auto kAfterEndingLine = std::chrono::seconds(2);

void LineWait::answerInterrupts() {
  DrainInterruptWake();
  const InterruptTally tally = Interrupts();
  if (tally.count <= answered_) return;
  answered_ = tally.count;
  switch (StepFor(tally, seenBeforeStart_)) {
    case InterruptStep::None:
      return;
    case InterruptStep::Forward:
      SignalLine(child_, InterruptSignal(tally.first));
      return;
    case InterruptStep::EndLine:
      EndLineTree(child_);
      if (!ended_) giveUpAt_ = std::chrono::steady_clock::now() + kAfterEndingLine;
      ended_ = true;
      return;
  }
}

int LineWait::pollTimeout() const {
  if (!ended_) return -1;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(giveUpAt_ - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

std::optional<ssize_t> LineWait::drainOutput(int fd, OutputBuffer& output) {
  const std::span<char> room = OutputReadRoom(output);
  if (room.empty()) return std::nullopt;
  const ssize_t n = ::read(fd, room.data(), room.size());
  if (n > 0) OutputArrived(output, static_cast<std::size_t>(n), observer_);
  return n;
}

ssize_t LineWait::drainError(int fd, TailBuffer& errorTail) {
  const TailBuffer::Space space = errorTail.FreeSpace();
  iovec parts[2] = {{space.first.data(), space.first.size()}, {space.second.data(), space.second.size()}};
  const ssize_t n = ::readv(fd, parts, space.second.empty() ? 1 : 2);
  if (n > 0) ErrorArrived(errorTail, static_cast<std::size_t>(n), observer_);
  return n;
}

bool LineWait::ReadBoth(UniqueFd& outputFd, UniqueFd& errorFd, OutputBuffer& output, TailBuffer& errorTail) {
  enum { kOutput, kError, kWake };
  pollfd watched[3] = {{outputFd.Get(), POLLIN, 0}, {errorFd.Get(), POLLIN, 0}, {InterruptWakeFd(), POLLIN, 0}};
  bool widened[2] = {false, false};
  int open = 2;
  bool collected = true;
  // An interrupt noted before the child started has already written to the
  // wake pipe; it is answered on the first turn.
  while (open > 0) {
    const int ready = ::poll(watched, 3, pollTimeout());
    if (ready < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      break;  // closing the pipes then ends the child's writes with EPIPE
    }
    if (ready == 0) break;  // the line's tree was ended; nothing more comes
    if (watched[kWake].revents != 0) answerInterrupts();
    for (int i : {kOutput, kError}) {
      if (watched[i].fd < 0 || watched[i].revents == 0) continue;
      // Hung up with nothing left to read: the end, without a read to say so.
      if (watched[i].revents == POLLHUP) {
        watched[i].fd = -1;
        --open;
        continue;
      }
      const std::optional<ssize_t> read =
          i == kOutput ? drainOutput(watched[i].fd, output) : drainError(watched[i].fd, errorTail);
      if (!read) {
        // The output, already let go, outgrew the memory the program may have.
        collected = false;
        ::kill(child_, SIGKILL);
        outputFd.Reset();
        watched[i].fd = -1;
        --open;
        continue;
      }
      const ssize_t n = *read;
#ifdef F_SETPIPE_SZ
      // A child that filled the pipe's first buffer writes a lot: a larger
      // one lets it write on while this reads, in fewer and larger reads.
      // Where the system refuses, the pipe stays as it was.
      if (n >= static_cast<ssize_t>(kDrainBufferSize) && !widened[i]) {
        widened[i] = true;
        (void)::fcntl(watched[i].fd, F_SETPIPE_SZ, static_cast<int>(kLargestRead));
      }
#endif
      if (n > 0) continue;
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      watched[i].fd = -1;  // poll skips negative descriptors
      --open;
    }
  }
  return collected;
}

MaybeError LineWait::Reap(int& status) {
  bool blocking = false;
  for (;;) {
    const pid_t reaped = ::waitpid(child_, &status, blocking ? 0 : WNOHANG);
    if (reaped == child_) return std::nullopt;
    if (reaped < 0 && errno != EINTR) return CallFailure("wait", errnoText(errno));
    if (reaped < 0) continue;
    // Still running, or just closing its streams: wait for its end and for
    // interrupts alike, where the system can watch a process; elsewhere in
    // waitpid alone, as without interrupts.
    const int wake = InterruptWakeFd();
    UniqueFd exited(openProcessFd(child_));
    if (wake < 0 || exited.Get() < 0) {
      blocking = true;
      continue;
    }
    pollfd watched[2] = {{exited.Get(), POLLIN, 0}, {wake, POLLIN, 0}};
    while (::poll(watched, 2, -1) < 0 && errno == EINTR) {
    }
    if (watched[1].revents != 0) answerInterrupts();
  }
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
  // Everything the reading needs is allocated before the child starts:
  // from then on, only the output's own growth may fail for lack of memory.
  outcome.errorTail = ChildErrorTail();
  ChildStart start{request.programPath.c_str(), argv.data(), request.environment ? envp.data() : environ,
                   input, output.write.Get(), error.write.Get()};
  // Interrupts noted before the start never reached the child.
  const std::size_t seenBeforeStart = Interrupts().count;
  int e = 0;
  const pid_t pid = startChild(start, e);
  if (pid < 0) {
    outcome.failure = StartFailure(request.programPath, errnoText(e));
    return outcome;
  }
  // Only the child may hold the write ends now, so end of file means every
  // writer is gone.
  output.write.Reset();
  error.write.Reset();

  LineWait wait(pid, seenBeforeStart, request.observer);
  const bool collected = wait.ReadBoth(output.read, error.read, outcome.output, outcome.errorTail);
  // After an early stop of the reading, a child still writing must see a
  // broken pipe rather than block while it is waited for.
  output.read.Reset();
  error.read.Reset();

  int status = 0;
  if ((outcome.failure = wait.Reap(status))) return outcome;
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
