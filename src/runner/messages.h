// The runner's own texts: the log prefix of a line, the lookup failures, the
// exit status and the mark of a cut standard error. The texts of start and
// wait failures come from the platform layer (platform/failure_texts.h).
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

// Heads the record of a failed line's standard error when its start was
// cut off; %d is the number of bytes left out, two or more. One byte has a
// text of its own.
inline constexpr std::string_view kErrorOutputCutFormat = "[%d earlier bytes left out]\n";
inline constexpr std::string_view kErrorOutputCutOneByte = "[1 earlier byte left out]\n";

// The message that shows a failed line's standard error: the bytes kept,
// headed by the cut's mark when `omitted` bytes came before them.
std::string ErrorOutputRecord(std::string_view tail, std::uint64_t omitted);

}  // namespace tvane::runner
