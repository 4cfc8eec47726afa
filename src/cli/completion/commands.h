// Shell completion: the visible `completion` command with one subcommand
// per shell, and the hidden request command that the loaded scripts call.
#pragma once

#include <memory>
#include <string_view>

#include "cli/command.h"

namespace tvane::cli::completion {

// `completion` with `bash`, `zsh`, `fish` and `powershell`, for the root
// named `rootName`, which their help texts name.
std::unique_ptr<CliCommand> NewCompletionCommand(std::string_view rootName);

// The hidden request command `__complete` (alias `__completeNoDesc`). Being
// hidden keeps it out of every list, suggestion, candidate set and help
// topic; only a lookup of its own name reaches it.
std::unique_ptr<CliCommand> NewCompletionRequestCommand();

}  // namespace tvane::cli::completion
