// Log levels: seven, numbered from the most severe. A logger writes the
// entries whose number is at most its threshold's.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

#include "logging/log_texts.h"

namespace tvane::logging {

enum class Level : int { Panic = 0, Fatal = 1, Error = 2, Warning = 3, Info = 4, Debug = 5, Trace = 6 };

// Every logger of this program writes info and the levels above it.
inline constexpr Level kThreshold = Level::Info;

constexpr bool IsEnabled(Level level) {
  return static_cast<int>(level) <= static_cast<int>(kThreshold);
}

// The name in the "level" pair: "panic", "fatal", "error", "warning", "info",
// "debug", "trace".
constexpr std::string_view LevelName(Level level) {
  const auto index = static_cast<std::size_t>(level);
  return index < std::size(texts::kLevelNames) ? texts::kLevelNames[index] : std::string_view();
}

}  // namespace tvane::logging
