// The completion commands as records: names, descriptions, long
// descriptions, rules and switches, and the run actions that write a
// script or answer a completion request.
#include "cli/completion/commands.h"

#include <string>
#include <string_view>
#include <utility>

#include "cli/arg_rules.h"
#include "cli/completion/request.h"
#include "cli/completion/script.h"
#include "cli/completion/texts.h"
#include "platform/platform.h"

namespace tvane::cli::completion {

namespace {

// Every "%s" of a long description stands for the root command's name.
// Copied in runs between the marks: every run builds these texts, whether
// or not it shows them.
std::string withName(std::string_view text, std::string_view name) {
  std::string out;
  out.reserve(text.size() + 4 * name.size());
  for (std::size_t at = text.find("%s"); at != std::string_view::npos; at = text.find("%s")) {
    out.append(text.substr(0, at));
    out.append(name);
    text.remove_prefix(at + 2);
  }
  out.append(text);
  return out;
}

struct ShellEntry {
  CompletionShell shell;
  std::string_view name;
  std::string_view shortText;
  std::string_view longText;
  bool noFlagsInUseLine;
};

constexpr ShellEntry kShells[] = {
    {CompletionShell::Bash, "bash", texts::kBashShort, texts::kBashLong, true},
    {CompletionShell::Zsh, "zsh", texts::kZshShort, texts::kZshLong, false},
    {CompletionShell::Fish, "fish", texts::kFishShort, texts::kFishLong, false},
    {CompletionShell::PowerShell, "powershell", texts::kPowershellShort, texts::kPowershellLong, false},
};

std::unique_ptr<CliCommand> newShellCommand(const ShellEntry& shell, std::string_view rootName) {
  auto command = std::make_unique<CliCommand>(std::string(shell.name), std::string(shell.shortText));
  command->longDescription = withName(shell.longText, rootName);
  command->argRule = NoArgsAllowed;
  command->noFlagsInUseLine = shell.noFlagsInUseLine;
  command->flags.Add(CliFlag{.longName = std::string(texts::kNoDescriptionsFlag),
                             .shortName = "",
                             .description = std::string(texts::kNoDescriptionsDescription)});
  command->run = [shellKind = shell.shell](CliCommand& self, const std::vector<std::string>&) -> RunResult {
    const CliFlag* noDescriptions = self.flags.Lookup(texts::kNoDescriptionsFlag);
    const bool includeDescriptions = noDescriptions == nullptr || !noDescriptions->value;
    // One write, so that a script is never left half written by a failure
    // that goes unreported.
    if (MaybeError failure = platform::WriteStandard(
            platform::StandardStream::Output,
            CompletionScript(shellKind, self.Root().Name(), includeDescriptions))) {
      return *failure;
    }
    return Outcome::Ok;
  };
  return command;
}

}  // namespace

std::unique_ptr<CliCommand> NewCompletionCommand(std::string_view rootName) {
  auto completion = std::make_unique<CliCommand>(
      std::string(texts::kCompletionName), std::string(texts::kCompletionShort));
  completion->longDescription = withName(texts::kCompletionLong, rootName);
  completion->argRule = NoArgsAllowed;
  for (const ShellEntry& shell : kShells) {
    completion->AddCommand(newShellCommand(shell, rootName));
  }
  return completion;
}

std::unique_ptr<CliCommand> NewCompletionRequestCommand() {
  auto request = std::make_unique<CliCommand>(std::string(texts::kRequestUsage), "");
  request->aliases = {std::string(texts::kRequestNoDescName)};
  request->argRule = AtLeastArgs(1);
  request->hidden = true;
  request->flagParsingOff = true;
  request->noFlagsInUseLine = true;
  request->run = RunCompletionRequest;
  return request;
}

}  // namespace tvane::cli::completion
