// The decisions about interrupts that are the same on every system.
#include "platform/interrupts.h"

namespace tvane::platform {

bool ReachesLineByItself(InterruptCause cause) {
  switch (cause) {
    case InterruptCause::CtrlC:
    case InterruptCause::CtrlBackslash:
    case InterruptCause::TerminalClosed:
    case InterruptCause::CtrlBreak:
    case InterruptCause::ConsoleClosed:
    case InterruptCause::LogOff:
    case InterruptCause::ShutDown:
      return true;
    case InterruptCause::None:
    case InterruptCause::SigInt:
    case InterruptCause::SigQuit:
    case InterruptCause::SigTerm:
    case InterruptCause::SigHup:
      return false;
  }
  return false;
}

bool LeavesNoTime(InterruptCause cause) {
  return cause == InterruptCause::ConsoleClosed || cause == InterruptCause::LogOff ||
         cause == InterruptCause::ShutDown;
}

InterruptStep StepFor(const InterruptTally& tally, std::size_t seenBeforeStart) {
  if (tally.count == 0) return InterruptStep::None;
  // The line has had its chance to clean up, or the system gives it none.
  if (tally.count >= 2 || LeavesNoTime(tally.latest)) return InterruptStep::EndLine;
  if (ReachesLineByItself(tally.first) && seenBeforeStart == 0) return InterruptStep::None;
  return InterruptStep::Forward;
}

}  // namespace tvane::platform
