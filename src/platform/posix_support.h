// Helpers private to the POSIX implementation of platform.h: every
// descriptor is closed on every path.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <vector>

#include "platform/interrupts.h"

namespace tvane::platform {

// The read end of the pipe that wakes the wait for a line when an interrupt
// is noted; -1 while no InterruptWatch lives.
int InterruptWakeFd();
// Empties that pipe, after the interrupts it announced have been looked at.
void DrainInterruptWake();
// For a child about to exec: the signals this program catches get their
// default action back before the child lets signals through.
void ResetCaughtSignals();
// The signal that stands for an interrupt, to pass it on to the line.
int InterruptSignal(InterruptCause cause);

// The running line's processes that a terminal's Ctrl-C reaches: the child,
// then those of its descendants still in this program's process group
// (line_processes_posix.cpp).
std::vector<pid_t> LineProcesses(pid_t child);
// Passes a signal on to them.
void SignalLine(pid_t child, int signo);
// Ends them all at once, the child whatever its group.
void EndLineTree(pid_t child);

// Owns one file descriptor; a negative number means none.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { Reset(); }
  int Get() const { return fd_; }
  // Gives the descriptor up without closing it.
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void Reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

}  // namespace tvane::platform
