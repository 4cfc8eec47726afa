#include "recipe/file_reader.h"

#include "logging/logger.h"

namespace tvane::recipe {

ReadResult FileReader::ReadYAML() const {
  logging::log.LogInfo("i entered in the function readyaml");
  return ReadResult{};
}

}  // namespace tvane::recipe
