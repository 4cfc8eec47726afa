// The candidate search follows the same lookup, help switch and flag parse
// as a real run of the command, so what is offered is what would be
// accepted.
#include "cli/completion/request.h"

#include <algorithm>
#include <string_view>

#include "cli/cli_texts.h"
#include "cli/completion/texts.h"
#include "cli/dispatch.h"
#include "cli/flag_parser.h"
#include "cli/format.h"
#include "platform/platform.h"
#include "text/quote.h"

namespace tvane::cli::completion {

namespace {

// Subcommands that a user may be offered: available ones, and the help
// command of their parent, which is not available but still listed.
bool countsAsSubcommand(const CliCommand& child) {
  if (child.hidden) return false;
  return child.IsAvailable() || child.IsParentsHelpCommand();
}

std::vector<const CliCommand*> childrenByName(const CliCommand& command) {
  std::vector<const CliCommand*> children;
  for (const auto& child : command.Children()) children.push_back(child.get());
  std::stable_sort(children.begin(), children.end(),
                   [](const CliCommand* a, const CliCommand* b) { return a->Name() < b->Name(); });
  return children;
}

// Appends the counting subcommands of `command` whose names begin with
// `word`; tells whether any subcommand counted at all.
bool addSubcommands(const CliCommand& command, std::string_view word,
                    std::vector<std::string>& candidates) {
  bool anyCounted = false;
  for (const CliCommand* child : childrenByName(command)) {
    if (!countsAsSubcommand(*child)) continue;
    anyCounted = true;
    if (child->Name().starts_with(word)) {
      candidates.push_back(std::string(child->Name()) + "\t" + child->shortDescription);
    }
  }
  return anyCounted;
}

bool isCompletionCommand(const CliCommand& command) {
  for (const CliCommand* c = &command; c != nullptr; c = c->Parent()) {
    const CliCommand* parent = c->Parent();
    if (parent != nullptr && parent->Parent() == nullptr) {
      return c->Name() == texts::kCompletionName && !c->hidden;
    }
  }
  return false;
}

// What the positional arguments of `command` complete to: the help command
// offers command names, the completion commands nothing at all, every other
// command leaves the directive to the shell's file names.
void completeArguments(CliCommand& command, std::string_view word, CompletionAnswer& answer) {
  if (command.IsParentsHelpCommand()) {
    const FindResult topic = FindCommand(command.Root(), command.flags.positional);
    if (!topic.error && topic.command != nullptr) {
      addSubcommands(*topic.command, word, answer.candidates);
    }
    answer.directive = kDirectiveNoFileComp;
    return;
  }
  if (isCompletionCommand(command)) {
    answer.directive = kDirectiveNoFileComp;
  }
}

bool anyFlagChanged(const CliFlagSet& flags) {
  return std::any_of(flags.flags.begin(), flags.flags.end(),
                     [](const CliFlag& flag) { return flag.changed; });
}

void addFlagNames(const CliCommand& command, std::string_view word,
                  std::vector<std::string>& candidates) {
  std::vector<const CliFlag*> flags;
  for (const CliFlag& flag : command.flags.flags) {
    if (!flag.hidden && !flag.changed) flags.push_back(&flag);
  }
  std::stable_sort(flags.begin(), flags.end(),
                   [](const CliFlag* a, const CliFlag* b) { return a->longName < b->longName; });
  for (const CliFlag* flag : flags) {
    const std::string longForm = "--" + flag->longName;
    if (longForm.starts_with(word)) candidates.push_back(longForm + "\t" + flag->description);
    if (!flag->shortName.empty()) {
      const std::string shortForm = "-" + flag->shortName;
      if (shortForm.starts_with(word)) candidates.push_back(shortForm + "\t" + flag->description);
    }
  }
}

// The flag that a word "-x=..." or "--name=..." names, if the command has it.
bool hasFlagNamedBy(const CliCommand& command, std::string_view flagName, bool longForm) {
  if (longForm) return command.flags.Lookup(flagName) != nullptr;
  return flagName.size() == 1 && command.flags.LookupShort(flagName[0]) != nullptr;
}

class SystemChannels final : public RequestChannels {
 public:
  MaybeError Write(platform::StandardStream stream, std::string_view bytes) override {
    return platform::WriteStandard(stream, bytes);
  }
  std::optional<std::string> DebugFileName() override {
    return platform::EnvironmentValue(texts::kDebugFileVariable);
  }
  platform::AppendOutcome AppendToDebugFile(std::string_view name, std::string_view bytes) override {
    return platform::AppendToFile(name, bytes);
  }
};

CompletionAnswer failed(std::string message) {
  CompletionAnswer answer;
  answer.error = Error(std::move(message));
  return answer;
}

}  // namespace

std::string DirectiveName(std::uint32_t directive) {
  if (directive == kDirectiveDefault) return std::string(texts::kDirectiveDefault);
  struct Bit {
    std::uint32_t value;
    std::string_view name;
  };
  constexpr Bit kBits[] = {
      {kDirectiveError, texts::kDirectiveError},
      {kDirectiveNoSpace, texts::kDirectiveNoSpace},
      {kDirectiveNoFileComp, texts::kDirectiveNoFileComp},
      {kDirectiveFilterFileExt, texts::kDirectiveFilterFileExt},
      {kDirectiveFilterDirs, texts::kDirectiveFilterDirs},
  };
  std::string name;
  for (const Bit& bit : kBits) {
    if ((directive & bit.value) == 0) continue;
    if (!name.empty()) name += texts::kDirectiveNameSeparator;
    name += bit.name;
  }
  return name;
}

CompletionAnswer FindCompletions(CliCommand& root, const std::vector<std::string>& args) {
  if (args.empty()) return {};
  const std::string& word = args.back();
  const std::vector<std::string> preceding(args.begin(), args.end() - 1);

  const FindResult found = FindCommand(root, preceding);
  if (found.error || found.command == nullptr) {
    return failed(Format(texts::kNoCommandForArgs, {preceding}));
  }
  CliCommand& command = *found.command;
  const std::vector<std::string>& commandWords = found.args;

  EnsureHelpSwitch(command);

  // A word "-x=value" or "--name=value" asks for a flag's value.
  const std::size_t equals = word.find('=');
  const bool asksFlagValue = word.starts_with("-") && equals != std::string::npos;
  std::string flagName;
  bool knownFlag = false;
  if (asksFlagValue) {
    const bool longForm = word.starts_with("--");
    flagName = longForm ? word.substr(2, equals - 2) : word.substr(equals - 1, 1);
    knownFlag = hasFlagNamedBy(command, flagName, longForm);
  }

  if (const MaybeError parseError = ParseCommandFlags(command, commandWords)) {
    return failed(Format(texts::kFlagParseFailed, {commandWords, parseError->Text()}));
  }
  if (asksFlagValue && !knownFlag) {
    return failed(Format(texts::kFlagNotSupported, {command.Name(), flagName}));
  }

  CompletionAnswer answer;
  const CliFlag* help = command.flags.Lookup(cli::texts::kHelpFlagName);
  if (help != nullptr && help->addedByDispatcher && help->value) {
    answer.directive = kDirectiveNoFileComp;
    return answer;
  }
  // Every flag of this program is a switch, so nothing is offered for a
  // value.
  if (asksFlagValue) return answer;

  const bool afterDashDash =
      std::find(commandWords.begin(), commandWords.end(), "--") != commandWords.end();
  if (word.starts_with("-") && !afterDashDash) {
    addFlagNames(command, word, answer.candidates);
    answer.directive = kDirectiveNoFileComp;
    return answer;
  }

  if (command.flags.positional.empty() && !anyFlagChanged(command.flags)) {
    if (addSubcommands(command, word, answer.candidates)) {
      answer.directive = kDirectiveNoFileComp;
    }
  }
  completeArguments(command, word, answer);
  return answer;
}

std::string CleanCandidate(std::string_view candidate, bool includeDescriptions) {
  if (!includeDescriptions) candidate = candidate.substr(0, candidate.find('\t'));
  candidate = candidate.substr(0, candidate.find('\n'));
  constexpr std::string_view kSpace = " \t\n\v\f\r";
  const std::size_t first = candidate.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  const std::size_t last = candidate.find_last_not_of(kSpace);
  return std::string(candidate.substr(first, last - first + 1));
}

Outcome AnswerCompletionRequest(CliCommand& root, const std::vector<std::string>& args, bool includeDescriptions,
                                RequestChannels& channels) {
  const CompletionAnswer answer = FindCompletions(root, args);

  if (answer.error) {
    const std::string line = std::string(texts::kDebugErrorPrefix) + answer.error->Text() + "\n";
    channels.Write(platform::StandardStream::Error, line);
    const std::optional<std::string> debugFile = channels.DebugFileName();
    if (debugFile && !debugFile->empty()) {
      // A debug file that cannot be opened is no reason to fail completion.
      const platform::AppendOutcome outcome = channels.AppendToDebugFile(*debugFile, line);
      if (outcome.opened && outcome.writeFailure) {
        // The failure names the file as the environment gave it.
        channels.Write(platform::StandardStream::Error, std::string(cli::texts::kErrorPrefix) +
                                                            text::EscapeControls(outcome.writeFailure->Text()) + "\n");
        return Outcome::Failed;
      }
    }
  }

  std::string output;
  for (const std::string& candidate : answer.candidates) {
    output += CleanCandidate(candidate, includeDescriptions);
    output += '\n';
  }
  output += ':' + std::to_string(answer.directive) + '\n';
  // The script reads standard output and discards standard error; when
  // standard output is gone there is nobody left to tell.
  channels.Write(platform::StandardStream::Output, output);
  channels.Write(platform::StandardStream::Error, Format(texts::kCompletionEnded, {DirectiveName(answer.directive)}));
  return Outcome::Ok;
}

Outcome RunCompletionRequest(CliCommand& request, const std::vector<std::string>& args) {
  SystemChannels channels;
  return AnswerCompletionRequest(request.Root(), args, request.calledAs != texts::kRequestNoDescName, channels);
}

}  // namespace tvane::cli::completion
