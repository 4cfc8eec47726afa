// The tokens read ahead of the parser: appended at the back, taken from the
// front, and now and then given one in between (a key is known to be one
// only once its ':' has been read). Every token of a file passes through
// here, so appending and taking are inline and never reach the allocator
// while the queue keeps its size; making room is the only slow path.
#pragma once

#include <cstddef>
#include <memory>

#include "recipe/yaml/mark.h"
#include "recipe/yaml/token.h"

namespace tvane::recipe::yaml {

class TokenQueue {
 public:
  std::size_t Size() const { return back_ - front_; }
  Token& Front() { return slots_[front_]; }

  // A new token at the back, its other fields empty.
  Token& PushBack(TokenType type, Mark start, Mark end) {
    if (back_ == capacity_) [[unlikely]] makeRoom();
    Token& token = slots_[back_++];
    token = Token(type, start, end);
    return token;
  }

  // Puts a token `offset` places behind the front; `offset` is at most
  // Size().
  void Insert(std::size_t offset, TokenType type, Mark mark);

  void PopFront() {
    if (++front_ == back_) front_ = back_ = 0;
  }

 private:
  // Room for one more token at the back: the taken slots at the front are
  // reused once they are at least half of all, so that each token is moved
  // a bounded number of times; otherwise the storage doubles.
  void makeRoom();

  std::unique_ptr<Token[]> slots_;
  std::size_t front_ = 0;
  std::size_t back_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace tvane::recipe::yaml
