// The program's command tree as Dispatch leaves it before the lookup: up,
// down, help and completion under the root.
#pragma once

#include <memory>

#include "cli/command.h"
#include "cli/commands.h"
#include "cli/completion/commands.h"
#include "cli/help_command.h"

namespace tvane::cli::testing {

inline std::unique_ptr<CliCommand> ProgramTree() {
  auto root = NewRootCommand();
  root->AddCommand(NewUpCommand());
  root->AddCommand(NewDownCommand());
  root->helpCommand = &root->AddCommand(NewHelpCommand(*root));
  completion::AddCompletionCommand(*root);
  return root;
}

inline CliCommand& Child(CliCommand& parent, std::string_view name) {
  for (const auto& child : parent.Children()) {
    if (child->Name() == name) return *child;
  }
  throw std::logic_error("no such child in the test tree");
}

}  // namespace tvane::cli::testing
