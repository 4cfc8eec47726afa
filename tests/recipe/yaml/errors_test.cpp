// Every problem text, and the line the user is shown with it, for inputs
// small enough to read in the table.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "../../support/case_name.h"
#include "recipe/yaml/parse.h"

namespace tvane::recipe::yaml {
namespace {

// The fields can be plain pointers and views because the table fills them from string literals,
// which live as long as the program.
struct ErrorCase {
  const char* name;
  // A view can carry zero bytes, but only if its length is given: "up: [a]\0" is passed with
  // length 8, as a conversion from the bare literal would stop at the zero and drop the very byte
  // under test.
  std::string_view input;
  std::string_view error;
};

const ErrorCase kErrorCases[] = {
    // Decoding.
    {"Cp1252LetterBeforeTwoAsciiLetters", "up: [caf\xE9" "ab]\n", "yaml: invalid trailing UTF-8 octet"},
    {"ContinuationByteFirst", "up: [\x80]\n", "yaml: invalid leading UTF-8 octet"},
    {"ByteThatLeadsNothing", "up: [\xF8\x80\x80\x80\x80]\n", "yaml: invalid leading UTF-8 octet"},
    {"InputEndsInsideSequence", "up: [a]\n# \xE2\x82", "yaml: incomplete UTF-8 octet sequence"},
    {"OverlongSlash", "up: [\xC0\xAF]\n", "yaml: invalid length of a UTF-8 sequence"},
    {"OverlongThreeBytes", "up: [\xE0\x80\xAF]\n", "yaml: invalid length of a UTF-8 sequence"},
    {"EncodedSurrogate", "up: [\xED\xA0\x80]\n", "yaml: invalid Unicode character"},
    {"AboveUnicode", "up: [\xF4\x90\x80\x80]\n", "yaml: invalid Unicode character"},
    {"FormFeed", "up: [a\x0C]\n", "yaml: control characters are not allowed"},
    {"EscapeInComment", "up: [a] # \x1B[0m\n", "yaml: control characters are not allowed"},
    {"Delete", "up:\n  - a\x7F\n", "yaml: control characters are not allowed"},
    {"Nul", std::string_view("up: [a]\0", 8), "yaml: control characters are not allowed"},
    {"C1Control", "up: [\xC2\x80]\n", "yaml: control characters are not allowed"},
    {"NonCharacter", "up: [\xEF\xBF\xBE]\n", "yaml: control characters are not allowed"},
    {"UnmarkedUtf16", std::string_view("u\0p\0:\0", 6), "yaml: control characters are not allowed"},
    {"OddUtf16", std::string_view("\xFF\xFEu\0p", 5), "yaml: incomplete UTF-16 character"},
    {"LoneLowSurrogate", std::string_view("\xFF\xFE" "a\0\x00\xDC", 6), "yaml: unexpected low surrogate area"},
    {"HighSurrogateThenLetter", std::string_view("\xFE\xFF\xD8\x00\x00" "a", 6), "yaml: expected low surrogate area"},
    {"CutSurrogatePair", std::string_view("\xFF\xFE" "a\0\x00\xD8", 6), "yaml: incomplete UTF-16 surrogate pair"},

    // Tabs.
    {"TabIndentsItem", "up:\n\t- echo a\n", "yaml: line 2: found character that cannot start any token"},
    {"TabFirst", "\tup: [a]\n", "yaml: found character that cannot start any token"},
    {"TabAfterSequenceEntry", "up:\n  -\ta\n", "yaml: line 2: found character that cannot start any token"},
    {"TabAfterExplicitKey", "?\ta\n", "yaml: found character that cannot start any token"},
    {"TabInPlainContinuation", "x: 1\na: b\n\tc\n", "yaml: line 2: found a tab character that violates indentation"},
    {"TabInBlockScalarIndentation", "x: 1\na: |\n\tb\n",
     "yaml: line 2: found a tab character where an indentation space is expected"},

    // Characters that cannot start a token.
    {"PercentItem", "up:\n- %TEMP%\n", "yaml: line 2: found character that cannot start any token"},
    {"AtItem", "up:\n- @echo off\n", "yaml: line 2: found character that cannot start any token"},
    {"BacktickItem", "up:\n- `whoami`\n", "yaml: line 2: found character that cannot start any token"},
    {"LiteralInFlow", "up: [|a]\n", "yaml: found character that cannot start any token"},
    {"FoldedInFlow", "up:\n  [>a]\n", "yaml: line 2: found character that cannot start any token"},
    {"MarkdownFence", "# Title\n```yaml\nup: [a]\n```\n", "yaml: line 2: found character that cannot start any token"},

    // Indicators out of context.
    {"EntryAfterValue", "up: - a\n", "yaml: block sequence entries are not allowed in this context"},
    {"SecondValueOnLine", "up: echo a: b\n", "yaml: mapping values are not allowed in this context"},
    {"KeyAfterValue", "up: ? a\n", "yaml: mapping keys are not allowed in this context"},

    // Implicit keys.
    {"KeyWithoutColon", "a: b\nc\n", "yaml: line 2: could not find expected ':'"},
    {"KeyOverTwoLines", "a: 1\nb\n  c: 2\n", "yaml: line 2: could not find expected ':'"},

    // Directives.
    {"UnknownDirective", "%FOO bar\n---\na\n", "yaml: found unknown directive name"},
    {"UnknownDirectiveSecondLine", "%YAML 1.1\n%FOO\n---\n", "yaml: line 2: found unknown directive name"},
    {"NoDirectiveName", "%\n---\n", "yaml: could not find expected directive name"},
    {"DirectiveNameThenColon", "%YAML:1.1\n", "yaml: found unexpected non-alphabetical character"},
    {"VersionWithDash", "%YAML 1-1\n", "yaml: did not find expected digit or '.' character"},
    {"LongVersion", "%YAML 1.123\n", "yaml: found extremely long version number"},
    {"NoVersion", "%YAML .1\n", "yaml: did not find expected version number"},
    {"TagHandleGlued", "%TAG !e!x\n", "yaml: did not find expected whitespace"},
    {"DirectiveTrailingText", "%YAML 1.1 x\n---\n", "yaml: did not find expected comment or line break"},
    {"TagHandleWithoutBang", "%TAG e! tag:x,\n---\n", "yaml: did not find expected '!'"},
    {"TagHandleUnclosed", "%TAG !e tag:x,\n---\n", "yaml: did not find expected '!'"},
    {"TagPrefixMissing", "%TAG !e! \n---\n", "yaml: did not find expected tag URI"},
    {"TagPrefixThenBrace", "%TAG !e! tag:x{\n---\n", "yaml: did not find expected whitespace or line break"},
    {"Yaml12", "%YAML 1.2\n---\na\n", "yaml: found incompatible YAML document"},
    {"Yaml20", "%YAML 2.0\n---\na\n", "yaml: found incompatible YAML document"},
    {"DuplicateYaml", "%YAML 1.1\n%YAML 1.1\n---\n", "yaml: line 1: found duplicate %YAML directive"},
    {"DuplicateTag", "%TAG !e! tag:a,\n%TAG !e! tag:b,\n---\nx\n", "yaml: line 1: found duplicate %TAG directive"},
    {"DirectiveWithoutDocumentStart", "%YAML 1.1\na\n", "yaml: line 1: did not find expected <document start>"},

    // Anchors and aliases.
    {"AliasOfGlob", "up:\n- *.txt\n", "yaml: line 2: did not find expected alphabetic or numeric character"},
    {"DoubleAmpersand", "up:\n- &&\n", "yaml: line 2: did not find expected alphabetic or numeric character"},
    {"AnchorThenDot", "a: &x.y b\n", "yaml: did not find expected alphabetic or numeric character"},
    {"UnknownAnchor", "up: *nosuch\n", "yaml: unknown anchor 'nosuch' referenced"},
    {"AliasBeforeAnchor", "a: *x\nb: &x c\n", "yaml: unknown anchor 'x' referenced"},

    // Tags.
    {"VerbatimUnclosed", "a: !<tag:x\n", "yaml: did not find the expected '>'"},
    {"SecondaryHandleWithoutSuffix", "a: !! b\n", "yaml: did not find expected tag URI"},
    {"EscapeNotHex", "a: !e%zz b\n", "yaml: did not find URI escaped octet"},
    {"EscapeBadLead", "a: !e%80 b\n", "yaml: found an incorrect leading UTF-8 octet"},
    {"EscapeBadTrail", "a: !e%C3%28 b\n", "yaml: found an incorrect trailing UTF-8 octet"},
    {"TagThenQuote", "a: !!str\"b\"\n", "yaml: did not find expected whitespace or line break"},
    {"TagHashNotUriChar", "a: !x#y b\n", "yaml: did not find expected whitespace or line break"},
    {"UndefinedHandle", "a: !e!x b\n", "yaml: found undefined tag handle"},
    {"UndefinedHandleSecondLine", "a: 1\nb: !e!x c\n", "yaml: line 1: found undefined tag handle"},

    // Block scalars.
    {"ZeroIndentation", "a: |0\n  b\n", "yaml: found an indentation indicator equal to 0"},
    {"ZeroIndentationAfterChomping", "a: >-0\n  b\n", "yaml: found an indentation indicator equal to 0"},
    {"TextAfterIndicator", "x: 1\na: |x\n  b\n", "yaml: line 2: did not find expected comment or line break"},

    // Quoted scalars.
    {"UnclosedAtEnd", "a: \"abc", "yaml: found unexpected end of stream"},
    {"UnclosedOverLines", "a: 'abc\n\nd\n", "yaml: line 4: found unexpected end of stream"},
    {"DocumentStartInside", "a: 'x\n---\n'\n", "yaml: line 2: found unexpected document indicator"},
    {"DocumentEndInside", "x: 1\na: \"x\n... \"\n", "yaml: line 2: found unexpected document indicator"},
    {"UsersPath", "up:\n- \"dir C:\\Users\"\n", "yaml: line 2: did not find expected hexdecimal number"},
    {"ShortHex", "a: \"\\x4\"\n", "yaml: did not find expected hexdecimal number"},
    {"DevPath", "up:\n- \"C:\\dev\"\n", "yaml: line 2: found unknown escape character"},
    {"EscapedSlash", "a: \"\\/\"\n", "yaml: found unknown escape character"},
    {"SurrogateEscape", "a: \"\\uD800\"\n", "yaml: found invalid Unicode character escape code"},
    {"EscapeAboveUnicode", "a: \"\\U00110000\"\n", "yaml: found invalid Unicode character escape code"},

    // Structure.
    {"ItemLessIndented", "up:\n  - echo a\n  - echo b\n - echo c\n", "yaml: line 3: did not find expected key"},
    {"KeyInSequence", "- a\nb: c\n", "yaml: line 1: did not find expected '-' indicator"},
    {"UnclosedFlowSequence", "up: [a, b", "yaml: line 1: did not find expected ',' or ']'"},
    {"UnclosedFlowSequenceWithBreak", "x: 1\nup: [a, b\n", "yaml: line 1: did not find expected ',' or ']'"},
    {"UnclosedFlowMapping", "up: {a: b", "yaml: line 1: did not find expected ',' or '}'"},
    {"FlowEntryFirst", "up: [,]\n", "yaml: did not find expected node content"},
    {"ClosingBracketAsValue", "a:\n  - ]\n", "yaml: line 1: did not find expected node content"},
    {"BlockEntryInFlow", "[- a]\n", "yaml: did not find expected node content"},

    // Documents: the tokens just after the first document are still read.
    {"TabAfterDocumentStart", "up: [a]\n---\n\tx\n", "yaml: line 3: found character that cannot start any token"},
    {"TabAfterDocumentEnd", "up: [a]\n...\n\tx\n", "yaml: line 3: found character that cannot start any token"},
};

class ErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// The parser reports a failure twice, as a finished text and as a structured problem, and both
// must lead to the same message.
TEST_P(ErrorTest, GivesExactText) {
  const ErrorCase& c = GetParam();
  ParseResult result = ParseFirstDocument(c.input);
  // This has to stop the test, since the next line reads the error.
  ASSERT_TRUE(result.error.has_value()) << "input parsed";
  EXPECT_EQ(result.error->Text(), c.error);
  ASSERT_TRUE(result.problem.has_value());
  // Building the text again from the problem shows that the kind, message and marks kept in it are
  // enough to reproduce what the user sees.
  EXPECT_EQ(ErrorText(*result.problem), c.error);
  // Nodes parsed before the fault must not be handed out as a partial document.
  EXPECT_EQ(result.document, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, ErrorTest, ::testing::ValuesIn(kErrorCases),
                         tvane::testing::CaseName());

// At column 0 of an open block mapping the text can only be the next key. Once it is too long to
// be one, the missing ':' is itself the problem, and the message names the line where the key
// began.
TEST(ImplicitKeyLength, KeyOverLimitAtMappingIndentationIsRequired) {
  // The first line opens the mapping at column 0. Without it the long text would not be bound to
  // be a key.
  std::string input = "a: 1\n" + std::string(1100, 'b') + ": x\n";
  EXPECT_EQ(ParseFirstDocument(input).error->Text(), "yaml: line 2: could not find expected ':'");
}

// After "- " the text may just as well be a plain scalar, so an overlong one quietly stops being a
// possible key. The fault then shows up at the ':' that follows, which finds no key to belong to.
TEST(ImplicitKeyLength, KeyOverLimitElsewhereIsNoKey) {
  std::string input = "- " + std::string(1100, 'k') + ": v\n";
  EXPECT_EQ(ParseFirstDocument(input).error->Text(), "yaml: mapping values are not allowed in this context");
}

TEST(ImplicitKeyLength, KeyAtLimitIsAccepted) {
  // The key starts at offset 2, after "- ", so its ':' is at offset 1024. The 1,100 characters of
  // the tests above are too many.
  std::string input = "- " + std::string(1022, 'k') + ": v\n";
  EXPECT_FALSE(ParseFirstDocument(input).error.has_value());
}

// Every declaration is checked against all the earlier ones and every tag
// looks its handle up: tens of thousands of them still parse at once, and a
// repeat of the first is still caught at the end.
TEST(TagDirectives, ManyAreFoundByHandle) {
  std::string directives;
  // The handles run from !t0! to !t49999!, each with a prefix of its own, so a lookup that stops
  // at the wrong entry gives a visibly wrong tag.
  for (int i = 0; i < 50'000; ++i) directives += "%TAG !t" + std::to_string(i) + "! tag:t" + std::to_string(i) + ":\n";
  ParseResult used = ParseFirstDocument(directives + "---\n!t49999!x a\n");
  // The last handle declared is the one used, so a search in order of declaration would have to
  // pass the other 49,999 first.
  ASSERT_FALSE(used.error.has_value()) << used.error->Text();
  // The full tag is the declared prefix "tag:t49999:" followed by the suffix "x".
  EXPECT_EQ(used.document->root->Tag().ToString(), "tag:t49999:x");
  // The prefix differs from that of the first !t0!, so it is the handle alone that makes a
  // declaration a duplicate.
  ParseResult repeated = ParseFirstDocument(directives + "%TAG !t0! tag:other:\n---\na\n");
  ASSERT_TRUE(repeated.error.has_value());
  EXPECT_EQ(repeated.error->Text(), "yaml: line 50000: found duplicate %TAG directive");
}

// The line rule on its own: context line when past the first line, tokenizer
// problems 1-based, structure problems 0-based, nothing for line 0.
TEST(ErrorTextRule, ChoosesAndNumbersLine) {
  // The second value of a mark is its line, counted from 0, so {10, 2, 1} lies on the third line.
  // The names give the line as a reader would count it.
  Mark first{0, 0, 0};
  Mark third{10, 2, 1};
  Mark fifth{20, 4, 0};
  // A reader problem gets no line number at all, as with the decoding errors in the table.
  EXPECT_EQ(ErrorText({ProblemKind::Reader, "r", {}, {}}), "yaml: r");
  EXPECT_EQ(ErrorText({ProblemKind::Tokenizer, "t", third, fifth}), "yaml: line 5: t");
  EXPECT_EQ(ErrorText({ProblemKind::Tokenizer, "t", third, first}), "yaml: line 3: t");
  EXPECT_EQ(ErrorText({ProblemKind::Tokenizer, "t", first, {}}), "yaml: t");
  EXPECT_EQ(ErrorText({ProblemKind::Structure, "s", third, {}}), "yaml: line 2: s");
  EXPECT_EQ(ErrorText({ProblemKind::Structure, "s", Mark{3, 1, 0}, first}), "yaml: line 1: s");
  EXPECT_EQ(ErrorText({ProblemKind::Structure, "s", first, first}), "yaml: s");
}

}  // namespace
}  // namespace tvane::recipe::yaml
