// Interrupts of a run: Ctrl-C at the terminal, a signal from a CI runner or
// `kill`, a console that is closed. While an InterruptWatch lives they no
// longer end the program on the spot. They are noted, and the running line,
// which the terminal or console usually reached as well, is left to finish
// its own clean-up while the child's streams are still read and its verdict
// logged (RunChild). The run loop then stops and ends the program the way the
// interrupt would have ended it (EndInterrupted), so that the caller sees it.
//
// On POSIX, SIGINT, SIGQUIT, SIGTERM and SIGHUP are caught, each unless it
// was ignored when the program started (`nohup`, a shell's background job),
// which the line then inherits as before. On Windows a console control
// handler notes Ctrl-C, Ctrl-Break, the console's closing, log-off and
// shut-down.
#pragma once

#include <cstddef>

namespace tvane::platform {

enum class InterruptCause {
  None,
  // From the terminal or console, which sent it to the running line as well.
  CtrlC,           // SIGINT from the terminal; CTRL_C_EVENT
  CtrlBackslash,   // SIGQUIT from the terminal
  TerminalClosed,  // SIGHUP from the terminal that went away
  CtrlBreak,       // CTRL_BREAK_EVENT
  // Sent to this program alone (kill, a CI runner cancelling a job).
  SigInt,
  SigQuit,
  SigTerm,
  SigHup,
  // Windows ends the program a few seconds after these, whatever it does.
  ConsoleClosed,
  LogOff,
  ShutDown,
};

// True when the terminal or console delivered the interrupt to every
// process on it, the running line included.
bool ReachesLineByItself(InterruptCause cause);

// True when the system leaves only seconds before it ends the program.
bool LeavesNoTime(InterruptCause cause);

// The interrupts noted so far.
struct InterruptTally {
  InterruptCause first = InterruptCause::None;
  InterruptCause latest = InterruptCause::None;
  std::size_t count = 0;
};
InterruptTally Interrupts();

// What the wait for a line does about the interrupts noted so far, decided
// afresh each time one arrives.
enum class InterruptStep {
  None,     // the line got the interrupt itself; wait for it to end
  Forward,  // pass the first interrupt on to the line, which did not get it
  EndLine,  // a second interrupt, or no time left: end the line's tree
};

// `seenBeforeStart`: how many of the interrupts were noted before the line
// started, which therefore never reached it.
InterruptStep StepFor(const InterruptTally& tally, std::size_t seenBeforeStart);

// Catches the interrupts from construction to destruction, which puts back
// what was there before. One at a time.
class InterruptWatch {
 public:
  InterruptWatch();
  ~InterruptWatch();
  InterruptWatch(const InterruptWatch&) = delete;
  InterruptWatch& operator=(const InterruptWatch&) = delete;
};

// Ends the program as the first interrupt would have ended it without a
// watch: on POSIX by the same signal, with its default action, so that a
// calling shell sees death by SIGINT (status 130 in `$?`) and a script
// stops; on Windows with STATUS_CONTROL_C_EXIT (0xC000013A).
[[noreturn]] void EndInterrupted();

}  // namespace tvane::platform
