#include "status/output_tail.h"

#include <algorithm>
#include <cstring>

namespace tvane::status {

namespace {

bool isBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// How a complete line shows: a return just before its end belongs to the
// line end ("\r\n"); any other return starts the line over.
std::string_view shownPart(std::string_view line) {
  while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::size_t r = line.rfind('\r');
  return r == std::string_view::npos ? line : line.substr(r + 1);
}

// The length of the UTF-8 sequence that `lead` begins; 1 for anything that
// begins none, which stands for itself.
std::size_t sequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

void BoundedText::Append(std::string_view piece) {
  if (full_ || piece.empty()) return;
  const std::size_t room = bytes_.size() - size_;
  if (piece.size() <= room) {
    std::memcpy(bytes_.data() + size_, piece.data(), piece.size());
    size_ += piece.size();
    return;
  }
  std::memcpy(bytes_.data() + size_, piece.data(), room);
  size_ += room;
  full_ = true;
  // Back to the start of the last sequence; drop it if the limit cut it.
  std::size_t start = size_;
  for (int steps = 0; steps < 4 && start > 0; ++steps) {
    --start;
    if ((static_cast<unsigned char>(bytes_[start]) & 0xC0) != 0x80) break;
  }
  if (start + sequenceLength(static_cast<unsigned char>(bytes_[start])) > size_) size_ = start;
}

bool OutputTail::Feed(std::string_view block) {
  lineWritten_ = false;
  lastLineWritten_ = false;
  const std::size_t first = block.find('\n');
  if (first == std::string_view::npos) {
    appendToLine(block);
    return isBlank(line_.View()) ? lastLineWritten_ : lineWritten_;
  }
  appendToLine(block.substr(0, first));
  completeLine();
  // The lines between the first and the last line feed are complete in
  // this block: the last of them that holds more than blanks wins.
  const std::size_t last = block.rfind('\n');
  for (std::size_t end = last; end > first;) {
    const std::size_t start = block.rfind('\n', end - 1);
    const std::string_view shown = shownPart(block.substr(start + 1, end - start - 1));
    if (!isBlank(shown)) {
      lastLine_.Assign(shown);
      lastLineWritten_ = true;
      break;
    }
    end = start;
  }
  appendToLine(block.substr(last + 1));
  return isBlank(line_.View()) ? lastLineWritten_ : lineWritten_;
}

std::string_view OutputTail::Latest() const {
  return isBlank(line_.View()) ? lastLine_.View() : line_.View();
}

void OutputTail::Clear() {
  line_.Clear();
  returnPending_ = false;
  lastLine_.Clear();
}

void OutputTail::appendToLine(std::string_view piece) {
  std::size_t end = piece.size();
  while (end > 0 && piece[end - 1] == '\r') --end;
  std::string_view body = piece.substr(0, end);
  if (!body.empty()) {
    if (returnPending_) line_.Clear();
    returnPending_ = false;
    const std::size_t r = body.rfind('\r');
    if (r != std::string_view::npos) {
      line_.Clear();
      body.remove_prefix(r + 1);
    }
    line_.Append(body);
    lineWritten_ = true;
  }
  // The meter's latest state stays shown until something replaces it.
  if (end < piece.size()) returnPending_ = true;
}

void OutputTail::completeLine() {
  if (!isBlank(line_.View())) {
    lastLine_.Assign(line_.View());
    lastLineWritten_ = true;
  }
  line_.Clear();
  returnPending_ = false;
}

}  // namespace tvane::status
