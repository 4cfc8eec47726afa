#include "logging/logger.h"

#include <string>

#include "platform/platform.h"

namespace tvane::logging {

Logger log;

void Logger::LogInfo(std::string_view text) {
  (void)platform::WriteStandard(platform::StandardStream::Error, "level=info msg=" + std::string(text) + "\n");
}

void Logger::LogError(const Error& err) {
  (void)platform::WriteStandard(platform::StandardStream::Error, "level=error msg=" + err.Text() + "\n");
}

void Logger::LogErrorWith(const Error& err, std::string_view text) {
  (void)platform::WriteStandard(platform::StandardStream::Error,
                                "level=error msg=" + std::string(text) + " error=" + err.Text() + "\n");
}

}  // namespace tvane::logging
