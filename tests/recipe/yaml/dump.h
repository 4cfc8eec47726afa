// A one-line rendering of a node tree, so that tree tests compare texts.
#pragma once

#include <string>

#include "recipe/yaml/node.h"

namespace tvane::recipe::yaml::testing {

// Scalars as tag, style letter (p plain, s single, d double, l literal,
// f folded) and quoted text with \n, \t, \\ and \" escaped, other control
// and non-ASCII bytes as \xHH; collections as tag plus [..] or {k: v, ..};
// "&name " before an anchored node, "*name" for an alias.
std::string Dump(const Node* node);

}  // namespace tvane::recipe::yaml::testing
