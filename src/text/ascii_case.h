// Letter case of ASCII letters only, for names that compare without case
// (commands, file extensions, environment variables) and for names made
// upper case. Independent of the C locale, and leaves every byte of a
// non-ASCII character as it is.
#pragma once

#include <string>
#include <string_view>

namespace tvane::text {

// `text` with its ASCII letters in lower or upper case; every other byte,
// those of non-ASCII letters included, stays as it is.
std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);

}  // namespace tvane::text
