// How many columns of a terminal a character takes, for text that must fit
// a terminal's width without wrapping.
#pragma once

namespace tvane::text {

// 2 for the characters of East Asian Width W and F (ideographs, Hangul,
// full-width forms, most emoji), else 1. Marks that combine with the
// character before them count 1 as well: a text measured this way is never
// narrower than it shows.
int ColumnWidth(char32_t c);

}  // namespace tvane::text
