// The steps of reading a child's two output streams that every system takes
// alike (child_posix.cpp, child_win32.cpp): where a read of standard output
// goes, and how the bytes of a read are shown to the observer before they
// count as kept, so that it sees each byte once, in the child's order.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>

#include "platform/failure_texts.h"
#include "platform/output_buffer.h"
#include "platform/platform.h"
#include "platform/tail_buffer.h"

namespace tvane::platform {

// The most one read of standard output asks for: more than a pipe holds.
inline constexpr std::size_t kLargestRead = 1024 * 1024;

// The tail that a child's standard error is read into.
inline TailBuffer ChildErrorTail() { return TailBuffer(kErrorTailLimit, kDrainBufferSize); }

// Where the next read of standard output goes: room for at least a pipe's
// worth, and no more than kLargestRead asked for. Empty when the block cannot
// grow: then the output has been let go, and the caller stops collecting.
inline std::span<char> OutputReadRoom(OutputBuffer& output) noexcept {
  if (!output.MakeRoom(kDrainBufferSize)) {
    output.Clear();
    return {};
  }
  const std::size_t room = std::min(output.Room(), kLargestRead);
  output.Prepare(room);
  return {output.End(), room};
}

// `count` bytes read into OutputReadRoom: seen, then kept.
inline void OutputArrived(OutputBuffer& output, std::size_t count, OutputObserver* observer) noexcept {
  if (observer != nullptr) observer->OutputRead(StandardStream::Output, std::string_view(output.End(), count));
  output.Grow(count);
}

// `count` bytes read into the tail's FreeSpace(), its first run filled
// before its second: seen, a run at a time, then kept.
inline void ErrorArrived(TailBuffer& tail, std::size_t count, OutputObserver* observer) noexcept {
  if (observer != nullptr) {
    const TailBuffer::Space space = tail.FreeSpace();
    const std::size_t first = std::min(count, space.first.size());
    observer->OutputRead(StandardStream::Error, std::string_view(space.first.data(), first));
    if (count > first) {
      observer->OutputRead(StandardStream::Error, std::string_view(space.second.data(), count - first));
    }
  }
  tail.Commit(count);
}

}  // namespace tvane::platform
