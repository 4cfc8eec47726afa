// The kind that an untagged plain scalar resolves to.
#pragma once

#include <string_view>

namespace tvane::recipe::yaml {

// One of "!!null", "!!bool", "!!int", "!!float", "!!timestamp", "!!str".
std::string_view ResolvePlain(std::string_view text);

}  // namespace tvane::recipe::yaml
