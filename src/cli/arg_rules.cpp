// Argument rules; their failures use the command line's message formats.
#include "cli/arg_rules.h"

#include "cli/cli_texts.h"
#include "cli/format.h"

namespace tvane::cli {

ArgRule AtLeastArgs(std::size_t n) {
  return [n](const CliCommand&, const std::vector<std::string>& args) -> MaybeError {
    if (args.size() >= n) return std::nullopt;
    return Error(Format(texts::kTooFewArgs, {n, args.size()}));
  };
}

MaybeError NoArgsAllowed(const CliCommand& command, const std::vector<std::string>& args) {
  if (args.empty()) return std::nullopt;
  return Error(Format(texts::kUnknownCommandNoSuggestion, {args.front(), command.CommandPath()}));
}

}  // namespace tvane::cli
