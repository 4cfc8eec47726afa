// Interrupts on Windows: a console control handler. Ctrl-C and Ctrl-Break
// go to every process of the console, the running line included, so the
// handler only notes them and wakes the wait for the line. The console's
// closing, log-off and shut-down leave the program a few seconds before the
// system ends it, whatever the handler returns: the handler holds the
// system back while the run ends the line's job and logs its end.
#include <windows.h>

#include <atomic>
#include <cstdlib>

#include "platform/interrupts.h"
#include "platform/win32_support.h"

namespace tvane::platform {

namespace {

std::atomic<int> firstCause{static_cast<int>(InterruptCause::None)};
std::atomic<int> latestCause{static_cast<int>(InterruptCause::None)};
std::atomic<std::size_t> noted{0};

// Made once and kept: a handler running on the system's thread may still
// hold it when a watch ends.
HANDLE wakeEvent() {
  static const HANDLE event = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
  return event;
}

// Longer than the system waits after a closed console before it ends the
// program, so that the run's own end comes first or the system's does.
constexpr DWORD kHoldSystemMs = 10000;

InterruptCause causeOf(DWORD type) {
  switch (type) {
    case CTRL_C_EVENT:
      return InterruptCause::CtrlC;
    case CTRL_BREAK_EVENT:
      return InterruptCause::CtrlBreak;
    case CTRL_CLOSE_EVENT:
      return InterruptCause::ConsoleClosed;
    case CTRL_LOGOFF_EVENT:
      return InterruptCause::LogOff;
    case CTRL_SHUTDOWN_EVENT:
      return InterruptCause::ShutDown;
    default:
      return InterruptCause::None;
  }
}

BOOL WINAPI onControl(DWORD type) {
  const InterruptCause cause = causeOf(type);
  if (cause == InterruptCause::None) return FALSE;
  int none = static_cast<int>(InterruptCause::None);
  firstCause.compare_exchange_strong(none, static_cast<int>(cause));
  latestCause.store(static_cast<int>(cause));
  noted.fetch_add(1);
  if (HANDLE event = wakeEvent()) ::SetEvent(event);
  if (LeavesNoTime(cause)) ::Sleep(kHoldSystemMs);
  return TRUE;
}

}  // namespace

InterruptTally Interrupts() {
  return InterruptTally{static_cast<InterruptCause>(firstCause.load()),
                        static_cast<InterruptCause>(latestCause.load()), noted.load()};
}

InterruptWatch::InterruptWatch() {
  (void)wakeEvent();
  ::SetConsoleCtrlHandler(onControl, TRUE);
}

InterruptWatch::~InterruptWatch() { ::SetConsoleCtrlHandler(onControl, FALSE); }

HANDLE InterruptEvent() { return wakeEvent(); }

void EndInterrupted() {
  // exit, not ExitProcess: the console gets its mode back on the way.
  std::exit(static_cast<int>(STATUS_CONTROL_C_EXIT));
}

}  // namespace tvane::platform
