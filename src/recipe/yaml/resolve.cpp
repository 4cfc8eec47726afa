#include "recipe/yaml/resolve.h"

namespace tvane::recipe::yaml {

std::string_view ResolvePlain(std::string_view text) {
  if (text.empty() || text == "~" || text == "null" || text == "Null" || text == "NULL") return "!!null";
  return "!!str";
}

}  // namespace tvane::recipe::yaml
