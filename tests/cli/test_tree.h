// The program's own command tree for the tests, and a way to reach a child
// in it by name.
#pragma once

#include <memory>
#include <stdexcept>
#include <string_view>

#include "cli/command.h"
#include "program_tree.h"

namespace tvane::cli::testing {

inline std::unique_ptr<CliCommand> ProgramTree() { return tvane::ProgramTree(); }

inline CliCommand& Child(CliCommand& parent, std::string_view name) {
  for (const auto& child : parent.Children()) {
    if (child->Name() == name) return *child;
  }
  throw std::logic_error("no such child in the test tree");
}

}  // namespace tvane::cli::testing
