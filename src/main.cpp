// The entry: builds the command tree and hands the arguments to Dispatch.
// Whatever Dispatch meets has been reported by then, so the status is 0.
#include <utility>

#include "cli/commands.h"
#include "cli/dispatch.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  auto rootCmd = tvane::cli::NewRootCommand();
  auto upCmd = tvane::cli::NewUpCommand();
  auto downCmd = tvane::cli::NewDownCommand();
  rootCmd->AddCommand(std::move(upCmd));
  rootCmd->AddCommand(std::move(downCmd));
  tvane::cli::Dispatch(*rootCmd, tvane::platform::ProcessArguments(argc, argv));
  return 0;
}
