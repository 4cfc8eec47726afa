// The desktop-start check. The name is compared exactly: a parent called
// Explorer.exe, or one that has already ended, lets the command run.
#include "cli/explorer_check.h"

#include "cli/cli_texts.h"
#include "platform/platform.h"

namespace tvane::cli {

namespace {
constexpr unsigned kHintSeconds = 5;
}

std::optional<Outcome> ExplorerStartCheck() {
  const std::optional<std::string> parent = platform::ParentExecutableName();
  if (!parent || *parent != texts::kDesktopShellName) return std::nullopt;
  (void)platform::WriteStandard(platform::StandardStream::Error, texts::kDesktopStartHint);
  platform::SleepSeconds(kHintSeconds);
  return Outcome::Failed;
}

}  // namespace tvane::cli
