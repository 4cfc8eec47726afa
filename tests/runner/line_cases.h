// The table of recipe lines that the interpreter tests of both platforms
// run through RunCaptured, and the run of a line in the runner's own form.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "logging/line_format.h"
#include "platform/platform.h"
#include "runner/interpreter_command.h"
#include "runner/messages.h"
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
    EXPECT_EQ(run.output.View(), c.output) << c.name;
    EXPECT_EQ(FailureText(run), c.failure) << c.name;
  }
}

// One log record as ExecCommand writes it, its time left out.
struct Record {
  std::string_view level;
  std::string message;
};

// The record that names a line before it runs.
inline Record Ran(std::string_view line) {
  return {"info", std::string(runner::kCommandLogPrefix) + std::string(line)};
}

struct LogCase {
  const char* name;
  std::vector<std::string> lines;  // run one after the other
  std::vector<Record> records;     // of all of them, in order
};

// Runs each case's lines through ExecCommand and checks what it logged,
// record by record, time stamps left out, and that the failures it returned
// are the verdicts it logged, the records at error.
inline void ExpectRecords(std::span<const LogCase> cases) {
  for (const LogCase& c : cases) {
    std::vector<std::string> returned;
    ::testing::internal::CaptureStderr();
    for (const std::string& line : c.lines) {
      if (const MaybeError failure = runner::ExecCommand(line)) returned.push_back(failure->Text());
    }
    const std::string log = ::testing::internal::GetCapturedStderr();
    std::vector<std::string> verdicts;
    for (const Record& r : c.records) {
      if (r.level == "error") verdicts.push_back(r.message);
    }
    EXPECT_EQ(returned, verdicts) << c.name;

    std::vector<std::string> logged;
    for (std::size_t at = 0; at < log.size();) {
      const std::size_t end = log.find('\n', at);
      const std::size_t level = log.find(" level=", at);
      logged.push_back(log.substr(level + 1, end - level - 1));
      at = end + 1;
    }
    std::vector<std::string> expected;
    for (const Record& r : c.records) {
      std::string line = "level=" + std::string(r.level);
      if (!r.message.empty()) {
        line += " msg=";
        logging::AppendValue(line, r.message);
      }
      expected.push_back(line);
    }
    EXPECT_EQ(logged, expected) << c.name;
  }
}

// The lines "<from>\n" to "<to>\n": a stream whose every line has its own
// text, so that the start of a kept end tells where it was cut.
inline std::string NumberLines(int from, int to) {
  std::string lines;
  for (int i = from; i <= to; ++i) lines += std::to_string(i) + "\n";
  return lines;
}

// What a line that writes NumberLines(0, 20001), 108,902 bytes, to standard
// error and fails logs of it: the last 64 KiB begin one byte into "8895",
// so the record begins at the next line, after its mark.
inline Record LongErrorOutputRecord() {
  return {"warning", "[43370 earlier bytes left out]\n" + NumberLines(8896, 20001)};
}

}  // namespace tvane::testing
