// The one place where a problem's positions become the line the user sees.
#include "recipe/yaml/problem.h"

namespace tvane::recipe::yaml {

std::string ErrorText(const Problem& problem) {
  std::size_t line = 0;
  if (problem.contextMark && problem.contextMark->line != 0) {
    line = problem.contextMark->line;
  } else if (problem.problemMark) {
    line = problem.problemMark->line;
  }
  if (line == 0) return "yaml: " + problem.text;
  if (problem.kind == ProblemKind::Tokenizer) ++line;
  return "yaml: line " + std::to_string(line) + ": " + problem.text;
}

}  // namespace tvane::recipe::yaml
