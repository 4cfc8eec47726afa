// A tag held as two pieces that stand for their concatenation: a head that
// every tag written with the same handle shares (the prefix the handle was
// declared with, or "!!" of the short form) and the node's own tail. A
// "%TAG" prefix is then kept once however many nodes use its handle, and a
// long one costs no more than its own bytes. Comparisons walk the pieces;
// only a text that shows the tag joins them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tvane::recipe::yaml {

class TagText {
 public:
  constexpr TagText() = default;
  // A tag in one piece, such as the standard tags' short forms.
  constexpr TagText(std::string_view whole) : head_(whole) {}
  constexpr TagText(std::string_view head, std::string_view tail) : head_(head), tail_(tail) {}

  constexpr std::string_view head() const { return head_; }
  constexpr std::string_view tail() const { return tail_; }
  constexpr std::size_t size() const { return head_.size() + tail_.size(); }
  constexpr bool empty() const { return head_.empty() && tail_.empty(); }

  constexpr bool StartsWith(std::string_view text) const {
    if (text.size() > size()) return false;
    if (text.size() <= head_.size()) return head_.starts_with(text);
    return text.starts_with(head_) && tail_.starts_with(text.substr(head_.size()));
  }

  void AppendTo(std::string& out) const {
    out.append(head_);
    out.append(tail_);
  }
  std::string ToString() const {
    std::string out;
    out.reserve(size());
    AppendTo(out);
    return out;
  }

  friend constexpr bool operator==(const TagText& tag, std::string_view text) {
    return tag.size() == text.size() && tag.StartsWith(text);
  }

 private:
  std::string_view head_;
  std::string_view tail_;
};

}  // namespace tvane::recipe::yaml
