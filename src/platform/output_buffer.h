// A child's standard output is collected whole, so its size is the child's
// choice: one that writes without end must cost the run that line, never
// the program. Shared by both implementations of RunChild.
#pragma once

#include <cstddef>
#include <new>
#include <stdexcept>
#include <string>

namespace tvane::platform {

// Appends one piece of output. False when the memory for it cannot be had;
// then the output collected so far is released too.
inline bool AppendOutput(std::string& output, const char* bytes, std::size_t size) noexcept {
  try {
    output.append(bytes, size);
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  std::string().swap(output);
  return false;
}

}  // namespace tvane::platform
