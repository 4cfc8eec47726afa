// The recipe surface: the record of a recipe's command lines and the one
// call that reads a file into it. The decoder and the YAML layer behind it
// are reached only through this call.
#pragma once

#include <string>
#include <vector>

#include "error.h"

namespace tvane::recipe {

// The command lines of a recipe, in file order.
struct YamlData {
  std::vector<std::string> Up;
  std::vector<std::string> Down;
  friend bool operator==(const YamlData&, const YamlData&) = default;
};

struct ReadResult {
  YamlData data;
  MaybeError error;
};

struct FileReader {
  std::string filePath;

  // Reads the whole file and decodes its first YAML document; all or
  // nothing: on failure the record is empty.
  ReadResult ReadYAML() const;
};

}  // namespace tvane::recipe
