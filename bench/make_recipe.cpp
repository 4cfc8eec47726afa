// Writes a generated recipe to a file, for the scripts that compare builds
// of the reader on it.
//
// Usage: tvane_make_recipe recipe|config <file> [KiB] [seed]
//        (defaults: 20480 KiB, that is 20 MiB, and seed 1)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "recipe_files.h"

int main(int argc, char** argv) {
  tvane::bench::RecipeKind kind{};
  if (argc < 3 || argc > 5 || !tvane::bench::ParseRecipeKind(argv[1], kind)) {
    std::fprintf(stderr, "usage: %s recipe|config <file> [KiB] [seed]\n", argv[0]);
    return 2;
  }
  const std::uint64_t kib = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 20 * 1024;
  const std::uint64_t seed = argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 1;
  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr) {
    std::perror(argv[2]);
    return 1;
  }
  const std::uint64_t written = tvane::bench::WriteRecipe(out, kind, kib << 10, seed);
  const bool closed = std::fclose(out) == 0;
  if (written == 0 || !closed) {
    std::fprintf(stderr, "%s: write failed\n", argv[2]);
    return 1;
  }
  return 0;
}
