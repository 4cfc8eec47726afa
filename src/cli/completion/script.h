// The completion scripts that `tvane completion <shell>` prints. Each is a
// template kept as a real script file in scripts/ and embedded
// at build time; the program's names are filled in when a script is asked
// for, so the scripts know nothing of the commands themselves.
#pragma once

#include <string>
#include <string_view>

namespace tvane::cli::completion {

enum class CompletionShell { Bash, Zsh, Fish, PowerShell };

// The script of `shell` for the program `programName`. Without
// descriptions the script calls the request command under the alias that
// leaves them out.
std::string CompletionScript(CompletionShell shell, std::string_view programName,
                             bool includeDescriptions);

// The program name with "-" and ":" replaced by "_", usable in shell
// variable and function names.
std::string VariableSafeName(std::string_view programName);

// The environment variable that turns active help off: the program name in
// upper case with "_ACTIVE_HELP" appended, "-" replaced by "_".
std::string ActiveHelpVariable(std::string_view programName);

}  // namespace tvane::cli::completion
