// Turns the input bytes into validated UTF-8 content for the tokenizer.
// Content is decoded lazily, a block of input at a time, just ahead of the
// tokenizer: UTF-8 input is only validated and read in place, UTF-16 input
// is converted into an owned buffer.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "recipe/yaml/problem.h"

namespace tvane::recipe::yaml {

class Reader {
 public:
  // The bytes must outlive the reader.
  explicit Reader(std::string_view bytes);
  Reader(const Reader&) = delete;  // data_ may point into converted_
  Reader& operator=(const Reader&) = delete;

  // The content byte at `offset`, or '\0' past the end of what decodes
  // (the end of the input, or a reader problem). The content never holds a
  // NUL itself, so '\0' marks the end unambiguously.
  char At(std::size_t offset) {
    if (offset < decoded_) return data_[offset];
    return atSlow(offset);
  }

  // Content bytes already decoded; [begin, end) must lie before a byte that
  // At returned.
  std::string_view Slice(std::size_t begin, std::size_t end) const {
    return std::string_view(data_ + begin, end - begin);
  }

  // The content decoded so far, for scanning runs without a check per byte.
  const char* Data() const { return data_; }
  std::size_t Decoded() const { return decoded_; }

  const std::optional<Problem>& problem() const { return problem_; }

  // Whether the content is the input itself (UTF-8 input is read in place),
  // so that slices of it stay valid as long as the input, whatever is
  // decoded later.
  bool InPlace() const { return encoding_ == Encoding::Utf8; }
  // Whether `text` lies in the input.
  bool ViewsInput(std::string_view text) const {
    return InPlace() && !text.empty() && text.data() >= input_.data() && text.data() < input_.data() + input_.size();
  }

 private:
  enum class Encoding { Utf8, Utf16Le, Utf16Be };

  char atSlow(std::size_t offset);
  void decodeBlock();
  void decodeUtf8Block(std::size_t blockEnd);
  void decodeUtf16Block(std::size_t blockEnd);
  void fail(std::string_view text);

  std::string_view input_;  // the bytes after any byte-order mark
  Encoding encoding_ = Encoding::Utf8;
  std::size_t inputPos_ = 0;  // next input byte to decode
  std::string converted_;     // content of UTF-16 input
  const char* data_ = nullptr;
  std::size_t decoded_ = 0;   // content bytes validated so far
  std::optional<Problem> problem_;
};

}  // namespace tvane::recipe::yaml
