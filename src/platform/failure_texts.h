// The platform layer's failure texts in one place, shared by both
// implementations and by the runner's own refusal of a line it cannot pass
// on, so that a failure reads the same whoever detects it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "error.h"

namespace tvane::platform {

// What stands for the system's text of a Windows error code that its
// message table does not know.
inline std::string UnknownSystemErrorText(std::uint32_t code) {
  return "winapi error #" + std::to_string(code);
}

// A write to a stream or file failed; `target` is "/dev/stdout",
// "/dev/stderr" or the file's path.
inline Error WriteFailure(std::string_view target, std::string_view systemText) {
  return Error("write " + std::string(target) + ": " + std::string(systemText));
}

// The system took none of the bytes offered yet reported no error.
inline constexpr std::string_view kShortWriteText = "short write";

// The system refused to start the program at programPath.
inline Error StartFailure(std::string_view programPath, std::string_view systemText) {
  return Error("fork/exec " + std::string(programPath) + ": " + std::string(systemText));
}

// The reason given when an argument holds a NUL character.
inline constexpr std::string_view kInvalidArgumentText = "invalid argument";

// A system call on the way to or from the child failed; `call` names it
// ("pipe", "open NUL", "WaitForSingleObject", ...).
inline Error CallFailure(std::string_view call, std::string_view systemText) {
  return Error(std::string(call) + ": " + std::string(systemText));
}

inline constexpr std::string_view kUnexpectedWaitResultText =
    "os: unexpected result from WaitForSingleObject";

// waitpid reported neither an exit nor a signal.
inline constexpr std::string_view kUnexpectedChildStatusText = "unexpected child status";

// A POSIX child ended by a signal; `signalText` is strsignal's name of it.
inline Error SignalFailure(std::string_view signalText, bool coreDumped) {
  return Error("signal: " + std::string(signalText) + (coreDumped ? " (core dumped)" : ""));
}

// The room one read from a child's pipe has at least: a pipe's whole first
// buffer.
inline constexpr std::size_t kDrainBufferSize = 64 * 1024;

}  // namespace tvane::platform
