// The commands of this program: the root `tvane` and its children `up` and
// `down`, which run one list of a recipe file.
#pragma once

#include <memory>

#include "cli/command.h"

namespace tvane::cli {

std::unique_ptr<CliCommand> NewRootCommand();
std::unique_ptr<CliCommand> NewUpCommand();
std::unique_ptr<CliCommand> NewDownCommand();

}  // namespace tvane::cli
