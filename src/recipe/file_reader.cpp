// ReadYAML: the file's bytes through the decoder, with the log lines and
// error forms of a failed read. Nothing is kept between calls.
#include "recipe/file_reader.h"

#include <string>

#include "logging/logger.h"
#include "platform/platform.h"
#include "recipe/decoder.h"

namespace tvane::recipe {

ReadResult FileReader::ReadYAML() const {
  logging::log.LogInfo("i entered in the function readyaml");
  platform::FileContent content = platform::ReadWholeFile(filePath);
  if (content.failure) {
    bool opening = content.failure->step == platform::FileReadFailure::Step::Open;
    Error err((opening ? "open " : "read ") + filePath + ": " + content.failure->systemText);
    logging::log.LogErrorWith(err, "Error reading file");
    return ReadResult{{}, std::move(err)};
  }
  yaml::ParseResult parsed = ParseRecipe(content.bytes);
  // The tree holds everything decoding needs; the file's bytes can go before
  // the record is built.
  std::string().swap(content.bytes);
  ReadResult result = parsed.error ? ReadResult{{}, std::move(parsed.error)} : DecodeDocument(parsed.document.get());
  if (result.error) logging::log.LogErrorWith(*result.error, "Error parsing YAML");
  return result;
}

}  // namespace tvane::recipe
