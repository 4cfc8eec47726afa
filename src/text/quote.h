// Quoting of texts between double or single quotes with backslash escapes:
// the form of the log's quoted values and of the command line's %q.
#pragma once

#include <string>
#include <string_view>

namespace tvane::text {

// Appends `text` between `quote` characters ('"' or '\''): the quote
// character and backslash get a backslash; \a \b \f \n \r \t \v for those
// controls; other bytes below 0x20, 0x7F and bytes that are not valid UTF-8
// as \x and two lower-case hex digits; printable characters unchanged;
// other characters as \u and four, or \U and eight, lower-case hex digits.
void AppendQuoted(std::string& out, std::string_view text, char quote = '"');

}  // namespace tvane::text
