// Character classes from Unicode's general categories, answered from a
// compact table generated from the Unicode data files: what quoting may show
// as it is, and what trimming removes.
#pragma once

namespace tvane::text {

// Letters, marks, numbers, punctuation, symbols and the ASCII blank.
bool IsPrintable(char32_t c);

// The white space that trimming removes: tab, line feed, vertical tab, form
// feed, carriage return, blank, U+0085, U+00A0, the space separators (Zs)
// and the line and paragraph separators U+2028 and U+2029 (Zl, Zp).
bool IsSpace(char32_t c);

}  // namespace tvane::text
