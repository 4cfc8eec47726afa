// The program search of the benchmark helpers, done once before a command
// is started many times, as a shell's hash does.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace tvane::bench {

// The first executable file called `name` in the folders of PATH; a name
// with a slash is taken as it is. Empty when no folder has one.
inline std::string FindInPath(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const char* path = std::getenv("PATH");
  const std::string list = path != nullptr ? path : "";
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    std::string candidate = list.substr(start, end - start);
    candidate += '/';
    candidate += name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

}  // namespace tvane::bench
