// The local time of the system's zone read straight from its TZif file
// (RFC 8536), for the times that the file's table of transitions settles.
// The C library's conversion does the same from the same file, but its
// first call loads a good deal of code and data that a short run pays for
// again and again; this answer is its answer, and where the table does not
// settle a time alone (leap seconds, times past the last transition that
// the file's rule string decides, a file this reader does not take) it
// gives none and the C library's conversion is used.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace tvane::platform {

class ZoneFile {
 public:
  // Nothing when the bytes are not a TZif file of version 2 or later that
  // this reader takes whole.
  static std::optional<ZoneFile> Parse(std::string_view bytes);

  // The zone's offset from UTC at `unixSeconds`, in seconds east; nothing
  // where the table does not settle it.
  std::optional<std::int32_t> OffsetAt(std::int64_t unixSeconds) const;

 private:
  struct Type {
    std::int32_t offset;
    bool daylight;
  };
  std::vector<std::int64_t> transitions_;  // in ascending order, as the file keeps them
  std::vector<std::uint8_t> typeAt_;       // the type taking effect at each transition
  std::vector<Type> types_;
  bool hasRule_ = false;  // a rule string after the table decides later times
};

// `unixSeconds` broken down at `offsetSeconds` east of UTC, in the
// proleptic Gregorian calendar.
CivilTime CivilTimeAt(std::int64_t unixSeconds, std::int32_t offsetSeconds);

}  // namespace tvane::platform
