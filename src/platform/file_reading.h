// The parts of ReadWholeFile that are the same on every system: the paths
// refused before any system call, and reading to the end into a buffer that
// grows as needed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace tvane::platform {

// The opening failure of a path that no system call should see: an empty
// path names no file, and one holding a NUL would be read only up to it
// (`invalidNameCode` is the system's code for that). Nothing when the path
// may be opened.
inline std::optional<FileReadFailure> RefusedPath(std::string_view path, std::uint32_t invalidNameCode) {
  if (path.empty()) return FileReadFailure{FileReadFailure::Step::Open, SystemErrorText(FileNotFoundCode())};
  if (path.find('\0') != std::string_view::npos) {
    return FileReadFailure{FileReadFailure::Step::Open, SystemErrorText(invalidNameCode)};
  }
  return std::nullopt;
}

enum class ReadEnd { Whole, Failed, OutOfMemory };

// Reads to the end into `bytes`, with room for `sizeHint` bytes at first
// (the file's size, when known) and twice the room whenever it is full, so
// that a file that grows meanwhile is still read whole. `readSome(buffer,
// room)` reads at most `room` bytes and returns how many, 0 at the end, or
// nothing after a failure. Unless the file was read whole, `bytes` is
// released. A file larger than the memory the program may have (a device
// without end, a huge sparse file) ends as OutOfMemory.
template <typename ReadSome>
ReadEnd ReadToEnd(FileBytes& bytes, std::size_t sizeHint, ReadSome readSome) {
  try {
    bytes.Reserve(std::max<std::size_t>(512, sizeHint + 1));
    std::size_t used = 0;
    for (;;) {
      if (used == bytes.capacity()) {
        if (bytes.capacity() > std::numeric_limits<std::size_t>::max() / 2) throw std::length_error("file size");
        bytes.Reserve(bytes.capacity() * 2);
      }
      const std::optional<std::size_t> n = readSome(bytes.End(), bytes.capacity() - used);
      if (!n) {
        bytes.Clear();
        return ReadEnd::Failed;
      }
      if (*n == 0) break;
      used += *n;
      bytes.Grow(*n);
    }
    return ReadEnd::Whole;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  bytes.Clear();
  return ReadEnd::OutOfMemory;
}

// The reading failure of a read that did not end whole; `readErrorText` is
// the system's text of a failed read.
inline std::optional<FileReadFailure> ReadFailure(ReadEnd end, std::string readErrorText) {
  switch (end) {
    case ReadEnd::Whole:
      return std::nullopt;
    case ReadEnd::Failed:
      return FileReadFailure{FileReadFailure::Step::Read, std::move(readErrorText)};
    case ReadEnd::OutOfMemory:
      return FileReadFailure{FileReadFailure::Step::Read, OutOfMemoryText()};
  }
  return std::nullopt;
}

}  // namespace tvane::platform
