// Builds the command tree and dispatches the process arguments.
#pragma once

#include <string>
#include <vector>

namespace tvane::cli {

void Main(const std::vector<std::string>& arguments);

}  // namespace tvane::cli
