// The runner's own texts: the log prefix of a line, the lookup failures and
// the exit status. The texts of start and wait failures come from the
// platform layer (platform/failure_texts.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "error.h"

namespace tvane::runner {

// Logged before a line runs, followed by the line itself.
inline constexpr std::string_view kCommandLogPrefix = "o comando executado é ";

inline constexpr std::string_view kNotFoundInWindowsPath = "executable file not found in %PATH%";
inline constexpr std::string_view kNotFoundInPosixPath = "executable file not found in $PATH";
inline constexpr std::string_view kRelativeToCurrentDirectory =
    "cannot run executable found relative to current directory";

// `exec: "<name>": <reason>`.
Error LookupFailure(std::string_view name, std::string_view reason);

// "exit status 3"; codes of 65536 and more in hexadecimal ("exit status
// 0x10000"), as Windows status values are best read that way.
Error ExitStatusFailure(std::uint32_t code);

}  // namespace tvane::runner
