// Interrupts on POSIX: signal handlers that only count the signal and wake
// the wait for the running line through a pipe (the self-pipe way: a handler
// may do little else safely). Where the signal came from tells whether the
// line got it as well: the terminal sends Ctrl-C, Ctrl-\ and its hang-up to
// its whole foreground process group, which the line shares with this
// program, and the kernel marks those as its own (SI_KERNEL); `kill` and CI
// runners send to this program alone.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/interrupts.h"
#include "platform/posix_support.h"

namespace tvane::platform {

namespace {

constexpr int kCaught[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
constexpr std::size_t kCaughtCount = sizeof kCaught / sizeof kCaught[0];

std::atomic<int> firstCause{static_cast<int>(InterruptCause::None)};
std::atomic<int> latestCause{static_cast<int>(InterruptCause::None)};
std::atomic<std::size_t> noted{0};
std::atomic<int> wakeRead{-1};
std::atomic<int> wakeWrite{-1};

struct sigaction previous[kCaughtCount];
bool caught[kCaughtCount] = {};

bool fromTerminal(const siginfo_t* info) {
#ifdef SI_KERNEL
  return info != nullptr && info->si_code == SI_KERNEL;
#else
  // Elsewhere a signal sent by a process says so; what remains came from
  // the system.
  return info != nullptr && info->si_code != SI_USER && info->si_code != SI_QUEUE;
#endif
}

InterruptCause causeOf(int signo, const siginfo_t* info) {
  const bool terminal = fromTerminal(info);
  switch (signo) {
    case SIGINT:
      return terminal ? InterruptCause::CtrlC : InterruptCause::SigInt;
    case SIGQUIT:
      return terminal ? InterruptCause::CtrlBackslash : InterruptCause::SigQuit;
    case SIGHUP:
      return terminal ? InterruptCause::TerminalClosed : InterruptCause::SigHup;
    default:
      return InterruptCause::SigTerm;
  }
}

int signalOf(InterruptCause cause) {
  switch (cause) {
    case InterruptCause::CtrlBackslash:
    case InterruptCause::SigQuit:
      return SIGQUIT;
    case InterruptCause::TerminalClosed:
    case InterruptCause::SigHup:
      return SIGHUP;
    case InterruptCause::SigTerm:
      return SIGTERM;
    default:
      return SIGINT;
  }
}

void onInterrupt(int signo, siginfo_t* info, void*) {
  const int savedErrno = errno;
  const int cause = static_cast<int>(causeOf(signo, info));
  int none = static_cast<int>(InterruptCause::None);
  firstCause.compare_exchange_strong(none, cause);
  latestCause.store(cause);
  noted.fetch_add(1);
  const int fd = wakeWrite.load();
  // A full pipe already wakes the reader.
  if (fd >= 0) (void)!::write(fd, "!", 1);
  errno = savedErrno;
}

int aboveStandard(int fd) {
  if (fd > STDERR_FILENO) return fd;
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  ::close(fd);
  return moved;
}

}  // namespace

InterruptTally Interrupts() {
  return InterruptTally{static_cast<InterruptCause>(firstCause.load()),
                        static_cast<InterruptCause>(latestCause.load()), noted.load()};
}

InterruptWatch::InterruptWatch() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
    // Without the pipe the handlers still count; only the wait for a line
    // then notices a count late, when the line ends.
    wakeRead.store(aboveStandard(ends[0]));
    wakeWrite.store(aboveStandard(ends[1]));
  }
  struct sigaction handler {};
  handler.sa_sigaction = &onInterrupt;
  // No SA_RESTART: a read that blocks (a recipe from a FIFO) gives way.
  handler.sa_flags = SA_SIGINFO;
  sigemptyset(&handler.sa_mask);
  for (std::size_t i = 0; i < kCaughtCount; ++i) {
    struct sigaction current {};
    if (::sigaction(kCaught[i], nullptr, &current) != 0) continue;
    // Ignored by whoever started this program (nohup, a background job of
    // a script): it stays ignored, for the line too.
    if (current.sa_handler == SIG_IGN) continue;
    caught[i] = ::sigaction(kCaught[i], &handler, &previous[i]) == 0;
  }
}

InterruptWatch::~InterruptWatch() {
  for (std::size_t i = 0; i < kCaughtCount; ++i) {
    if (caught[i]) ::sigaction(kCaught[i], &previous[i], nullptr);
    caught[i] = false;
  }
  const int write = wakeWrite.exchange(-1);
  const int read = wakeRead.exchange(-1);
  if (write >= 0) ::close(write);
  if (read >= 0) ::close(read);
}

int InterruptWakeFd() { return wakeRead.load(); }

void DrainInterruptWake() {
  const int fd = wakeRead.load();
  if (fd < 0) return;
  char bytes[64];
  while (::read(fd, bytes, sizeof bytes) > 0) {
  }
}

void ResetCaughtSignals() {
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  for (std::size_t i = 0; i < kCaughtCount; ++i) {
    if (caught[i]) ::sigaction(kCaught[i], &byDefault, nullptr);
  }
}

int InterruptSignal(InterruptCause cause) { return signalOf(cause); }

void EndInterrupted() {
  const int signo = signalOf(Interrupts().first);
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  ::sigaction(signo, &byDefault, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signo);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::kill(::getpid(), signo);
  // Only reached where the signal could not end the program.
  ::_exit(128 + signo);
}

}  // namespace tvane::platform
