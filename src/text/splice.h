// Fills in the one placeholder of a fixed message format, for formats that
// hold a single placeholder and need none of the command line's formatting.
#pragma once

#include <string>
#include <string_view>

namespace tvane::text {

// `format` with its first `placeholder` replaced by `value`; unchanged when
// it holds none.
inline std::string Splice(std::string_view format, std::string_view placeholder, std::string_view value) {
  const std::size_t at = format.find(placeholder);
  if (at == std::string_view::npos) return std::string(format);
  std::string text;
  text.reserve(format.size() - placeholder.size() + value.size());
  text.append(format.substr(0, at)).append(value).append(format.substr(at + placeholder.size()));
  return text;
}

}  // namespace tvane::text
