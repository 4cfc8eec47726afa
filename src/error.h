// The error value shared by every subsystem: a failure that is passed on and
// shown only by its text. Failures travel as values beside results; nothing
// is thrown across a module boundary.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace tvane {

class Error {
 public:
  explicit Error(std::string text) : text_(std::move(text)) {}

  const std::string& Text() const { return text_; }

  friend bool operator==(const Error&, const Error&) = default;

 private:
  std::string text_;
};

// No value means success. An error may have an empty text, which is still a
// failure.
using MaybeError = std::optional<Error>;

}  // namespace tvane
