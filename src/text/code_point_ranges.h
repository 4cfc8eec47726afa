// The form of the generated Unicode tables (unicode_tables.inc,
// wide_tables.inc) and their search; private to this folder.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace tvane::text::unicode {

// Inclusive.
struct CodePointRange {
  char32_t first;
  char32_t last;
};

// The range of a table sorted by code point that holds `c`, or null; any
// range type with inclusive `first` and `last` will do.
template <typename Range, std::size_t N>
const Range* FindRange(const Range (&ranges)[N], char32_t c) {
  // The first range that ends at or after c is the only one that can hold it.
  const Range* it = std::lower_bound(std::begin(ranges), std::end(ranges), c,
                                     [](const Range& r, char32_t v) { return r.last < v; });
  return it != std::end(ranges) && it->first <= c ? it : nullptr;
}

template <std::size_t N>
bool InRanges(const CodePointRange (&ranges)[N], char32_t c) {
  return FindRange(ranges, c) != nullptr;
}

}  // namespace tvane::text::unicode
