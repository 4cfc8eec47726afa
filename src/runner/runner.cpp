// The flow of one recipe line: look the interpreter up, start it with the
// line, collect what it writes and log the outcome. Every failure ends as a
// log line; the caller goes on with its next line.
#include "runner/runner.h"

#include <algorithm>
#include <new>
#include <optional>
#include <utility>

#include "logging/logger.h"
#include "platform/failure_texts.h"
#include "platform/platform.h"
#include "runner/child_environment.h"
#include "runner/command_line.h"
#include "runner/interpreter_command.h"
#include "runner/messages.h"
#include "runner/program_search.h"

namespace tvane::runner {

namespace {

// A run that ends before any child started: it wrote nothing.
CapturedRun failedBeforeStart(Error failure) {
  CapturedRun run;
  run.failure = std::move(failure);
  return run;
}

// What a failed line wrote tells why it failed: its standard output is
// logged as a succeeding line's is, then the end of its standard error at
// warning, the tool's own account, kept apart from the verdict at error that
// follows. A line that never started wrote nothing, and logs nothing here.
void logWhatItWrote(CapturedRun& run) {
  if (!run.output.empty()) logging::log.LogInfo(run.output.View());
  const std::string_view tail = run.errorTail.Tail();
  if (tail.empty()) return;
  std::string record;
  try {
    record = ErrorOutputRecord(tail, run.errorTail.Omitted());
  } catch (const std::bad_alloc&) {
    // No room for the mark: the kept end, which begins a line, still says
    // why the line failed, and its verdict is still logged.
    logging::log.LogWarning(tail);
    return;
  }
  logging::log.LogWarning(record);
}

// The one step behind ExecCommand, the same on every system whatever its
// name says.
MaybeError execwindows(std::string_view command, platform::OutputObserver* observer) {
  try {
    logging::log.LogInfo(std::string(kCommandLogPrefix) + std::string(command));
    const InterpreterCommand interpreter =
        InterpreterCommandFor(command, platform::Conventions().interpreter);
    CapturedRun run = RunCaptured(interpreter.program, interpreter.child, observer);
    if (run.failure) {
      logWhatItWrote(run);
      logging::log.LogError(*run.failure);
      return std::move(run.failure);
    }
    logging::log.LogInfo(run.output.View());
    return std::nullopt;
  } catch (const std::bad_alloc&) {
    // The line's copies, its command line or its environment did not fit.
    // No child of this line is left running (its output is handled where it
    // is read), so this line fails and the next one runs.
    Error failure(platform::OutOfMemoryText());
    logging::log.LogError(failure);
    return failure;
  }
}

}  // namespace

MaybeError ExecCommand(std::string_view cmd, platform::OutputObserver* observer) {
  return execwindows(cmd, observer);
}

CapturedRun RunCaptured(std::string_view program, const ChildCommand& command, platform::OutputObserver* observer) {
  ProgramLookup lookup = FindProgram(program);
  if (lookup.failure) return failedBeforeStart(std::move(*lookup.failure));

  // The system would cut such a text short and run something else.
  const auto holdsNul = [](const std::string& text) { return text.find('\0') != std::string::npos; };
  if (std::any_of(command.arguments.begin(), command.arguments.end(), holdsNul) ||
      holdsNul(command.commandLine)) {
    return failedBeforeStart(platform::StartFailure(lookup.path, platform::kInvalidArgumentText));
  }

  const platform::HostConventions& host = platform::Conventions();
  platform::ChildSpec request;
  request.programPath = std::move(lookup.path);
  request.arguments = command.arguments;
  request.commandLine = command.commandLine;
  request.observer = observer;
  // A POSIX child gets this process's environment as it stands, which
  // needs no copy; Windows rules ask for a cleaned one.
  if (host.windowsEnvironment) {
    request.environment =
        ChildEnvironment(platform::EnvironmentEntries(), platform::EnvironmentValue("SYSTEMROOT"));
  }

  platform::ChildOutcome outcome = platform::RunChild(request);
  CapturedRun run{std::move(outcome.output), std::move(outcome.errorTail), std::move(outcome.failure)};
  if (!run.failure && outcome.exitCode && *outcome.exitCode != 0) {
    run.failure = ExitStatusFailure(*outcome.exitCode);
  }
  return run;
}

CapturedRun RunCaptured(std::string_view program, const std::vector<std::string>& arguments) {
  return RunCaptured(program, ChildCommand{arguments, BuildCommandLine(arguments)});
}

}  // namespace tvane::runner
