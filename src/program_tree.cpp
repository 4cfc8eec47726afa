/*
 * Assembles the command objects under one root and hands the caller ownership; the root is made
 * first because the help command is built from a reference to it and the completion command from
 * its name.
 */
#include "program_tree.h"

#include <utility>

#include "cli/commands.h"
#include "cli/completion/commands.h"
#include "cli/help_command.h"

namespace tvane {

std::unique_ptr<cli::CliCommand> ProgramTree() {
  auto rootCmd = cli::NewRootCommand();
  auto upCmd = cli::NewUpCommand();
  auto downCmd = cli::NewDownCommand();
  rootCmd->AddCommand(std::move(upCmd));
  rootCmd->AddCommand(std::move(downCmd));
  // The order of the children is the order of suggestions.
  rootCmd->helpCommand = &rootCmd->AddCommand(cli::NewHelpCommand(*rootCmd));
  rootCmd->AddCommand(cli::completion::NewCompletionCommand(rootCmd->Name()));
  rootCmd->AddCommand(cli::completion::NewCompletionRequestCommand());
  return rootCmd;
}

}  // namespace tvane
