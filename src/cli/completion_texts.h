// Every fixed text of shell completion in one place: the directive names,
// the messages of the candidate search and the lines the request command
// writes around them. Formats use the placeholders of format.h.
#pragma once

#include <string_view>

namespace tvane::cli::texts {

// The directive bits, in the order in which a directive's name lists them.
inline constexpr std::string_view kDirectiveDefault = "ShellCompDirectiveDefault";
inline constexpr std::string_view kDirectiveError = "ShellCompDirectiveError";
inline constexpr std::string_view kDirectiveNoSpace = "ShellCompDirectiveNoSpace";
inline constexpr std::string_view kDirectiveNoFileComp = "ShellCompDirectiveNoFileComp";
inline constexpr std::string_view kDirectiveFilterFileExt = "ShellCompDirectiveFilterFileExt";
inline constexpr std::string_view kDirectiveFilterDirs = "ShellCompDirectiveFilterDirs";
inline constexpr std::string_view kDirectiveNameSeparator = ", ";

// Why the candidate search gave up.
inline constexpr std::string_view kNoCommandForArgs = "Unable to find a command for arguments: %v";
inline constexpr std::string_view kFlagNotSupported = "Subcommand '%s' does not support flag '%s'";
inline constexpr std::string_view kFlagParseFailed = "Error while parsing flags from args %v: %s";

// What the request command writes besides the candidates.
inline constexpr std::string_view kDebugErrorPrefix = "[Debug] [Error] ";
inline constexpr std::string_view kCompletionEnded = "Completion ended with directive: %s\n";
inline constexpr std::string_view kDebugFileVariable = "BASH_COMP_DEBUG_FILE";

// The request command and its alias; the alias drops the descriptions.
inline constexpr std::string_view kRequestName = "__complete";
inline constexpr std::string_view kRequestUsage = "__complete [command-line]";
inline constexpr std::string_view kRequestNoDescName = "__completeNoDesc";

// The completion command and its switch.
inline constexpr std::string_view kCompletionName = "completion";
inline constexpr std::string_view kNoDescriptionsFlag = "no-descriptions";
inline constexpr std::string_view kNoDescriptionsDescription = "disable completion descriptions";

}  // namespace tvane::cli::texts
