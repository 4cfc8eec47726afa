// ReadYAML: the file's bytes through the decoder, with the log lines and
// error forms of a failed read. Nothing is kept between calls.
#include "recipe/file_reader.h"

#include <new>
#include <string>

#include "logging/logger.h"
#include "platform/platform.h"
#include "recipe/decoder.h"

namespace tvane::recipe {

namespace {

// `verb` is "open" or "read"; `systemText` says why it failed.
ReadResult readFailure(std::string_view verb, const std::string& filePath, std::string_view systemText) {
  Error err(std::string(verb) + " " + filePath + ": " + std::string(systemText));
  logging::log.LogErrorWith(err, "Error reading file");
  return ReadResult{{}, std::move(err)};
}

}  // namespace

ReadResult FileReader::ReadYAML() const {
  logging::log.LogInfo("i entered in the function readyaml");
  platform::FileContent content = platform::ReadWholeFile(filePath);
  if (content.failure) {
    const bool opening = content.failure->step == platform::FileReadFailure::Step::Open;
    return readFailure(opening ? "open" : "read", filePath, content.failure->systemText);
  }
  ReadResult result;
  try {
    yaml::ParseResult parsed = ParseRecipe(content.bytes);
    // The tree holds everything decoding needs; the file's bytes can go
    // before the record is built.
    std::string().swap(content.bytes);
    result = parsed.error ? ReadResult{{}, std::move(parsed.error)} : DecodeDocument(parsed.document.get());
  } catch (const std::bad_alloc&) {
    // A recipe whose tree or record does not fit in memory cannot be read,
    // like one whose bytes do not.
    std::string().swap(content.bytes);
    return readFailure("read", filePath, platform::OutOfMemoryText());
  }
  if (result.error) logging::log.LogErrorWith(*result.error, "Error parsing YAML");
  return result;
}

}  // namespace tvane::recipe
