// The entry: builds the command tree and hands the arguments to Dispatch.
// Whatever Dispatch meets has been reported by then; its outcome becomes the
// exit status here and nowhere else: 1 after a failure, else 0.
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
  const tvane::cli::Outcome outcome =
      tvane::cli::Dispatch(*rootCmd, tvane::platform::ProcessArguments(argc, argv));
  return outcome == tvane::cli::Outcome::Failed ? 1 : 0;
}
