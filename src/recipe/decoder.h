// The recipe decoder: turns the node tree of a recipe's first YAML document
// into the record, all or nothing. Type entries (nodes that do not fit the
// record) are gathered and reported together once the whole document has
// been walked (the first 10,000 of them, within about 1 MiB: their number
// can grow with the square of the input); fatal failures stop at once and
// replace them.
#pragma once

#include <cstdint>
#include <string_view>

#include "recipe/recipe.h"
#include "recipe/yaml/node.h"
#include "recipe/yaml/parse.h"

namespace tvane::recipe {

// Decodes a document as the composer builds it; a null document (a stream
// with none) gives the empty record. On failure the record is empty and the error's text is the one the
// user sees.
ReadResult DecodeDocument(const yaml::Document* document);

// Parses the first document of the bytes as far as DecodeDocument needs it:
// values of root keys that decoding never reads are checked, not built.
yaml::ParseResult ParseRecipe(std::string_view bytes);

// Parses the first document of the bytes and decodes it: everything
// ReadYAML does after the file has been read, without logging.
ReadResult DecodeRecipe(std::string_view bytes);

// The share of alias decodes among all decodes that the alias-expansion
// guard allows after `decodes` decodes: 0.99 up to 400,000, falling linearly
// to 0.10 at 4,000,000 and staying there.
double AllowedAliasShare(std::uint64_t decodes);

// The bytes of texts that decoding may make of nodes while it follows
// aliases (item and key texts, and the keys that duplicate-key entries
// quote), for an input of `inputBytes` bytes: 16 MiB and four times the
// input. One byte more trips the alias-expansion guard.
std::uint64_t AllowedAliasBytes(std::uint64_t inputBytes);

}  // namespace tvane::recipe
