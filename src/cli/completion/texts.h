// Every fixed text of shell completion in one place: the directive names,
// the messages of the candidate search and the lines the request command
// writes around them. Formats use the placeholders of format.h.
#pragma once

#include <string_view>

namespace tvane::cli::completion::texts {

// The directive bits, in the order in which a directive's name lists them.
inline constexpr std::string_view kDirectiveDefault = "ShellCompDirectiveDefault";
// Directives are bit sets, so these names can appear together: 6 reads "ShellCompDirectiveNoSpace,
// ShellCompDirectiveNoFileComp". The order comes from the table in DirectiveName, so moving a line
// here changes no output.
inline constexpr std::string_view kDirectiveError = "ShellCompDirectiveError";
inline constexpr std::string_view kDirectiveNoSpace = "ShellCompDirectiveNoSpace";
inline constexpr std::string_view kDirectiveNoFileComp = "ShellCompDirectiveNoFileComp";
inline constexpr std::string_view kDirectiveFilterFileExt = "ShellCompDirectiveFilterFileExt";
inline constexpr std::string_view kDirectiveFilterDirs = "ShellCompDirectiveFilterDirs";
inline constexpr std::string_view kDirectiveNameSeparator = ", ";

// Why the candidate search gave up.
inline constexpr std::string_view kNoCommandForArgs = "Unable to find a command for arguments: %v";
// The values are the command's name and the flag's name without dashes. For "--foo=1" that is
// "foo"; for "-abc=1" it is "c", the one letter before the equals sign.
inline constexpr std::string_view kFlagNotSupported = "Subcommand '%s' does not support flag '%s'";
// Takes the words left for the command, then the parser's own message. FindCompletions parses
// those words before it reports an unsupported flag, so this text wins when both apply.
inline constexpr std::string_view kFlagParseFailed = "Error while parsing flags from args %v: %s";

// What the request command writes besides the candidates.
inline constexpr std::string_view kDebugErrorPrefix = "[Debug] [Error] ";
// Carries its own line feed because it is written as it stands. A request without arguments ends
// with "ShellCompDirectiveDefault" here.
inline constexpr std::string_view kCompletionEnded = "Completion ended with directive: %s\n";
// If this variable is unset or empty, the error line goes to standard error alone.
inline constexpr std::string_view kDebugFileVariable = "BASH_COMP_DEBUG_FILE";

// The request command and its alias; the alias drops the descriptions.
inline constexpr std::string_view kRequestName = "__complete";
inline constexpr std::string_view kRequestUsage = "__complete [command-line]";
// RunCompletionRequest compares the typed name with this one, and CompletionScript writes it into
// the scripts. After a rename, scripts that users have already saved would still call the old
// name.
inline constexpr std::string_view kRequestNoDescName = "__completeNoDesc";

// The completion command, its subcommands and their switch. Every "%s" of
// a long description stands for the root command's name.
inline constexpr std::string_view kCompletionName = "completion";
// A short description follows a tab in a completion candidate, and CleanCandidate cuts at the
// first line feed, so text used as one has to stay on a single line.
inline constexpr std::string_view kCompletionShort =
    "Generate the autocompletion script for the specified shell";
inline constexpr std::string_view kBashShort = "Generate the autocompletion script for bash";
inline constexpr std::string_view kZshShort = "Generate the autocompletion script for zsh";
inline constexpr std::string_view kFishShort = "Generate the autocompletion script for fish";
inline constexpr std::string_view kPowershellShort =
    "Generate the autocompletion script for powershell";
inline constexpr std::string_view kCompletionLong =
    "Generate the autocompletion script for %s for the specified shell.\n"
    "See each sub-command's help for details on how to use the generated script.\n";

// Holds five placeholders: one in the session line and two each for Linux and macOS, where the
// second names the file to create. Adding or dropping a command line changes how many values the
// text needs.
inline constexpr std::string_view kBashLong =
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

// Holds seven placeholders, three of them in the session line: for a root named tvane it ends in
// "compdef _tvane tvane", which ties the completion function to the command. The files also start
// with an underscore, because compinit looks for completion functions in files named that way.
inline constexpr std::string_view kZshLong =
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

// Holds three placeholders. The last one names the file, since fish finds a command's completions
// by looking for a file called after the command.
inline constexpr std::string_view kFishLong =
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

// Holds a single placeholder. Out-String joins the printed lines into one string, so that
// Invoke-Expression evaluates the script whole and not line by line.
inline constexpr std::string_view kPowershellLong =
    "Generate the autocompletion script for powershell.\n"
    "\n"
    "To load completions in your current shell session:\n"
    "\n"
    "\t%s completion powershell | Out-String | Invoke-Expression\n"
    "\n"
    "To load completions for every new session, add the output of the above command\n"
    "to your powershell profile.\n";

// Kept without dashes, as flag lookups expect; addFlagNames puts "--" in front when it offers a
// flag.
inline constexpr std::string_view kNoDescriptionsFlag = "no-descriptions";
inline constexpr std::string_view kNoDescriptionsDescription = "disable completion descriptions";

}  // namespace tvane::cli::completion::texts
