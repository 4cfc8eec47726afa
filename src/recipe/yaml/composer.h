// Builds the node tree of the first document from the parser's events.
#pragma once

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
// a filter every node is built.
Composition ComposeFirstDocument(Parser& parser, RootValueFilter readsValue = nullptr);

}  // namespace tvane::recipe::yaml
