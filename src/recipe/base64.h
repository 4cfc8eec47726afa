// Standard Base64 (RFC 4648, section 4, with padding) for "!!binary"
// scalars.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tvane::recipe {

// The decoded bytes, or nothing when the text is not valid Base64. Line
// breaks are passed over, since YAML's binary type lets long values run over
// several lines of a block scalar; any other character outside the alphabet,
// a length that is not a multiple of four, or padding anywhere but at the
// end fails.
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace tvane::recipe
