// Generated recipes for the reader's benchmarks and its differential check.
// Both kinds are made the same way every time: the recipe-shaped one from
// its size alone, the configuration-like one from its size and a seed, so
// that two builds compared on them read the very same bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace tvane::bench {

enum class RecipeKind {
  // Mostly a long `up` list of plain, quoted and block-scalar lines, and a
  // large ignored key of small nested mappings.
  RecipeShaped,
  // Short `up` and `down` lists around a large `data` mapping that the
  // recipe never reads: a service catalogue nested three to six levels
  // deep, with scalars of every resolved kind, quoted strings with escapes
  // and non-ASCII letters, block scalars, flow collections, comments, and a
  // few anchors with aliases to them.
  ConfigLike,
};

// "recipe" or "config"; false for any other name.
bool ParseRecipeKind(std::string_view name, RecipeKind& kind);

// Writes a recipe of about `targetBytes` bytes (it ends after the entry that
// reaches the size) and returns the bytes written, or 0 after a write
// failure. Written in pieces, so that making it costs little memory.
std::uint64_t WriteRecipe(std::FILE* out, RecipeKind kind, std::uint64_t targetBytes, std::uint64_t seed);

}  // namespace tvane::bench
