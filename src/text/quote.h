// Quoting of texts between double or single quotes with backslash escapes:
// the form of the log's quoted values and of the command line's %q; and the
// same escapes for control characters alone, in texts shown without quotes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tvane::text {

// Appends `text` between `quote` characters ('"' or '\''): the quote
// character and backslash get a backslash; \a \b \f \n \r \t \v for those
// controls; other bytes below 0x20, 0x7F and bytes that are not valid UTF-8
// as \x and two lower-case hex digits; printable characters unchanged;
// other characters as \u and four, or \U and eight, lower-case hex digits.
void AppendQuoted(std::string& out, std::string_view text, char quote = '"');

// What AppendQuoted writes between the quotes, for a text too large to be
// quoted into one string: appends the quoted form of `text` from `pos` on
// until the text ends or `out` holds at least `until` bytes, and returns
// where it stopped. It stops only where one character ends and the next
// begins, and an escape or a character is never cut, so going on from the
// returned position appends exactly what one call for the whole text would.
// `out` may pass `until` by one escape or character, at most ten bytes.
std::size_t AppendQuotedFrom(std::string& out, std::string_view text, std::size_t pos, char quote,
                             std::size_t until);

// Whether a character is written as an escape even in a text shown without
// quotes: what a terminal would act on instead of showing, the C0 controls,
// DEL and the C1 controls U+0080 to U+009F; and the bidirectional controls
// U+061C, U+200E, U+200F, U+202A to U+202E and U+2066 to U+2069, which show
// nothing themselves but reorder what follows them, so that a quoted word
// could read as another or hide the message's own text.
bool IsShownAsEscape(char32_t rune);

// Appends `text` as it is except for the characters IsShownAsEscape names
// and bytes that are not valid UTF-8, which are written as AppendQuoted
// writes them (\n, \t, \x1b, \x7f, \xff, \u009b, \u202e ...). Everything
// else, the backslash and characters beyond ASCII included, stays as it is.
void AppendEscapingControls(std::string& out, std::string_view text);
std::string EscapeControls(std::string_view text);

}  // namespace tvane::text
