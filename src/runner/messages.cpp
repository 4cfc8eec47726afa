#include "runner/messages.h"

#include <cstdio>

namespace tvane::runner {

Error LookupFailure(std::string_view name, std::string_view reason) {
  return Error("exec: \"" + std::string(name) + "\": " + std::string(reason));
}

Error ExitStatusFailure(std::uint32_t code) {
  if (code < 65536) return Error("exit status " + std::to_string(code));
  char hex[16];
  std::snprintf(hex, sizeof(hex), "%x", static_cast<unsigned>(code));
  return Error(std::string("exit status 0x") + hex);
}

}  // namespace tvane::runner
