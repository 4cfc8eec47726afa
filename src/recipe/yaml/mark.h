// A position in the decoded input, kept on tokens and problems so that a
// problem can name the line of the construct it arose in.
#pragma once

#include <cstddef>

namespace tvane::recipe::yaml {

struct Mark {
  std::size_t index = 0;   // characters from the start; CR LF counts two
  std::size_t line = 0;    // 0-based
  std::size_t column = 0;  // 0-based, in characters
};

}  // namespace tvane::recipe::yaml
