// The run actions of `up` and `down`: read the recipe named by the first
// argument, then hand each line of one list to the runner, in file order.
// An unreadable recipe and failing lines are logged where they happen; a
// failing line does not stop the loop. Either makes the run's outcome a
// failure, so that the process does not report success to a script that
// called it, and a run with failed lines ends on a record that counts them
// instead of the words of success. On a terminal a status line shows the
// running line meanwhile (run_status.h). An interrupt stops the run after
// the running line has ended; its last record then says where
// (interrupted_run.h).
#include "cli/commands.h"

#include <optional>
#include <string>
#include <vector>

#include "cli/arg_rules.h"
#include "cli/cli_texts.h"
#include "cli/format.h"
#include "cli/run_status.h"
#include "cli/interrupted_run.h"
#include "logging/logger.h"
#include "platform/interrupts.h"
#include "recipe/recipe.h"
#include "runner/runner.h"

namespace tvane::cli {

namespace {

using RecipeList = std::vector<std::string> recipe::YamlData::*;

// The last record of a run in which lines failed: how many of how many, so
// that a failed run never ends on a word of success.
std::string failedLinesText(std::size_t failed, std::size_t total) {
  return Format(total == 1 ? texts::kOnlyLineFailed : texts::kLinesFailed, {failed, total});
}

bool interrupted() { return platform::Interrupts().count > 0; }

RunAction recipeRunAction(std::string_view enteredText, RecipeList list) {
  return [enteredText, list](CliCommand&, const std::vector<std::string>& args) -> RunResult {
    // From here on an interrupt lets the running line finish and the run
    // log its end before the program ends as the interrupt would end it.
    const platform::InterruptWatch watch;
    logging::log.LogInfo(enteredText);
    // The argument rule guarantees a first argument; later ones are ignored.
    const std::string path = args.empty() ? std::string() : args.front();
    const recipe::ReadResult result = recipe::FileReader{path}.ReadYAML();
    if (interrupted()) {
      if (result.error) logging::log.LogErrorWith(*result.error, texts::kReadFailed);
      logging::log.LogError(Error(InterruptedText(RunPoint{})));
      return Outcome::Interrupted;
    }
    if (result.error) {
      logging::log.LogErrorWith(*result.error, texts::kReadFailed);
      return Outcome::Failed;
    }
    const std::vector<std::string>& lines = result.data.*list;
    std::size_t failed = 0;
    std::optional<RunPoint> stoppedAt;
    if (!lines.empty()) {
      RunStatus status;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        if (interrupted()) {
          stoppedAt = RunPoint{i + 1, lines.size(), lines[i], false, i, failed};
          break;
        }
        status.LineStarted(i + 1, lines.size(), lines[i]);
        if (!runner::ExecCommand(lines[i], status.Observer())) ++failed;
        status.LineEnded();
        if (interrupted()) {
          stoppedAt = RunPoint{i + 1, lines.size(), lines[i], true, i + 1, failed};
          break;
        }
      }
    }
    // The status line has gone by now, so the last record stands alone.
    if (stoppedAt) {
      logging::log.LogError(Error(InterruptedText(*stoppedAt)));
      return Outcome::Interrupted;
    }
    if (failed == 0) {
      logging::log.LogInfo(texts::kCompleted);
      return Outcome::Ok;
    }
    logging::log.LogError(Error(failedLinesText(failed, lines.size())));
    return Outcome::Failed;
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
