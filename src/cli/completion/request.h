// The answer to one completion request: the candidates for the word under
// the cursor and the directive that tells the shell script what to do with
// them. The search asks the command tree itself, so the scripts need to
// know no command or flag.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"
#include "error.h"
#include "platform/platform.h"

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

// Where a request writes and where it finds its debug file: the process's
// standard streams, environment and files for the request command; a
// fuzzer or a test puts its own in their place to see every byte.
class RequestChannels {
 public:
  virtual ~RequestChannels() = default;
  virtual MaybeError Write(platform::StandardStream stream, std::string_view bytes) = 0;
  // The value of BASH_COMP_DEBUG_FILE, when it is set.
  virtual std::optional<std::string> DebugFileName() = 0;
  virtual platform::AppendOutcome AppendToDebugFile(std::string_view name, std::string_view bytes) = 0;
};

// Answers a request for `args` through `channels`: the error line if the
// search failed (on standard error and in the debug file), the candidates
// and the directive line on standard output, the closing line on standard
// error. Fails without the candidates and the closing line when an error
// line cannot be added to the debug file, after saying so.
Outcome AnswerCompletionRequest(CliCommand& root, const std::vector<std::string>& args, bool includeDescriptions,
                                RequestChannels& channels);

// The run action of the request command: AnswerCompletionRequest through
// the process's own channels, with descriptions unless the command was
// called by its alias.
Outcome RunCompletionRequest(CliCommand& request, const std::vector<std::string>& args);

}  // namespace tvane::cli::completion
