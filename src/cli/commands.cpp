// The run actions of `up` and `down`: read the recipe named by the first
// argument, then hand each line of one list to the runner, in file order.
// An unreadable recipe and failing lines are logged where they happen; a
// failing line does not stop the loop unless the recipe asks for that
// (stop-on-failure). Either makes the run's outcome a failure, so that the
// process does not report success to a script that called it, and a run
// with failed lines ends on a record that names them instead of the words
// of success (run_ending.h). An interrupt stops the run once the running
// line has ended, and the last record says so. On a terminal a status line
// shows the running line meanwhile (run_status.h).
#include "cli/commands.h"

#include <string>
#include <utility>
#include <vector>

#include "cli/arg_rules.h"
#include "cli/cli_texts.h"
#include "cli/run_ending.h"
#include "cli/run_status.h"
#include "logging/logger.h"
#include "platform/interrupts.h"
#include "recipe/recipe.h"
#include "runner/runner.h"

namespace tvane::cli {

namespace {

using RecipeList = std::vector<std::string> recipe::YamlData::*;

bool interrupted() { return platform::Interrupts().count > 0; }

std::string_view interruptedBy() { return InterruptName(platform::Interrupts().first); }

// Runs the lines in order, each after the last has ended.
RunTally runLines(const std::vector<std::string>& lines, bool stopOnFailure) {
  RunTally tally(lines.size());
  if (lines.empty()) return tally;
  RunStatus status;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (interrupted()) {
      tally.Interrupted(interruptedBy(), i + 1, lines[i], false);
      break;
    }
    status.LineStarted(i + 1, lines.size(), lines[i]);
    MaybeError failure = runner::ExecCommand(lines[i], status.Observer());
    status.LineEnded();
    if (failure) tally.LineFailed(i + 1, lines[i], std::move(*failure));
    if (interrupted()) {
      tally.Interrupted(interruptedBy(), i + 1, lines[i], true);
      break;
    }
    if (failure && stopOnFailure) {
      tally.LinesNotRun(lines.size() - i - 1);
      break;
    }
  }
  return tally;
}

Outcome outcomeOf(const RunTally& tally) {
  if (tally.WasInterrupted()) return Outcome::Interrupted;
  return tally.FailedCount() == 0 ? Outcome::Ok : Outcome::Failed;
}

RunAction recipeRunAction(std::string_view enteredText, RecipeList list) {
  return [enteredText, list](CliCommand&, const std::vector<std::string>& args) -> RunResult {
    // From here on an interrupt lets the running line finish and the run
    // log its end before the program ends as the interrupt would end it.
    const platform::InterruptWatch watch;
    logging::log.LogInfo(enteredText);
    // The argument rule guarantees a first argument; later ones are ignored.
    const std::string path = args.empty() ? std::string() : args.front();
    const recipe::ReadResult result = recipe::FileReader{path}.ReadYAML();
    if (result.error) logging::log.LogErrorWith(*result.error, texts::kReadFailed);
    if (interrupted()) {
      InterruptedWhileReading(interruptedBy()).Log(logging::log);
      return Outcome::Interrupted;
    }
    if (result.error) return Outcome::Failed;
    const RunTally tally = runLines(result.data.*list, result.data.StopOnFailure);
    // After the status line has gone, so that the last record stands alone.
    EndingOf(tally).Log(logging::log);
    return outcomeOf(tally);
  };
}

std::unique_ptr<CliCommand> newRecipeCommand(std::string_view usage, std::string_view description,
                                             std::string_view enteredText, RecipeList list) {
  auto command = std::make_unique<CliCommand>(std::string(usage), std::string(description));
  command->argRule = AtLeastArgs(1);
  command->run = recipeRunAction(enteredText, list);
  return command;
}

}  // namespace

std::unique_ptr<CliCommand> NewRootCommand() {
  return std::make_unique<CliCommand>(std::string(texts::kRootUsage), std::string(texts::kRootShort));
}

std::unique_ptr<CliCommand> NewUpCommand() {
  return newRecipeCommand(texts::kUpUsage, texts::kUpShort, texts::kUpEntered, &recipe::YamlData::Up);
}

std::unique_ptr<CliCommand> NewDownCommand() {
  return newRecipeCommand(texts::kDownUsage, texts::kDownShort, texts::kDownEntered,
                          &recipe::YamlData::Down);
}

}  // namespace tvane::cli
