// The placeholders of the command line's message formats: %s and %v print a
// text as it is (a list of texts as "[a b]") but for its control and
// bidirectional control characters, which they escape as the log does
// (text::AppendEscapingControls), %d a
// whole number, %q a text or a single letter quoted with backslash escapes,
// %#q a list of texts with each item between backquotes where that is safe.
// The texts filled in are often words the user typed; escaping them keeps a
// terminal from acting on what an error message quotes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tvane::cli {

// A single byte printed by %q between single quotes.
struct Letter {
  char value;
};

// A text this program composed itself in the form it is to be shown, for
// %s and %v to print unchanged: a block of lines whose line feeds and tabs
// are its layout, with any typed words in it escaped already.
struct Verbatim {
  std::string_view text;
};

class FormatArg {
 public:
  FormatArg(std::string_view text) : kind_(Kind::Text), text_(text) {}
  FormatArg(const char* text) : kind_(Kind::Text), text_(text) {}
  FormatArg(const std::string& text) : kind_(Kind::Text), text_(text) {}
  FormatArg(std::int64_t number) : kind_(Kind::Number), number_(number) {}
  FormatArg(std::size_t number) : kind_(Kind::Number), number_(static_cast<std::int64_t>(number)) {}
  FormatArg(int number) : kind_(Kind::Number), number_(number) {}
  FormatArg(Letter letter) : kind_(Kind::Letter), letter_(letter.value) {}
  FormatArg(Verbatim verbatim) : kind_(Kind::Verbatim), text_(verbatim.text) {}
  FormatArg(const std::vector<std::string>& list) : kind_(Kind::List), list_(&list) {}

  void AppendPlain(std::string& out) const;
  void AppendQuoted(std::string& out) const;
  void AppendBackquotedList(std::string& out) const;
  void AppendNumber(std::string& out) const;

 private:
  enum class Kind { Text, Verbatim, Number, Letter, List };
  Kind kind_;
  std::string_view text_;
  std::int64_t number_ = 0;
  char letter_ = 0;
  const std::vector<std::string>* list_ = nullptr;
};

// Fills the placeholders of `format` from `args` in order. The arguments
// must outlive the call only.
std::string Format(std::string_view format, std::initializer_list<FormatArg> args);

// %q of a text and of one letter, %#q of a list.
std::string QuoteText(std::string_view text);
std::string QuoteLetter(char letter);
std::string QuoteList(const std::vector<std::string>& items);

}  // namespace tvane::cli
