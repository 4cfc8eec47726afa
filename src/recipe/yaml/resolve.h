// The kind that an untagged plain scalar resolves to. The composer asks for
// every untagged plain scalar and the decoder for tagged ones, so the checks
// look at the text in place and never allocate.
#pragma once

#include <string_view>

namespace tvane::recipe::yaml {

// One of "!!null", "!!bool", "!!int", "!!float", "!!timestamp", "!!str".
std::string_view ResolvePlain(std::string_view text);

struct Resolution {
  std::string_view kind;        // as ResolvePlain
  bool signedInteger = false;   // an "!!int" within the signed 64-bit range
};

// ResolvePlain with the detail the tag checks need; `withTimestamp` false
// skips the timestamp row, so a date falls through to the later rows.
Resolution ResolveScalar(std::string_view text, bool withTimestamp);

}  // namespace tvane::recipe::yaml
