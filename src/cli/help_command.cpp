// The help command. Its topic words are looked up like a command line; a
// topic that names no command gets the root's usage on standard error.
#include "cli/help_command.h"

#include "cli/cli_texts.h"
#include "cli/dispatch.h"
#include "cli/flag_parser.h"
#include "cli/format.h"
#include "cli/help.h"
#include "platform/platform.h"

namespace tvane::cli {

namespace {

using platform::StandardStream;

// A hidden command is found by its name like any other, but it is not
// there to be asked about.
bool isHelpTopic(const CliCommand& command) {
  for (const CliCommand* c = &command; c != nullptr; c = c->Parent()) {
    if (c->hidden) return false;
  }
  return true;
}

Outcome helpAction(CliCommand& root, const std::vector<std::string>& topic) {
  const FindResult found = FindCommand(root, topic);
  if (found.error || found.command == nullptr || !isHelpTopic(*found.command)) {
    (void)platform::WriteStandard(StandardStream::Error, Format(texts::kUnknownHelpTopic, {topic}));
    const MaybeError failure = platform::WriteStandard(StandardStream::Error, UsageText(root));
    if (failure) {
      // The user asked for help and got none: the one help path that
      // fails.
      (void)platform::WriteStandard(StandardStream::Error, failure->Text() + "\n");
      (void)platform::WriteStandard(StandardStream::Error,
                                    std::string(texts::kErrorPrefix) + failure->Text() + "\n");
      return Outcome::Failed;
    }
    return Outcome::Ok;
  }
  EnsureHelpSwitch(*found.command);
  (void)ShowHelp(*found.command);
  return Outcome::Ok;
}

}  // namespace

std::unique_ptr<CliCommand> NewHelpCommand(CliCommand& root) {
  auto help = std::make_unique<CliCommand>(std::string(texts::kHelpUsage), std::string(texts::kHelpShort));
  help->longDescription = Format(texts::kHelpLong, {root.Name()});
  CliCommand* rootAddress = &root;
  help->run = [rootAddress](CliCommand&, const std::vector<std::string>& topic) {
    return helpAction(*rootAddress, topic);
  };
  return help;
}

}  // namespace tvane::cli
