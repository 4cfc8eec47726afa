// From the process arguments to at most one command run: finding the
// command the leading words name in the program's tree (ProgramTree, built
// whole beforehand), showing help or running it, and printing the
// command-line errors. What it returns is the run's outcome, every failure
// in it already reported.
#pragma once

#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/outcome.h"
#include "error.h"

namespace tvane::cli {

// Failed after a start from the desktop, a command-line error, or a run
// that failed; the caller makes it the exit status.
Outcome Dispatch(CliCommand& root, const std::vector<std::string>& args);

struct FindResult {
  CliCommand* command = nullptr;
  std::vector<std::string> args;  // the arguments left for that command
  MaybeError error;
};

// Follows the leading words of `args` down the children of `start`.
FindResult FindCommand(CliCommand& start, const std::vector<std::string>& args);

// The arguments that may name subcommands of `command`, judged against the
// flags it has at this moment.
std::vector<std::string> CandidateWords(const std::vector<std::string>& args,
                                        const CliCommand& command);

}  // namespace tvane::cli
