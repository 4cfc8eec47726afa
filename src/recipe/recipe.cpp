// ReadYAML: the file's bytes through the decoder, with the log lines and
// error forms of a failed read. Nothing is kept between calls.
#include "recipe/recipe.h"

#include <new>
#include <string>

#include "logging/logger.h"
#include "platform/platform.h"
#include "recipe/decoder.h"
#include "recipe/recipe_texts.h"

namespace tvane::recipe {

namespace {

ReadResult readFailure(std::string_view verb, std::string_view filePath, std::string_view systemText) {
  Error err(texts::FileFailure(verb, filePath, systemText));
  logging::log.LogErrorWith(err, texts::kReadFileFailed);
  return ReadResult{{}, std::move(err)};
}

}  // namespace

ReadResult FileReader::ReadYAML() const {
  logging::log.LogInfo(texts::kReadEntered);
  platform::FileContent content = platform::ReadWholeFile(filePath);
  if (content.failure) {
    const bool opening = content.failure->step == platform::FileReadFailure::Step::Open;
    return readFailure(opening ? texts::kOpenVerb : texts::kReadVerb, filePath, content.failure->systemText);
  }
  ReadResult result;
  try {
    yaml::ParseResult parsed = ParseRecipe(content.bytes.View());
    // The tree holds everything decoding needs; the file's bytes can go
    // before the record is built.
    content.bytes.Clear();
    result = parsed.error ? ReadResult{{}, std::move(parsed.error)} : DecodeDocument(parsed.document.get());
  } catch (const std::bad_alloc&) {
    // A recipe whose tree or record does not fit in memory cannot be read,
    // like one whose bytes do not.
    content.bytes.Clear();
    return readFailure(texts::kReadVerb, filePath, platform::OutOfMemoryText());
  }
  if (result.error) logging::log.LogErrorWith(*result.error, texts::kParseFailed);
  return result;
}

}  // namespace tvane::recipe
