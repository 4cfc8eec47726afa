// Why the syntax layer stopped, with the positions that decide which line
// the user is shown.
#pragma once

#include <optional>
#include <string>

#include "recipe/yaml/mark.h"

namespace tvane::recipe::yaml {

enum class ProblemKind {
  Reader,     // bytes that do not decode into allowed characters
  Tokenizer,  // characters that do not split into tokens
  Structure,  // tokens that do not assemble into documents and nodes
};

struct Problem {
  ProblemKind kind = ProblemKind::Reader;
  std::string text;                  // one of the texts in problem_texts.h
  std::optional<Mark> problemMark;   // absent for reader problems
  std::optional<Mark> contextMark;   // start of the enclosing construct
};

// "yaml: line N: text" or "yaml: text". The line is the context's when it
// lies past the first line, else the problem's; tokenizer problems show it
// 1-based, structure problems 0-based, and 0 shows no line at all.
std::string ErrorText(const Problem& problem);

}  // namespace tvane::recipe::yaml
