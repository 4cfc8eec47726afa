/*
 * Composes the runner's failure texts and the record of a failed line's standard error.
 */
#include "runner/messages.h"

#include <cstdio>

#include "text/splice.h"

namespace tvane::runner {

Error LookupFailure(std::string_view name, std::string_view reason) {
  return Error("exec: \"" + std::string(name) + "\": " + std::string(reason));
}

Error ExitStatusFailure(std::uint32_t code) {
  // 65535 is written as "exit status 65535", 65536 as "exit status 0x10000".
  if (code < 65536) return Error("exit status " + std::to_string(code));
  // A 32-bit code needs at most eight hexadecimal digits and the terminator, so it fits.
  char hex[16];
  std::snprintf(hex, sizeof(hex), "%x", static_cast<unsigned>(code));
  return Error(std::string("exit status 0x") + hex);
}

std::string ErrorOutputRecord(std::string_view tail, std::uint64_t omitted) {
  // Nothing was cut, so the tail goes out without a heading.
  if (omitted == 0) return std::string(tail);
  if (omitted == 1) return std::string(kErrorOutputCutOneByte) + std::string(tail);
  std::string record = text::Splice(kErrorOutputCutFormat, "%d", std::to_string(omitted));
  record += tail;
  return record;
}

}  // namespace tvane::runner
