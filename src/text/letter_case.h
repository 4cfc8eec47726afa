// Letter case by Unicode's simple case mapping, one code point to one, for
// words that a user may type in any script and that compare without case:
// the suggestions for a mistyped command. Names that the system compares
// without case (file extensions, environment variables) keep to ASCII
// (ascii_case.h), as the system itself does.
#pragma once

#include <string>
#include <string_view>

namespace tvane::text {

// The simple lower-case mapping of a code point (field 13 of
// UnicodeData.txt), or the code point itself when it has none.
char32_t SimpleLowerRune(char32_t c);

// `text` with each character mapped by SimpleLowerRune. A mapping may
// change a character's length in UTF-8 ("İ", two bytes, becomes "i"); bytes
// that are not valid UTF-8 stay as they are.
std::string SimpleLower(std::string_view text);

}  // namespace tvane::text
