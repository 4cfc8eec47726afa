// The kind that an untagged plain scalar resolves to. The composer asks for
// every untagged plain scalar and the decoder for tagged ones, so the checks
// look at the text in place and never allocate.
#pragma once

#include <string_view>

#include "recipe/yaml/tags.h"

namespace tvane::recipe::yaml {

// One of tags::kNull, kBool, kInt, kFloat, kTimestamp and kStr, which a node
// may point to.
const std::string_view& ResolvePlain(std::string_view text);

struct Resolution {
  const std::string_view* kind = &tags::kStr;  // as ResolvePlain
  bool signedInteger = false;                  // an "!!int" within the signed 64-bit range
};

// ResolvePlain with the detail the tag checks need; `withTimestamp` false
// skips the timestamp row, so a date falls through to the later rows.
Resolution ResolveScalar(std::string_view text, bool withTimestamp);

}  // namespace tvane::recipe::yaml
