// The command tree of this program, built whole once before the arguments
// are looked at: the root `tvane` with `up`, `down`, `help`, `completion`
// (one command per shell below it) and the hidden request command
// `__complete` that the completion scripts call. Dispatch only searches it;
// the commands' own marks (hidden, the root's help command) decide what is
// listed, suggested, completed or taken as a help topic.
#pragma once

#include <memory>

#include "cli/command.h"

namespace tvane {

std::unique_ptr<cli::CliCommand> ProgramTree();

}  // namespace tvane
