// Shell completion: the visible `completion` command with one subcommand
// per shell, and the hidden request command that the loaded scripts call.
#pragma once

#include <memory>

#include "cli/command.h"

namespace tvane::cli::completion {

// Appends `completion` with `bash`, `zsh`, `fish` and `powershell` to the
// root. Dispatch decides whether the root needs it.
void AddCompletionCommand(CliCommand& root);

// The hidden request command `__complete` (alias `__completeNoDesc`). It
// is attached only for the lookup that may reach it, so it belongs to the
// caller until then.
std::unique_ptr<CliCommand> NewCompletionRequestCommand();

}  // namespace tvane::cli::completion
