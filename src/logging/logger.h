// The process-wide logger `log`: one key=value line per entry on standard
// error.
#pragma once

#include <string_view>

#include "error.h"

namespace tvane::logging {

class Logger {
 public:
  void LogInfo(std::string_view text);
  void LogError(const Error& err);
  void LogErrorWith(const Error& err, std::string_view text);
};

extern Logger log;

}  // namespace tvane::logging
