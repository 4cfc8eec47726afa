// The recipe surface: the record of a recipe's command lines and the one
// call that reads a file into it. The decoder and the YAML layer behind it
// are reached only through this call.
#pragma once

#include <string>
#include <vector>

#include "error.h"

namespace tvane::recipe {

// The command lines of a recipe, in file order, and how a list runs.
struct YamlData {
  std::vector<std::string> Up;
  std::vector<std::string> Down;
  // Key "stop-on-failure": the first line that fails ends the list. Off when
  // the key is absent or null, so that every line runs.
  bool StopOnFailure = false;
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
