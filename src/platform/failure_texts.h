// The texts of child-process failures, shared by both implementations of
// RunChild and by the runner's own refusal of a line it cannot pass on, so
// that a start failure reads the same whoever detects it.
#pragma once

#include <string>
#include <string_view>

#include "error.h"

namespace tvane::platform {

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

// A POSIX child ended by a signal; `signalText` is strsignal's name of it.
inline Error SignalFailure(std::string_view signalText, bool coreDumped) {
  return Error("signal: " + std::string(signalText) + (coreDumped ? " (core dumped)" : ""));
}

// The most a drained standard-error stream holds at once.
inline constexpr std::size_t kDrainBufferSize = 64 * 1024;

}  // namespace tvane::platform
