// Runs recipe lines through the command interpreter (`cmd /s /c "<line>"`
// on Windows, `sh -c -- <line>` on POSIX) and reports each outcome through
// the process-wide logger. The program lookup, the Windows command-line
// quoting (command_line.h) and the interpreter's forms
// (interpreter_command.h) are plain code here, so both systems test them
// alike.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "error.h"
#include "platform/output_buffer.h"
#include "platform/platform.h"
#include "platform/tail_buffer.h"
#include "runner/command_line.h"

namespace tvane::runner {

// Runs one recipe line and logs it: the line before the start, then its
// standard output when it succeeds. When it fails, what it wrote comes
// first, its standard output at info and the end of its standard error at
// warning (each unless empty), and its failure last, so that a line's last
// record is always its verdict. Returns after the child has ended, with the
// failure it has logged, which the run's last record names again; none when
// the line succeeded. `observer`, when given, sees the child's output on
// both streams as it is read.
MaybeError ExecCommand(std::string_view cmd, platform::OutputObserver* observer = nullptr);

struct CapturedRun {
  platform::OutputBuffer output;    // standard output, whole, also when the run failed
  platform::TailBuffer errorTail;   // the end of standard error (platform.h)
  MaybeError failure;               // lookup, start or wait failure, or a non-zero exit
};

// Looks the program up, starts it with the command, standard input from
// the null device and the child environment, and waits until it has ended
// and both of its output streams are closed. Of standard error only the
// last platform::kErrorTailLimit bytes are kept; `observer` sees both
// streams as they are read.
CapturedRun RunCaptured(std::string_view program, const ChildCommand& command,
                        platform::OutputObserver* observer = nullptr);

// The same with the command line that BuildCommandLine (command_line.h)
// makes of the arguments, for programs that split it the C runtime's way.
CapturedRun RunCaptured(std::string_view program, const std::vector<std::string>& arguments);


}  // namespace tvane::runner
