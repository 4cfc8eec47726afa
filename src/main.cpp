// The entry: builds the command tree and hands the arguments to Dispatch.
// Whatever Dispatch meets has been reported by then; what is left is the
// exit status: 1 after a command-line error or a failed run, else 0.
#include <utility>

#include "cli/commands.h"
#include "cli/dispatch.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  tvane::platform::PrepareProcess();
  auto rootCmd = tvane::cli::NewRootCommand();
  auto upCmd = tvane::cli::NewUpCommand();
  auto downCmd = tvane::cli::NewDownCommand();
  rootCmd->AddCommand(std::move(upCmd));
  rootCmd->AddCommand(std::move(downCmd));
  const tvane::cli::DispatchResult result =
      tvane::cli::Dispatch(*rootCmd, tvane::platform::ProcessArguments(argc, argv));
  const bool failed = result.error || (result.command != nullptr && result.command->runFailed);
  return failed ? 1 : 0;
}
