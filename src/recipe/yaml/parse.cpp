#include "recipe/yaml/parse.h"

namespace tvane::recipe::yaml {

ParseResult ParseFirstDocument(std::string_view) { return {}; }

}  // namespace tvane::recipe::yaml
