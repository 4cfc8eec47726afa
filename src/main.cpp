// The entry: builds the command tree and hands the arguments to Dispatch.
// Whatever Dispatch meets has been reported by then; its outcome becomes the
// exit status here and nowhere else: 1 after a failure, else 0, and after
// an interrupt the end the interrupt itself gives (platform/interrupts.h).
#include "cli/dispatch.h"
#include "platform/interrupts.h"
#include "platform/platform.h"
#include "program_tree.h"

int main(int argc, char** argv) {
  tvane::platform::PrepareProcess();
  const auto rootCmd = tvane::ProgramTree();
  const tvane::cli::Outcome outcome =
      tvane::cli::Dispatch(*rootCmd, tvane::platform::ProcessArguments(argc, argv));
  if (outcome == tvane::cli::Outcome::Interrupted) tvane::platform::EndInterrupted();
  return outcome == tvane::cli::Outcome::Failed ? 1 : 0;
}
