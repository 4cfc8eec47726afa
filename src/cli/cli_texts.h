// Every fixed text and message format of the command line in one place.
// Formats use the placeholders of format.h.
#pragma once

#include <string_view>

namespace tvane::cli::texts {

// Command-line errors.
inline constexpr std::string_view kUnknownCommand = "unknown command %q for %q%s";
inline constexpr std::string_view kUnknownCommandNoSuggestion = "unknown command %q for %q";
inline constexpr std::string_view kTooFewArgs = "requires at least %d arg(s), only received %d";
inline constexpr std::string_view kBadFlagSyntax = "bad flag syntax: %s";
inline constexpr std::string_view kUnknownFlag = "unknown flag: --%s";
inline constexpr std::string_view kUnknownShorthand = "unknown shorthand flag: %q in -%s";
inline constexpr std::string_view kInvalidArgument = "invalid argument %q for %q flag: %v";
// The detail of kInvalidArgument: the conversion's name, the value, why.
inline constexpr std::string_view kParseBoolDetail = "ParseBool: parsing %q: invalid syntax";

// How Dispatch shows them.
inline constexpr std::string_view kErrorPrefix = "Error: ";
inline constexpr std::string_view kRunHelpHint = "Run '%v --help' for usage.\n";
inline constexpr std::string_view kSuggestionHead = "\n\nDid you mean this?\n";
inline constexpr std::string_view kSuggestionItem = "\t%v\n";
inline constexpr std::string_view kUnknownHelpTopic = "Unknown help topic %#q\n";

// The help switch.
inline constexpr std::string_view kHelpFlagName = "help";
inline constexpr std::string_view kHelpFlagShort = "h";
inline constexpr std::string_view kHelpFlagDescription = "help for %s";
inline constexpr std::string_view kThisCommand = "this command";

// The help command.
inline constexpr std::string_view kHelpCommandName = "help";
inline constexpr std::string_view kHelpUsage = "help [command]";
inline constexpr std::string_view kHelpShort = "Help about any command";
inline constexpr std::string_view kHelpLong =
    "Help provides help for any command in the application.\n"
    "Simply type %s help [path to command] for full details.";

// Help and usage layout.
inline constexpr std::string_view kUsageHead = "Usage:";
inline constexpr std::string_view kFlagsPlaceholder = "[flags]";
inline constexpr std::string_view kCommandPlaceholder = " [command]";
inline constexpr std::string_view kAliasesHead = "Aliases:";
inline constexpr std::string_view kAvailableCommandsHead = "Available Commands:";
inline constexpr std::string_view kFlagsHead = "Flags:";
inline constexpr std::string_view kMoreInformation =
    "Use \"%s [command] --help\" for more information about a command.";

// The desktop-start hint.
inline constexpr std::string_view kDesktopShellName = "explorer.exe";
inline constexpr std::string_view kDesktopStartHint =
    "This is a command line tool.\n\nYou need to open cmd.exe and run it from there.\n";

// The tree of this program and the run actions of up and down.
inline constexpr std::string_view kRootUsage = "tvane [README.md]";
inline constexpr std::string_view kRootShort =
    "Tellvane is a CLI to read a YAML slice of code inside a README.md file";
inline constexpr std::string_view kUpUsage = "up";
inline constexpr std::string_view kUpShort = "Runs the 'up' commands specified in the yaml file";
inline constexpr std::string_view kDownUsage = "down";
inline constexpr std::string_view kDownShort = "Runs the 'down' commands specified in the yaml file";
inline constexpr std::string_view kUpEntered = "i entered in the function upCmd  ";
inline constexpr std::string_view kDownEntered = "i entered in the function downCmd ";
inline constexpr std::string_view kReadFailed = "Error reading YAML data";
inline constexpr std::string_view kCompleted = "Commands completed successfully";
// The end of a run in which lines failed: failed lines, then all lines,
// and the lines that a failure kept from running when it ended the list.
inline constexpr std::string_view kLinesFailed = "%d of %d commands failed";
inline constexpr std::string_view kOnlyLineFailed = "%d of %d command failed";
inline constexpr std::string_view kLinesFailedNotRun = "%d of %d commands failed; %d not run";
// Its field that names the failed lines, each a kFailedLine of its line
// reference and verdict, joined by kFailedLineSeparator.
inline constexpr std::string_view kFailedKey = "failed";
inline constexpr std::string_view kFailedLine = "%s (%s)";
inline constexpr std::string_view kFailedLineSeparator = "; ";
// A recipe line in the last record: its place in the list and its text,
// which kCutMark stands in the middle of when it is too long.
inline constexpr std::string_view kLineReference = "%d: %s";
inline constexpr std::string_view kCutMark = "…";

// The end of a run that an interrupt stopped: what stopped it, where, then
// the counts of a failed run's end. Its field names the line it came in.
inline constexpr std::string_view kInterruptedReading = "interrupted by %s while reading the recipe";
inline constexpr std::string_view kInterruptedInLine = "interrupted by %s in line %d of %d; %s";
inline constexpr std::string_view kInterruptedBeforeLine = "interrupted by %s before line %d of %d; %s";
inline constexpr std::string_view kInterruptedLineKey = "line";
inline constexpr std::string_view kByCtrlC = "Ctrl-C";
inline constexpr std::string_view kByCtrlBackslash = "Ctrl-\\";
inline constexpr std::string_view kByClosedTerminal = "a closed terminal (SIGHUP)";
inline constexpr std::string_view kByCtrlBreak = "Ctrl-Break";
inline constexpr std::string_view kBySigInt = "SIGINT";
inline constexpr std::string_view kBySigQuit = "SIGQUIT";
inline constexpr std::string_view kBySigTerm = "SIGTERM";
inline constexpr std::string_view kBySigHup = "SIGHUP";
inline constexpr std::string_view kByClosedConsole = "a closed console";
inline constexpr std::string_view kByLogOff = "log-off";
inline constexpr std::string_view kByShutDown = "shut-down";
inline constexpr std::string_view kByUnknown = "an interrupt";

}  // namespace tvane::cli::texts
