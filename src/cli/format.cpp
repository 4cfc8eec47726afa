// The placeholders of the command line's messages. Quoting of texts is the
// logger's too (text/quote.h), so a word looks the same in an error and in a
// log line.
#include "cli/format.h"

#include "text/quote.h"
#include "text/utf8.h"

namespace tvane::cli {

namespace {

// Backquotes show an item as it is; they cannot show a backquote, and would
// hand to the terminal what the plain placeholders escape (a tab aside,
// which shows as blanks) and hide invalid bytes and the invisible U+FEFF.
bool canBackquote(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const text::DecodedRune decoded = text::DecodeUtf8(text, pos);
    if (!decoded.valid || decoded.rune == 0xFEFF) return false;
    const char32_t c = decoded.rune;
    if (c == '`' || (c != '\t' && text::IsShownAsEscape(c))) return false;
    pos += decoded.length;
  }
  return true;
}

// An item in backquotes where they can show it, else in double quotes.
void appendBackquoted(std::string& out, std::string_view text) {
  if (canBackquote(text)) {
    out += '`';
    out += text;
    out += '`';
  } else {
    text::AppendQuoted(out, text, '"');
  }
}

// "[a b c]", each item written by `appendItem`.
template <typename AppendItem>
void appendList(std::string& out, const std::vector<std::string>& items, AppendItem appendItem) {
  out += '[';
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ' ';
    appendItem(out, items[i]);
  }
  out += ']';
}

}  // namespace

std::string QuoteText(std::string_view text) {
  std::string out;
  text::AppendQuoted(out, text, '"');
  return out;
}

std::string QuoteLetter(char letter) {
  // A byte of 0x80 or more stands for the character with that code point.
  std::string encoded;
  text::AppendUtf8(encoded, static_cast<unsigned char>(letter));
  std::string out;
  text::AppendQuoted(out, encoded, '\'');
  return out;
}

std::string QuoteList(const std::vector<std::string>& items) {
  std::string out;
  appendList(out, items, appendBackquoted);
  return out;
}

void FormatArg::AppendPlain(std::string& out) const {
  switch (kind_) {
    case Kind::Text:
      text::AppendEscapingControls(out, text_);
      break;
    case Kind::Verbatim:
      out += text_;
      break;
    case Kind::Number:
      out += std::to_string(number_);
      break;
    case Kind::Letter:
      text::AppendEscapingControls(out, std::string_view(&letter_, 1));
      break;
    case Kind::List:
      appendList(out, *list_, text::AppendEscapingControls);
      break;
  }
}

void FormatArg::AppendQuoted(std::string& out) const {
  switch (kind_) {
    case Kind::Letter:
      out += QuoteLetter(letter_);
      break;
    case Kind::List:
      appendList(out, *list_,
                 [](std::string& to, const std::string& item) { text::AppendQuoted(to, item, '"'); });
      break;
    case Kind::Text:
    case Kind::Verbatim:
      text::AppendQuoted(out, text_, '"');
      break;
    case Kind::Number:
      AppendPlain(out);
      break;
  }
}

void FormatArg::AppendBackquotedList(std::string& out) const {
  if (kind_ == Kind::List) {
    appendList(out, *list_, appendBackquoted);
  } else if (kind_ == Kind::Text || kind_ == Kind::Verbatim) {
    appendBackquoted(out, text_);
  } else {
    AppendQuoted(out);
  }
}

void FormatArg::AppendNumber(std::string& out) const { AppendPlain(out); }

std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
  std::string out;
  const FormatArg* next = args.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 == format.size()) {
      out += format[i];
      continue;
    }
    std::string_view verb = format.substr(i + 1, 1);
    if (format.compare(i + 1, 2, "#q") == 0) verb = format.substr(i + 1, 2);
    if (verb == "%") {
      out += '%';
      ++i;
      continue;
    }
    if (next == args.end()) {
      out += '%';
      continue;
    }
    if (verb == "s" || verb == "v") {
      next->AppendPlain(out);
    } else if (verb == "d") {
      next->AppendNumber(out);
    } else if (verb == "q") {
      next->AppendQuoted(out);
    } else if (verb == "#q") {
      next->AppendBackquotedList(out);
    } else {
      out += '%';
      continue;
    }
    ++next;
    i += verb.size();
  }
  return out;
}

}  // namespace tvane::cli
