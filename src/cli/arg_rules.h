// The tests a command applies to its positional arguments before its run
// action is called.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "cli/command.h"
#include "error.h"

namespace tvane::cli {

// Fails when fewer than `n` positional arguments are given.
ArgRule AtLeastArgs(std::size_t n);

// Fails on any positional argument, naming the first one.
MaybeError NoArgsAllowed(const CliCommand& command, const std::vector<std::string>& args);

}  // namespace tvane::cli
