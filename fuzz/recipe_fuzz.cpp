// libFuzzer entry: arbitrary bytes through the parser and the decoder, the
// way ReadYAML sees a file's content. Besides the sanitizers' findings, it
// holds the reader to all or nothing: a failure never comes with lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "recipe/decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tvane::recipe::ReadResult result = tvane::recipe::DecodeRecipe(bytes);
  if (result.error && !(result.data == tvane::recipe::YamlData{})) std::abort();
  return 0;
}
