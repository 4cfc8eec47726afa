// What a status line shows of a child's output: the last line of it that
// holds more than blanks, where a line rewritten in place with carriage
// returns (a progress meter) counts in its latest state. Fed block by block
// as a reader reads them, in fixed memory, without allocating: a reader
// must never wait, nor fail.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace tvane::status {

// The most bytes of one line that are kept; far more than any terminal row
// shows.
inline constexpr std::size_t kShownOutputBytes = 1024;

// A text of at most kShownOutputBytes bytes. What does not fit is dropped,
// and a UTF-8 sequence cut short by the limit goes with it.
class BoundedText {
 public:
  std::string_view View() const { return std::string_view(bytes_.data(), size_); }
  void Clear() {
    size_ = 0;
    full_ = false;
  }
  void Append(std::string_view piece);
  void Assign(std::string_view text) {
    Clear();
    Append(text);
  }

 private:
  std::array<char, kShownOutputBytes> bytes_{};
  std::size_t size_ = 0;
  bool full_ = false;  // something was dropped: the rest of the text goes too
};

// One stream's output, as far as a status line needs it.
class OutputTail {
 public:
  // True when what Latest shows now was written by this block: the other
  // stream's latest output then gives way to it.
  bool Feed(std::string_view block);
  // The line being written, in its latest state, when it holds more than
  // blanks; else the last complete line that did. Empty before either.
  std::string_view Latest() const;
  void Clear();

 private:
  void appendToLine(std::string_view piece);
  void completeLine();

  BoundedText line_;            // the line being written, since its last return
  bool returnPending_ = false;  // it ended in a return: the next byte starts over
  BoundedText lastLine_;        // the last complete line with more than blanks
  // What the block being fed has written to.
  bool lineWritten_ = false;
  bool lastLineWritten_ = false;
};

}  // namespace tvane::status
