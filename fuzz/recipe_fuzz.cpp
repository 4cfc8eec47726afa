// libFuzzer entry: arbitrary bytes through the parser and the decoder, the
// way ReadYAML sees a file's content. Besides the sanitizers' findings, it
// holds the reader to all or nothing (a failure never comes with lines), and
// to pruning changing nothing: decoding the whole tree gives the same result
// as decoding the tree with unread values left out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "recipe/decoder.h"
#include "recipe/yaml/parse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using tvane::recipe::ReadResult;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ReadResult result = tvane::recipe::DecodeRecipe(bytes);
  if (result.error && !(result.data == tvane::recipe::YamlData{})) std::abort();

  tvane::recipe::yaml::ParseResult whole = tvane::recipe::yaml::ParseFirstDocument(bytes);
  ReadResult unpruned = whole.error ? ReadResult{{}, whole.error} : tvane::recipe::DecodeDocument(whole.document.get());
  bool sameError = result.error.has_value() == unpruned.error.has_value() &&
                   (!result.error || result.error->Text() == unpruned.error->Text());
  if (!sameError || !(result.data == unpruned.data)) std::abort();
  return 0;
}
