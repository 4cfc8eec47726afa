#include "text/quote.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tvane::text {
namespace {

using namespace std::string_view_literals;

struct QuoteCase {
  const char* name;
  std::string_view text;
  char quote;
  std::string_view expected;
};

TEST(AppendQuoted, Escapes) {
  const QuoteCase cases[] = {
      {"empty", "", '"', R"("")"},
      {"plain", "hello world", '"', R"("hello world")"},
      {"double quote", R"(echo "a b")", '"', R"("echo \"a b\"")"},
      {"backslash doubled", R"(C:\dir\)", '"', R"("C:\\dir\\")"},
      {"single quote kept between double quotes", "it's", '"', R"("it's")"},
      {"single quote escaped between single quotes", "'", '\'', R"('\'')"},
      {"double quote kept between single quotes", "\"", '\'', R"('"')"},
      {"named controls", "\a\b\f\n\r\t\v", '"', R"("\a\b\f\n\r\t\v")"},
      {"crlf at the end", "hello\r\n", '"', R"("hello\r\n")"},
      {"nul", "a\0b"sv, '"', R"("a\x00b")"},
      {"escape and unit separator", "\x1B\x1F", '"', R"("\x1b\x1f")"},
      {"delete", "\x7F", '"', R"("\x7f")"},
      {"percent kept", "100%", '"', R"("100%")"},
      {"invalid byte", "a\x82z", '"', R"("a\x82z")"},
      {"invalid ff", "\xFF", '"', R"("\xff")"},
      {"truncated sequence", "\xE2\x82", '"', R"("\xe2\x82")"},
      {"overlong slash", "\xC0\xAF", '"', R"("\xc0\xaf")"},
      {"encoded surrogate", "\xED\xA0\x80", '"', R"("\xed\xa0\x80")"},
      {"beyond last code point", "\xF4\x90\x80\x80", '"', R"("\xf4\x90\x80\x80")"},
      {"non-ascii letter kept", "o comando executado é", '"', R"("o comando executado é")"},
      {"emoji kept", "\U0001F600", '"', "\"\U0001F600\""},
      {"replacement character kept", "\uFFFD", '"', "\"\uFFFD\""},
      {"c1 control", "\u0085", '"', R"("\u0085")"},
      {"no-break space", "\u00A0", '"', R"("\u00a0")"},
      {"soft hyphen", "\u00AD", '"', R"("\u00ad")"},
      {"zero width space", "\u200B", '"', R"("\u200b")"},
      {"line separator", "\u2028", '"', R"("\u2028")"},
      {"right-to-left override", "a\u202Eb", '"', R"("a\u202eb")"},
      {"first strong isolate", "\u2068", '"', R"("\u2068")"},
      {"arabic letter mark", "\u061C", '"', R"("\u061c")"},
      {"byte order mark", "\uFEFF", '"', R"("\ufeff")"},
      {"private use", "\uE000", '"', R"("\ue000")"},
      {"unassigned", "\u0378", '"', R"("\u0378")"},
      {"language tag above ffff", "\U000E0001", '"', R"("\U000e0001")"},
      {"last code point", "\U0010FFFF", '"', R"("\U0010ffff")"},
      {"mixed", "\t\xC3\xA9\x82\"\u200B", '"', R"("\té\x82\"\u200b")"},
  };
  for (const auto& c : cases) {
    std::string out;
    AppendQuoted(out, c.text, c.quote);
    EXPECT_EQ(out, c.expected) << c.name;
  }
}

// Texts shown without quotes: only what a terminal acts on and what
// reorders the text around it are escaped, in the form AppendQuoted gives
// it.
TEST(AppendEscapingControls, EscapesControlsAlone) {
  struct Case {
    const char* name;
    std::string_view text;
    std::string_view expected;
  } const cases[] = {
      {"empty", "", ""},
      {"plain", "hello world", "hello world"},
      {"quotes and backslash kept", R"(say "C:\dir" it's)", R"(say "C:\dir" it's)"},
      {"named controls", "\a\b\f\n\r\t\v", R"(\a\b\f\n\r\t\v)"},
      {"nul", "a\0b"sv, R"(a\x00b)"},
      {"title sequence", "--x\x1B]0;PWNED\a", R"(--x\x1b]0;PWNED\a)"},
      {"delete", "\x7F", R"(\x7f)"},
      {"first c1 control", "\u0080", R"(\u0080)"},
      {"control sequence introducer", "\u009B" "2J", R"(\u009b2J)"},
      {"last c1 control", "\u009F", R"(\u009f)"},
      {"no-break space kept", "\u00A0", "\u00A0"},
      {"zero width joiner kept", "\U0001F469\u200D\U0001F4BB", "\U0001F469\u200D\U0001F4BB"},
      {"line separator kept", "\u2028", "\u2028"},
      // The bidirectional controls, each range with the characters on both
      // sides of it, which stay.
      {"arabic letter mark", "\u061B\u061C\u061D", "\u061B\\u061c\u061D"},
      {"left-to-right and right-to-left marks", "\u200D\u200E\u200F\u2010",
       "\u200D\\u200e\\u200f\u2010"},
      {"embeddings and overrides", "\u2029\u202A\u202B\u202C\u202D\u202E\u202F",
       "\u2029\\u202a\\u202b\\u202c\\u202d\\u202e\u202F"},
      {"isolates", "\u2065\u2066\u2067\u2068\u2069\u206A", "\u2065\\u2066\\u2067\\u2068\\u2069\u206A"},
      {"override in a flag", "--a\u202Eb", R"(--a\u202eb)"},
      {"non-ascii letters kept", "o comando executado é", "o comando executado é"},
      {"lone c1 byte", "\x9B[2J", R"(\x9b[2J)"},
      {"invalid bytes", "a\xFF\xC0\xAFz", R"(a\xff\xc0\xafz)"},
      {"truncated sequence", "\xE2\x82", R"(\xe2\x82)"},
      {"encoded surrogate", "\xED\xA0\x80", R"(\xed\xa0\x80)"},
  };
  for (const auto& c : cases) {
    std::string out = "> ";
    AppendEscapingControls(out, c.text);
    EXPECT_EQ(out, "> " + std::string(c.expected)) << c.name;
    EXPECT_EQ(EscapeControls(c.text), c.expected) << c.name;
    // Escaping twice changes nothing more: a text escaped once holds no
    // control and no invalid byte.
    EXPECT_EQ(EscapeControls(EscapeControls(c.text)), c.expected) << c.name;
  }
}

TEST(AppendQuoted, AppendsAfterWhatIsThere) {
  std::string out = "msg=";
  AppendQuoted(out, "a b");
  EXPECT_EQ(out, R"(msg="a b")");
}

// Plain text is passed over many bytes at a time; a byte that needs a look
// must be found wherever it lies in such a stretch, and the bytes around it
// kept.
TEST(AppendQuoted, FindsAByteThatNeedsALookAtAnyPlace) {
  const std::string plain(48, 'p');
  for (int value = 0; value < 256; ++value) {
    const char b = static_cast<char>(value);
    std::string alone;
    AppendQuoted(alone, std::string_view(&b, 1));
    const std::string_view escape = std::string_view(alone).substr(1, alone.size() - 2);
    for (std::size_t at = 0; at < plain.size(); ++at) {
      std::string text = plain;
      text[at] = b;
      std::string out;
      AppendQuoted(out, text);
      std::string expected = "\"";
      expected.append(plain, 0, at).append(escape).append(plain, at + 1).append("\"");
      ASSERT_EQ(out, expected) << "byte " << value << " at " << at;
    }
  }
}

// Quoting in parts, as the log writes a record too large for one piece:
// wherever the parts end, at an escape or inside a character of several
// bytes, together they are the form of one call for the whole text.
TEST(AppendQuotedFrom, PartsMakeTheWholeForm) {
  const std::string_view texts[] = {
      "hello world",
      "line one\r\nline two\t\"quoted\" C:\\dir\\\n",
      "o comando executado é \U0001F600 命令 \u200B\u0085 olá",
      "a\x82z\xE2\x82\xFF\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80 end",
      "\U000E0001\U0010FFFF\U000E0001\x01\x1B\x7F"sv,
      "nul\0inside\0\0"sv,
      "the quick brown fox jumps over the lazy dog\nthe quick brown fox jumps over the lazy dog\n",
  };
  for (const std::string_view text : texts) {
    for (const char quote : {'"', '\''}) {
      std::string whole;
      AppendQuoted(whole, text, quote);
      for (std::size_t until = 1; until <= 40; ++until) {
        std::string joined(1, quote);
        std::size_t pos = 0;
        while (pos < text.size()) {
          std::string part;
          const std::size_t next = AppendQuotedFrom(part, text, pos, quote, until);
          ASSERT_GT(next, pos) << text << ", parts of " << until;
          // One escape or character past the bound at most.
          ASSERT_LE(part.size(), until + 10) << text << ", parts of " << until;
          joined += part;
          pos = next;
        }
        joined.push_back(quote);
        ASSERT_EQ(joined, whole) << "parts of " << until;
      }
    }
  }
}

TEST(AppendQuotedFrom, StopsAtOnceWhenTheBoundIsReached) {
  std::string out = "0123456789";
  EXPECT_EQ(AppendQuotedFrom(out, "abc", 0, '"', 10), 0u);
  EXPECT_EQ(out, "0123456789");
  EXPECT_EQ(AppendQuotedFrom(out, "abc", 1, '"', 12), 3u);
  EXPECT_EQ(out, "0123456789bc");
}

}  // namespace
}  // namespace tvane::text
