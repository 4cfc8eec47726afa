#include "runner/runner.h"

#include <string>

#include "logging/logger.h"

namespace tvane::runner {

void ExecCommand(std::string_view cmd) {
  logging::log.LogInfo("o comando executado é " + std::string(cmd));
}

}  // namespace tvane::runner
