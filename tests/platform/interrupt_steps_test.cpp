// What the wait for a line does about each interrupt: the terminal's own
// reach the line and are left to it, those sent to this program alone are
// passed on once, and a second one, or one that leaves no time, ends the
// line.
#include <gtest/gtest.h>

#include "../support/case_name.h"
#include "platform/interrupts.h"

namespace tvane::platform {
namespace {

using Cause = InterruptCause;

struct StepCase {
  const char* name;
  InterruptTally tally;
  std::size_t seenBeforeStart;
  InterruptStep expected;
};

void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

class InterruptSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(InterruptSteps, Table) {
  const StepCase& c = GetParam();
  EXPECT_EQ(StepFor(c.tally, c.seenBeforeStart), c.expected);
}

const StepCase kCases[] = {
    {"NoneYet", {Cause::None, Cause::None, 0}, 0, InterruptStep::None},
    {"CtrlCReachedTheLine", {Cause::CtrlC, Cause::CtrlC, 1}, 0, InterruptStep::None},
    {"CtrlBackslashReachedTheLine", {Cause::CtrlBackslash, Cause::CtrlBackslash, 1}, 0, InterruptStep::None},
    {"TerminalClosedReachedTheLine", {Cause::TerminalClosed, Cause::TerminalClosed, 1}, 0, InterruptStep::None},
    {"CtrlBreakReachedTheLine", {Cause::CtrlBreak, Cause::CtrlBreak, 1}, 0, InterruptStep::None},
    {"CtrlCBeforeTheLineStarted", {Cause::CtrlC, Cause::CtrlC, 1}, 1, InterruptStep::Forward},
    {"SigIntSentToThisProgram", {Cause::SigInt, Cause::SigInt, 1}, 0, InterruptStep::Forward},
    {"SigQuitSentToThisProgram", {Cause::SigQuit, Cause::SigQuit, 1}, 0, InterruptStep::Forward},
    {"SigTerm", {Cause::SigTerm, Cause::SigTerm, 1}, 0, InterruptStep::Forward},
    {"SigHup", {Cause::SigHup, Cause::SigHup, 1}, 0, InterruptStep::Forward},
    {"SecondCtrlC", {Cause::CtrlC, Cause::CtrlC, 2}, 0, InterruptStep::EndLine},
    {"SigTermAfterCtrlC", {Cause::CtrlC, Cause::SigTerm, 2}, 0, InterruptStep::EndLine},
    {"ThirdAndLater", {Cause::SigTerm, Cause::SigTerm, 5}, 0, InterruptStep::EndLine},
    {"ClosedConsole", {Cause::ConsoleClosed, Cause::ConsoleClosed, 1}, 0, InterruptStep::EndLine},
    {"LogOff", {Cause::LogOff, Cause::LogOff, 1}, 0, InterruptStep::EndLine},
    {"ShutDownAfterCtrlC", {Cause::CtrlC, Cause::ShutDown, 2}, 0, InterruptStep::EndLine},
};
INSTANTIATE_TEST_SUITE_P(Steps, InterruptSteps, ::testing::ValuesIn(kCases), testing::CaseName());

}  // namespace
}  // namespace tvane::platform
