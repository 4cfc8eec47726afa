/*
 * Checks how SplitWindowsCommandLine cuts one command line into words. The first word, the program
 * name, follows simpler rules than the rest: backslashes in it are plain text, and a quote matters
 * only as its first character, where the name runs to the next quote. Later words are split at
 * blanks and tabs outside quotes, with backslashes and doubled quotes giving literal quotes. The
 * line always yields a first word in these rows, an empty one if need be.
 */
#include "text/windows_command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tvane::text {
namespace {

struct SplitCase {
  const char* name;
  std::string_view line;
  std::vector<std::string> words;  // the program name first
};

using Words = std::vector<std::string>;

// Raw strings keep the backslashes as Windows sees them.
TEST(SplitWindowsCommandLine, TrickyLines) {
  // Backslashes count only when a quote follows them. An even number halves and the quote opens or
  // closes a run; an odd number halves, rounding down, and the quote is literal: two before a
  // quote give one backslash and a run, three give one backslash and a quote. Inside a run, two
  // quotes in a row give one literal quote without closing it. So of six quotes the first opens,
  // the next two pairs give two literal quotes, and the last closes.
  const SplitCase cases[] = {
      // The program name.
      {"empty line", "", Words{""}},
      {"program alone", "tvane", Words{"tvane"}},
      {"program and arguments", "tvane up r.yaml", Words{"tvane", "up", "r.yaml"}},
      {"quoted program with blank", R"("C:\Program Files\tvane.exe" up)",
       Words{R"(C:\Program Files\tvane.exe)", "up"}},
      {"program name knows no escapes", R"("C:\dir\\" up)", Words{R"(C:\dir\\)", "up"}},
      {"quote inside an unquoted program name", R"(C:\a"b c)", Words{R"(C:\a"b)", "c"}},
      {"backslash before quote in unquoted program name", R"(a\"b c)", Words{R"(a\"b)", "c"}},
      {"quoted program runs to the next quote only", R"("a"b c)", Words{"a", "b", "c"}},
      {"quoted program never closed", R"("C:\a b)", Words{R"(C:\a b)"}},
      {"empty quoted program", R"("" up)", Words{"", "up"}},
      {"leading blank gives an empty program name", " up r.yaml", Words{"", "up", "r.yaml"}},
      {"leading tab gives an empty program name", "\tup", Words{"", "up"}},
      {"blanks alone", "   ", Words{""}},
      // Blanks between and after arguments.
      {"tabs separate", "p\ta\t\tb", Words{"p", "a", "b"}},
      {"runs of blanks", "p  a \t b", Words{"p", "a", "b"}},
      {"trailing blanks add nothing", "p a  \t", Words{"p", "a"}},
      {"other controls are no blanks", "p a\nb\vc\rd", Words{"p", "a\nb\vc\rd"}},
      {"quoted blanks stay", "p \"a b\" \"\t\"", Words{"p", "a b", "\t"}},
      {"empty quoted argument", R"(p "" b)", Words{"p", "", "b"}},
      {"quotes joined to text", R"(p a"b c"d)", Words{"p", "ab cd"}},
      {"quote open at the end", R"(p "a b)", Words{"p", "a b"}},
      {"lone quote at the end", R"(p ")", Words{"p", ""}},
      // Backslashes.
      {"backslashes without quote are literal", R"(p C:\dir\ a\\b)", Words{"p", R"(C:\dir\)", R"(a\\b)"}},
      {"trailing backslash", R"(p a\)", Words{"p", R"(a\)"}},
      {"trailing backslashes", R"(p a\\\)", Words{"p", R"(a\\\)"}},
      {"one backslash escapes a quote", R"(p a\"b)", Words{"p", R"(a"b)"}},
      {"two backslashes then a quote opens a run", R"(p a\\"b c")", Words{"p", R"(a\b c)"}},
      {"three backslashes then a literal quote", R"(p a\\\"b)", Words{"p", R"(a\"b)"}},
      {"four backslashes then a quote", R"(p a\\\\"b c")", Words{"p", R"(a\\b c)"}},
      {"quoted path ending in a backslash", R"(p "C:\dir\\" next)", Words{"p", R"(C:\dir\)", "next"}},
      {"quoted path with a lone trailing backslash", R"(p "C:\dir\" next)", Words{"p", R"(C:\dir" next)"}},
      {"escaped quote inside a quoted run", R"(p "a \"b\" c")", Words{"p", R"(a "b" c)"}},
      {"backslashes at the end of a quoted run", R"(p "a\\)", Words{"p", R"(a\\)"}},
      // "" inside a quoted run: one literal quote, the run goes on.
      {"doubled quote inside a run", R"(p "a""b")", Words{"p", R"(a"b)"}},
      {"doubled quote keeps the run open", R"(p a"b"" c d)", Words{"p", R"(ab" c d)"}},
      {"three quotes", R"(p """)", Words{"p", R"(")"}},
      {"four quotes", R"(p """")", Words{"p", R"(")"}},
      {"five quotes", R"(p """"")", Words{"p", R"("")"}},
      {"six quotes", R"(p """""")", Words{"p", R"("")"}},
      {"three quotes then a blank", R"(p """ a)", Words{"p", R"(" a)"}},
      {"quotes outside a run toggle", R"(p a""b)", Words{"p", "ab"}},
      {"even backslashes before a doubled quote", R"(p "a\\""b")", Words{"p", R"(a\"b)"}},
      // Text beyond ASCII passes through.
      {"utf-8 letters", "p caf\xc3\xa9 \"\xe4\xb8\xad \xe6\x96\x87\"", Words{"p", "caf\xc3\xa9", "\xe4\xb8\xad \xe6\x96\x87"}},
  };
  for (const auto& c : cases) {
    // Comparing whole vectors checks the number of words as well, so an empty argument that gets
    // lost, as in p "" b, or an extra one made from trailing blanks fails the row.
    EXPECT_EQ(SplitWindowsCommandLine(c.line), c.words) << c.name;
  }
}

}  // namespace
}  // namespace tvane::text
