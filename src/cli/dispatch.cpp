// Dispatch of the process arguments. Command words are matched exactly;
// flags are only parsed once the command is known, by that command's own
// flag set. Errors are printed here and handed back as values; help is an
// ordinary outcome, written to standard output.
#include "cli/dispatch.h"

#include <algorithm>
#include <variant>

#include "cli/cli_texts.h"
#include "cli/explorer_check.h"
#include "cli/flag_parser.h"
#include "cli/format.h"
#include "cli/help.h"
#include "cli/suggest.h"
#include "platform/platform.h"

namespace tvane::cli {

namespace {

using platform::StandardStream;

// Goes through the children twice, so that an exact name beats an alias even when the child with
// the alias comes first. Returns null when neither matches; the pointer is borrowed from the tree.
CliCommand* findChild(CliCommand& command, std::string_view word) {
  for (const auto& child : command.Children()) {
    if (child->Name() == word) return child.get();
  }
  for (const auto& child : command.Children()) {
    if (child->HasAlias(word)) return child.get();
  }
  return nullptr;
}

// Comes back empty when there is nothing to suggest, so the unknown-command message then gains no
// heading without items.
std::string suggestionBlock(CliCommand& command, std::string_view typed) {
  const std::vector<std::string> offered = SuggestCommands(command, typed);
  if (offered.empty()) return {};
  std::string block(texts::kSuggestionHead);
  for (const std::string& name : offered) block += Format(texts::kSuggestionItem, {name});
  return block;
}

// A flag the command knows is a switch and takes no value, so CandidateWords must not skip the
// argument after it.
bool isSwitchLongName(const CliCommand& command, std::string_view name) {
  return command.flags.Lookup(name) != nullptr;
}

bool isSwitchShortName(const CliCommand& command, char letter) {
  return command.flags.LookupShort(letter) != nullptr;
}

// What running the found command comes to before Dispatch reports it.
struct HelpRequest {};
using Executed = std::variant<HelpRequest, Outcome, Error>;

// The order decides what the user sees: a parse failure comes before help, and help comes before
// the argument rule. A help switch therefore works even with arguments the rule would reject.
Executed execute(CliCommand& command, const std::vector<std::string>& args) {
  // Has to precede the parse, or a help switch on the command line would be unknown to the flag
  // set.
  EnsureHelpSwitch(command);
  if (!command.flagParsingOff) {
    if (MaybeError failure = ParseCommandFlags(command, args)) return *failure;
  }
  // A flag of this name counts whoever declared it, whereas FindCompletions also asks for
  // addedByDispatcher.
  const CliFlag* help = command.flags.Lookup(texts::kHelpFlagName);
  if (help != nullptr && help->value) return HelpRequest{};
  if (!command.Runnable()) return HelpRequest{};
  // With parsing off, the command gets its arguments raw, dashes included. Otherwise this is the
  // list the parse above has filled.
  const std::vector<std::string>& positional = command.flagParsingOff ? args : command.flags.positional;
  if (command.argRule) {
    if (MaybeError failure = command.argRule(command, positional)) return *failure;
  }
  RunResult run = command.run(command, positional);
  // An Error makes Dispatch print the message and the usage; an Outcome, even Failed, passes
  // through with nothing printed.
  if (Error* failure = std::get_if<Error>(&run)) return std::move(*failure);
  return std::get<Outcome>(run);
}

void printError(const Error& error) {
  (void)platform::WriteStandard(StandardStream::Error,
                                std::string(texts::kErrorPrefix) + error.Text() + "\n");
}

}  // namespace

// With an unknown flag foo, "--foo bar baz" yields only "baz", as bar is taken for its value; if
// foo is a known switch, it yields "bar" and "baz".
std::vector<std::string> CandidateWords(const std::vector<std::string>& args, const CliCommand& command) {
  std::vector<std::string> words;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--") break;
    const bool hasEquals = arg.find('=') != std::string_view::npos;
    if (arg.starts_with("--") && !hasEquals && !isSwitchLongName(command, arg.substr(2))) {
      ++i;  // a flag that takes the next argument as its value
    } else if (arg.size() == 2 && arg[0] == '-' && !hasEquals && !isSwitchShortName(command, arg[1])) {
      ++i;
    } else if (!arg.empty() && arg[0] != '-') {
      // A lone "-", a cluster such as "-ab", "--foo=x" and an empty argument are left out without
      // skipping their successor.
      words.emplace_back(arg);
    }
  }
  return words;
}

// The returned command is never null: it starts as `start` and only moves to a child that was
// found. Flags stay in the remaining arguments for the later parse.
FindResult FindCommand(CliCommand& start, const std::vector<std::string>& args) {
  CliCommand* command = &start;
  std::vector<std::string> left = args;
  for (;;) {
    // Worked out anew at each level, because each command has its own flags and so its own view of
    // which arguments are values.
    const std::vector<std::string> words = CandidateWords(left, *command);
    if (words.empty()) break;
    const std::string word = words.front();
    CliCommand* child = findChild(*command, word);
    if (child == nullptr) break;
    // Keeps the word as typed, which lets a command tell its alias from its name, as
    // RunCompletionRequest does.
    child->calledAs = word;
    left.erase(std::find(left.begin(), left.end(), word));
    command = child;
  }
  // A root takes no positional words of its own: a word left over was
  // meant as a command name.
  if (!command->argRule && !command->Children().empty() && command->Parent() == nullptr) {
    const std::vector<std::string> words = CandidateWords(left, *command);
    if (!words.empty()) {
      // The command is set even with an error, since Dispatch needs its path for the help hint.
      return {command, left,
              Error(Format(texts::kUnknownCommand, {words.front(), command->CommandPath(),
                                                    Verbatim{suggestionBlock(*command, words.front())}}))};
    }
  }
  return {command, left, std::nullopt};
}

Outcome Dispatch(CliCommand& root, const std::vector<std::string>& args) {
  if (const std::optional<Outcome> hinted = ExplorerStartCheck()) return *hinted;
  const FindResult found = FindCommand(root, args);
  CliCommand& command = *found.command;
  if (found.error) {
    printError(*found.error);
    (void)platform::WriteStandard(StandardStream::Error,
                                  Format(texts::kRunHelpHint, {command.CommandPath()}));
    return Outcome::Failed;
  }

  // FindCommand sets this only on children, so it can still be empty when the search stayed at the
  // root.
  if (command.calledAs.empty()) command.calledAs = std::string(command.Name());
  const Executed executed = execute(command, found.args);
  if (std::holds_alternative<HelpRequest>(executed)) {
    (void)ShowHelp(command);
    return Outcome::Ok;
  }
  if (const Error* failure = std::get_if<Error>(&executed)) {
    printError(*failure);
    const std::string usage = UsageText(command);
    (void)platform::WriteStandard(StandardStream::Error, usage + "\n");
    return Outcome::Failed;
  }
  // Both other alternatives have returned by now, so this get cannot throw.
  return std::get<Outcome>(executed);
}

}  // namespace tvane::cli
