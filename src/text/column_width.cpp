// The wide characters come from wide_tables.inc, generated from
// EastAsianWidth.txt (see cmake/wide_tables.cmake).
#include "text/column_width.h"

#include "text/code_point_ranges.h"

namespace tvane::text {

namespace {

using unicode::CodePointRange;
using unicode::InRanges;

#include "text/wide_tables.inc"

}  // namespace

int ColumnWidth(char32_t c) {
  // Nothing below the first wide range is wide; most text never searches.
  if (c < kWideRanges[0].first) return 1;
  return InRanges(kWideRanges, c) ? 2 : 1;
}

}  // namespace tvane::text
