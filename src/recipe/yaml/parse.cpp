// Wires the layer's stages together for one parse: the reader feeds the
// tokenizer, the tokenizer the parser, the parser the composer, and the
// first problem from any of them becomes the error text.
#include "recipe/yaml/parse.h"

#include "recipe/yaml/composer.h"
#include "recipe/yaml/parser.h"
#include "recipe/yaml/tokenizer.h"

namespace tvane::recipe::yaml {

ParseResult ParseFirstDocument(std::string_view bytes, RootValueFilter readsValue) {
  Tokenizer tokenizer(bytes);
  Parser parser(tokenizer);
  Composition composition = ComposeFirstDocument(parser, readsValue);
  ParseResult result;
  if (composition.problem) {
    result.error = Error(ErrorText(*composition.problem));
    result.problem = std::move(composition.problem);
  } else {
    result.document = std::move(composition.document);
    if (result.document) result.document->inputBytes = bytes.size();
  }
  return result;
}

}  // namespace tvane::recipe::yaml
