// Every exact text the logger writes: the keys and level names of its lines
// and its one message of its own.
#pragma once

#include <string_view>

namespace tvane::logging::texts {

inline constexpr std::string_view kTimeKey = "time";
inline constexpr std::string_view kLevelKey = "level";
inline constexpr std::string_view kMessageKey = "msg";
inline constexpr std::string_view kErrorKey = "error";

// Indexed by the level's number.
inline constexpr std::string_view kLevelNames[] = {"panic", "fatal", "error", "warning",
                                                   "info",  "debug", "trace"};

// Written when a line cannot be; %v is the write error's text.
inline constexpr std::string_view kWriteFailedFormat = "Failed to write to log, %v\n";

}  // namespace tvane::logging::texts
