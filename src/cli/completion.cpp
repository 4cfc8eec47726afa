// The completion commands as records: names, descriptions, long
// descriptions, rules and switches, and the run actions that write a
// script or answer a completion request.
#include "cli/completion.h"

#include <string>
#include <string_view>
#include <utility>

#include "cli/arg_rules.h"
#include "cli/completion_request.h"
#include "cli/completion_script.h"
#include "cli/completion_texts.h"
#include "platform/platform.h"

namespace tvane::cli {

namespace {

// Every "%s" of a long description stands for the root command's name.
std::string WithName(std::string_view text, std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The bound check lets a lone '%' at the very end through as plain text, as is a '%' before
    // any letter but 's'. With the name "tvane", "\t%s completion fish | source" becomes "\ttvane
    // completion fish | source".
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's') {
      out += name;
      // Steps over the 's'; the loop's own increment then passes to the text after the mark. The
      // inserted name is never scanned, so a "%s" inside it would stay as it is.
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Unlike the formats in cli_texts.h, these long texts go through WithName, which fills every mark
// with the same name and knows no placeholder but "%s".
constexpr std::string_view kCompletionLong =
    "Generate the autocompletion script for %s for the specified shell.\n"
    "See each sub-command's help for details on how to use the generated script.\n";

constexpr std::string_view kBashLong =
    "Generate the autocompletion script for the bash shell.\n"
    "\n"
    "This script depends on the 'bash-completion' package.\n"
    "If it is not installed already, you can install it via your OS's package manager.\n"
    "\n"
    "To load completions in your current shell session:\n"
    "\n"
    "\tsource <(%s completion bash)\n"
    "\n"
    "To load completions for every new session, execute once:\n"
    "\n"
    "#### Linux:\n"
    "\n"
    "\t%s completion bash > /etc/bash_completion.d/%s\n"
    "\n"
    "#### macOS:\n"
    "\n"
    "\t%s completion bash > $(brew --prefix)/etc/bash_completion.d/%s\n"
    "\n"
    "You will need to start a new shell for this setup to take effect.\n";

// The function name after compdef and the file name in the site folders both carry a leading
// underscore: for "tvane" the line ends in "compdef _tvane tvane" and the file is "_tvane".
constexpr std::string_view kZshLong =
    "Generate the autocompletion script for the zsh shell.\n"
    "\n"
    "If shell completion is not already enabled in your environment you will need\n"
    "to enable it.  You can execute the following once:\n"
    "\n"
    "\techo \"autoload -U compinit; compinit\" >> ~/.zshrc\n"
    "\n"
    "To load completions in your current shell session:\n"
    "\n"
    "\tsource <(%s completion zsh); compdef _%s %s\n"
    "\n"
    "To load completions for every new session, execute once:\n"
    "\n"
    "#### Linux:\n"
    "\n"
    "\t%s completion zsh > \"${fpath[1]}/_%s\"\n"
    "\n"
    "#### macOS:\n"
    "\n"
    "\t%s completion zsh > $(brew --prefix)/share/zsh/site-functions/_%s\n"
    "\n"
    "You will need to start a new shell for this setup to take effect.\n";

constexpr std::string_view kFishLong =
    "Generate the autocompletion script for the fish shell.\n"
    "\n"
    "To load completions in your current shell session:\n"
    "\n"
    "\t%s completion fish | source\n"
    "\n"
    "To load completions for every new session, execute once:\n"
    "\n"
    "\t%s completion fish > ~/.config/fish/completions/%s.fish\n"
    "\n"
    "You will need to start a new shell for this setup to take effect.\n";

constexpr std::string_view kPowershellLong =
    "Generate the autocompletion script for powershell.\n"
    "\n"
    "To load completions in your current shell session:\n"
    "\n"
    "\t%s completion powershell | Out-String | Invoke-Expression\n"
    "\n"
    "To load completions for every new session, add the output of the above command\n"
    "to your powershell profile.\n";

// One row per shell subcommand. The views point at string literals, which live as long as the
// program, so a row owns nothing; NewShellCommand copies the texts into the command's own strings.
struct ShellEntry {
  CompletionShell shell;
  std::string_view name;
  std::string_view shortText;
  std::string_view longText;
  // Handed on to the command's field of the same name; true keeps " [flags]" out of the use line
  // although the command does have a flag.
  bool noFlagsInUseLine;
};

// AddCompletionCommand turns each row into a subcommand, in this order, until the children are
// sorted by name.
constexpr ShellEntry kShells[] = {
    {CompletionShell::Bash, "bash", "Generate the autocompletion script for bash", kBashLong, true},
    {CompletionShell::Zsh, "zsh", "Generate the autocompletion script for zsh", kZshLong, false},
    {CompletionShell::Fish, "fish", "Generate the autocompletion script for fish", kFishLong, false},
    {CompletionShell::PowerShell, "powershell", "Generate the autocompletion script for powershell", kPowershellLong, false},
};

std::unique_ptr<CliCommand> NewShellCommand(const ShellEntry& shell, std::string_view rootName) {
  auto command = std::make_unique<CliCommand>(std::string(shell.name), std::string(shell.shortText));
  command->longDescription = WithName(shell.longText, rootName);
  // A stray word is refused rather than ignored: "completion bash x" fails with an unknown command
  // error that names "x".
  command->argRule = NoArgsAllowed;
  command->noFlagsInUseLine = shell.noFlagsInUseLine;
  command->flags.Add(CliFlag{.longName = std::string(texts::kNoDescriptionsFlag),
                             .shortName = "",
                             .description = std::string(texts::kNoDescriptionsDescription)});
  // Captures just the shell kind, by value. The command itself arrives as `self` at each call, so
  // the action holds no reference into the record that owns it or to `rootName`, which may be gone
  // by then.
  command->run = [shellKind = shell.shell](CliCommand& self, const std::vector<std::string>&) {
    const CliFlag* noDescriptions = self.flags.Lookup(texts::kNoDescriptionsFlag);
    // Descriptions are the default: they are left out only when the flag is found and set, and a
    // failed lookup counts as not set.
    const bool includeDescriptions = noDescriptions == nullptr || !noDescriptions->value;
    // One write, so that a script is never left half written by a failure
    // that goes unreported.
    return platform::WriteStandard(
        platform::StandardStream::Output,
        CompletionScript(shellKind, self.Root().Name(), includeDescriptions));
  };
  return command;
}

}  // namespace

// The root's usage line must be set before this call, because its name is copied into the long
// descriptions here. The scripts read the name from the tree only when they run.
void AddCompletionCommand(CliCommand& root) {
  auto completion = std::make_unique<CliCommand>(
      std::string(texts::kCompletionName), "Generate the autocompletion script for the specified shell");
  completion->longDescription = WithName(kCompletionLong, root.Name());
  completion->argRule = NoArgsAllowed;
  // The completion command gets no run action of its own; these children are what make it count as
  // available in its parent's lists.
  for (const ShellEntry& shell : kShells) {
    completion->AddCommand(NewShellCommand(shell, root.Name()));
  }
  // Ownership passes to the root, and this link completes the chain: from now on Root() called on
  // a shell command climbs past "completion" to the program's root, whose name the script needs.
  root.AddCommand(std::move(completion));
}

std::unique_ptr<CliCommand> NewCompletionRequestCommand() {
  auto request = std::make_unique<CliCommand>(std::string(texts::kRequestUsage), "");
  // Both words lead to this one record and the same run action; what tells them apart afterwards
  // is the word the lookup keeps in calledAs.
  request->aliases = {std::string(texts::kRequestNoDescName)};
  // A request without any word fails before the action is called, with "requires at least 1
  // arg(s), only received 0".
  request->argRule = AtLeastArgs(1);
  // Makes IsAvailable false even though a run action is set, which keeps this command out of lists
  // and suggestions while it can still be called by name.
  request->hidden = true;
  // The arguments are a command line still being typed, so a word such as "--he" has to arrive as
  // it stands instead of being refused as an unknown flag of this command.
  request->flagParsingOff = true;
  request->noFlagsInUseLine = true;
  request->run = RunCompletionRequest;
  return request;
}

}  // namespace tvane::cli
