/*
 * Runs the lines of the recipe named by the second argument: the Down list if the first is "down",
 * else Up.
 */
#include "cli/entry.h"

#include "recipe/file_reader.h"
#include "runner/runner.h"

namespace tvane::cli {

void Main(const std::vector<std::string>& arguments) {
  if (arguments.size() < 2) return;
  const recipe::ReadResult result = recipe::FileReader{arguments[1]}.ReadYAML();
  if (result.error) return;
  for (const std::string& line : arguments[0] == "down" ? result.data.Down : result.data.Up) {
    runner::ExecCommand(line);
  }
}

}  // namespace tvane::cli
