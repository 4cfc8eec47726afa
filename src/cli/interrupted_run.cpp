/*
 * Words the message for a run stopped by an interrupt. The cause comes from the platform's
 * interrupt record, read when the text is built, and the position and counts come from the
 * caller's RunPoint.
 */
#include "cli/interrupted_run.h"

#include "cli/cli_texts.h"
#include "cli/format.h"

namespace tvane::cli {

std::string_view InterruptName(platform::InterruptCause cause) {
  using platform::InterruptCause;
  switch (cause) {
    case InterruptCause::CtrlC:
      return texts::kByCtrlC;
    case InterruptCause::CtrlBackslash:
      return texts::kByCtrlBackslash;
    case InterruptCause::TerminalClosed:
      return texts::kByClosedTerminal;
    case InterruptCause::CtrlBreak:
      return texts::kByCtrlBreak;
    case InterruptCause::SigInt:
      return texts::kBySigInt;
    case InterruptCause::SigQuit:
      return texts::kBySigQuit;
    case InterruptCause::SigTerm:
      return texts::kBySigTerm;
    case InterruptCause::SigHup:
      return texts::kBySigHup;
    case InterruptCause::ConsoleClosed:
      return texts::kByClosedConsole;
    case InterruptCause::LogOff:
      return texts::kByLogOff;
    case InterruptCause::ShutDown:
      return texts::kByShutDown;
    // None leaves the switch and gets the wording for an unknown cause.
    case InterruptCause::None:
      break;
  }
  return texts::kByUnknown;
}

std::string InterruptedText(const RunPoint& point) {
  const std::string_view by = InterruptName(platform::Interrupts().first);
  // Place 0 means no line was reached, so the line text and counts are left out.
  if (point.place == 0) return Format(texts::kInterruptedReading, {by});
  // The line's text goes in as it is: the log escapes the whole message.
  std::string text = Format(point.ran ? texts::kInterruptedInLine : texts::kInterruptedBeforeLine,
                            {by, point.place, point.count});
  text += " (";
  text += point.line;
  text += ")";
  text += Format(texts::kInterruptedCounts, {point.run, point.failed, point.count - point.run});
  return text;
}

}  // namespace tvane::cli
