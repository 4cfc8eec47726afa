// The tables generated from the Unicode data files (unicode_tables.inc, made
// by cmake/unicode_tables.cmake), for the modules that answer from them:
// character classes (categories.h) and letter case (letter_case.h).
#pragma once

#include <cstdint>

#include "text/code_point_ranges.h"

namespace tvane::text::unicode {

// Every step-th code point from first to last (inclusive) maps to itself
// plus delta.
struct CaseRange {
  char32_t first;
  char32_t last;
  std::uint8_t step;
  std::int32_t delta;
};

#include "text/unicode_tables.inc"

}  // namespace tvane::text::unicode
