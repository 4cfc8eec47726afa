// The environment a recipe line's child receives on Windows. A POSIX child
// gets this process's own as it stands (ChildSpec::environment left empty).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tvane::runner {

// Of the entries whose names (the text before the first "=" that is not the
// entry's first character) are equal without regard to case, only the last
// is kept, in its place; then "SYSTEMROOT=<systemRoot>" is appended when no
// entry has that name, since programs such as the network layer fail
// without it.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& entries,
                                          const std::optional<std::string>& systemRoot);

}  // namespace tvane::runner
