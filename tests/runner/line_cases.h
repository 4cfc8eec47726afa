// The table of recipe lines that the interpreter tests of both platforms
// run through RunCaptured, and the run of a line in the runner's own form.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "platform/platform.h"
#include "runner/interpreter_command.h"
#include "runner/runner.h"

namespace tvane::testing {

inline std::string FailureText(const runner::CapturedRun& run) { return run.failure ? run.failure->Text() : ""; }

// A recipe line as the runner hands it to this host's interpreter.
inline runner::CapturedRun RunRecipeLine(const std::string& line) {
  const runner::InterpreterCommand command =
      runner::InterpreterCommandFor(line, platform::Conventions().interpreter);
  return runner::RunCaptured(command.program, command.child);
}

struct LineCase {
  const char* name;
  std::string line;
  std::string output;
  std::string failure;  // empty: success expected
};

// Runs each case's line through `runLine` and checks its output and failure.
template <typename RunLine>
void ExpectLines(RunLine runLine, std::span<const LineCase> cases) {
  for (const LineCase& c : cases) {
    const runner::CapturedRun run = runLine(c.line);
    EXPECT_EQ(run.output, c.output) << c.name;
    EXPECT_EQ(FailureText(run), c.failure) << c.name;
  }
}

}  // namespace tvane::testing
