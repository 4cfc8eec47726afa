// Entry point of the YAML syntax layer: bytes in, the node tree of the
// stream's first document (or the problem that stopped it) out.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "error.h"
#include "recipe/yaml/node.h"
#include "recipe/yaml/problem.h"

namespace tvane::recipe::yaml {

struct ParseResult {
  // Null when the stream holds no document, and after a problem.
  std::unique_ptr<Document> document;
  std::optional<Problem> problem;
  // ErrorText(*problem) when there is a problem; the decoder passes it on.
  MaybeError error;
};

// Says, for a key of the root mapping, whether the caller will read its
// value. A collection value it will not read is still parsed and checked in
// full, but built as its own node only (marked `pruned`); anchored nodes
// inside it are built whole all the same, since aliases elsewhere may reach
// them. A reader that ignores most of a large file then keeps little of it.
using RootValueFilter = bool (*)(const Node& key);

// Decodes the bytes (UTF-8, or UTF-8/UTF-16 with a byte-order mark) and
// assembles the first document, completely unless a filter prunes values of
// its root mapping. The input is not kept.
ParseResult ParseFirstDocument(std::string_view bytes, RootValueFilter readsValue = nullptr);

}  // namespace tvane::recipe::yaml
