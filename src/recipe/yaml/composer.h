// Builds the node tree of the first document from the parser's events.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "recipe/yaml/node.h"
#include "recipe/yaml/parse.h"
#include "recipe/yaml/parser.h"
#include "recipe/yaml/problem.h"

namespace tvane::recipe::yaml {

struct Composition {
  std::unique_ptr<Document> document;  // null when there is no document
  std::optional<Problem> problem;
};

// Reads events up to the end of the first document and stops there. Without
// a filter every node is built. A node to be built with a text (a scalar's
// value, an alias's name) or a list of children longer than `maxNodeSize`
// is a structure problem; tests pass a small size to reach it.
Composition ComposeFirstDocument(Parser& parser, RootValueFilter readsValue = nullptr,
                                 std::size_t maxNodeSize = kMaxNodeSize);

}  // namespace tvane::recipe::yaml
