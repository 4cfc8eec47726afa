// The answer to one completion request: the candidates for the word under
// the cursor and the directive that tells the shell script what to do with
// them. The search asks the command tree itself, so the scripts need to
// know no command or flag.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/command.h"
#include "error.h"

namespace tvane::cli::completion {

// Bits of a directive; the scripts read it as a decimal number.
enum CompletionDirective : std::uint32_t {
  kDirectiveDefault = 0,
  kDirectiveError = 1,
  kDirectiveNoSpace = 2,
  kDirectiveNoFileComp = 4,
  kDirectiveFilterFileExt = 8,
  kDirectiveFilterDirs = 16,
};

// The names of the set bits in the order of their values, joined by ", ";
// "ShellCompDirectiveDefault" when none is set.
std::string DirectiveName(std::uint32_t directive);

struct CompletionAnswer {
  // Each the word alone or the word, a tab and its description.
  std::vector<std::string> candidates;
  std::uint32_t directive = kDirectiveDefault;
  // Why the search gave up; the answer is then empty with directive 0.
  MaybeError error;
};

// Searches the tree of `root` for the candidates of the last of `args`,
// the words before it leading to the command that completes it.
CompletionAnswer FindCompletions(CliCommand& root, const std::vector<std::string>& args);

// A candidate as the script receives it: without its description when
// descriptions are off, cut at its first line feed, trimmed at both ends.
std::string CleanCandidate(std::string_view candidate, bool includeDescriptions);

// The run action of the request command: writes the answer for `args` and
// the closing line. Fails without either when an error line cannot be added
// to the debug file, after saying so.
Outcome RunCompletionRequest(CliCommand& request, const std::vector<std::string>& args);

}  // namespace tvane::cli::completion
