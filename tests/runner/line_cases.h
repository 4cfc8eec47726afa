// The table of recipe lines that the interpreter tests of both platforms
// run through RunCaptured.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "runner/runner.h"

namespace tvane::testing {

inline std::string FailureText(const runner::CapturedRun& run) { return run.failure ? run.failure->Text() : ""; }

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
