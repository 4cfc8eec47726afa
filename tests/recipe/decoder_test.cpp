// Recipe texts through the parser and the decoder: the record, or the exact
// error text the user would see.
#include "recipe/decoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "../support/case_name.h"
#include "recipe/yaml/parse.h"

namespace tvane::recipe {
namespace {

// One recipe text and what must come of it. On success up, down and stopOnFailure are compared;
// with an error set, ExpectDecodes ignores them and demands an empty record, so failing rows leave
// both lists empty.
struct DecodeCase {
  std::string name;
  std::string yaml;
  std::vector<std::string> up;
  std::vector<std::string> down;
  std::string error;  // empty: success expected
  bool stopOnFailure = false;
};

// Decodes the text by two routes, through DecodeRecipe and through a full parse followed by
// DecodeDocument, requires both to agree, and compares the first result with the expectation.
// Agreement is checked for failures too, down to the error text, so a table row also tests that
// pruning neither hides an error nor adds one.
void ExpectDecodes(const std::string& yaml, const std::vector<std::string>& up,
                   const std::vector<std::string>& down, const std::string& error,
                   bool stopOnFailure = false) {
  ReadResult result = DecodeRecipe(yaml);
  // Pruning the values decoding never reads must change nothing.
  yaml::ParseResult whole = yaml::ParseFirstDocument(yaml);
  // A parse error becomes the result as it is, beside an empty record, and DecodeDocument is not
  // called. The pointer is borrowed from whole, which therefore has to stay alive through the
  // decoding.
  ReadResult unpruned = whole.error ? ReadResult{{}, whole.error} : DecodeDocument(whole.document.get());
  EXPECT_EQ(result.data, unpruned.data);
  EXPECT_EQ(result.error.has_value(), unpruned.error.has_value());
  // The checks above don't end the function when they fail, so both errors have to be tested
  // before either is dereferenced.
  if (result.error && unpruned.error) {
    EXPECT_EQ(result.error->Text(), unpruned.error->Text());
  }
  if (error.empty()) {
    // The streamed text is evaluated only when the expectation fails, which is exactly when there
    // is an error to dereference.
    EXPECT_FALSE(result.error.has_value()) << result.error->Text();
    EXPECT_EQ(result.data.Up, up);
    EXPECT_EQ(result.data.Down, down);
    EXPECT_EQ(result.data.StopOnFailure, stopOnFailure);
  } else {
    // Ends this function but not the test that called it: a caller with a loop or further checks
    // carries on.
    ASSERT_TRUE(result.error.has_value());
    EXPECT_EQ(result.error->Text(), error);
    // A failure yields no partial record. With "up: [a]" on one line and "down: x" on the next,
    // the first list is sound, yet Up must come back empty.
    EXPECT_EQ(result.data, YamlData{});
  }
}

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so a failure
// shows the row's name; without it the raw bytes of the struct would be dumped.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class DecodeRecipeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeRecipeTest, GivesRecordOrError) {
  const DecodeCase& c = GetParam();
  ExpectDecodes(c.yaml, c.up, c.down, c.error, c.stopOnFailure);
}

// Heads the messages that are built from a list of entries. It already ends in the indentation of
// the first entry, so rows expecting several spell out a newline and two spaces before each later
// one. The tables below read this string while they are initialized, in order of definition, so it
// has to stay above them.
const std::string kEntries = "yaml: unmarshal errors:\n  ";

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Appending to the prefix, rather than a literal plus a temporary string,
// keeps GCC 12 at -O3 from a false -Wrestrict report in its string code.
std::string Numbered(std::string_view prefix, int number) {
  return std::string(prefix).append(std::to_string(number));
}

// clang-format off
const DecodeCase kDocumentCases[] = {
    {"EmptyFile", "", {}, {}, ""},
    {"CommentsOnly", "# a\n\n# b\n", {}, {}, ""},
    {"EmptyDocument", "---\n", {}, {}, ""},
    {"OnlyFirstDocument", "up: [a]\n---\ndown: [b]\n", {"a"}, {}, ""},
    {"NullRoot", "~\n", {}, {}, ""},
    {"NullWordRoot", "NULL\n", {}, {}, ""},
    {"TaggedNullRoot", "!!null ''\n", {}, {}, ""},
    {"ScalarRoot", "echo hi\n", {}, {}, kEntries + "line 1: cannot unmarshal !!str `echo hi` into main.YamlData"},
    {"IntRoot", "\n5\n", {}, {}, kEntries + "line 2: cannot unmarshal !!int `5` into main.YamlData"},
    {"QuotedEmptyRoot", "''\n", {}, {}, kEntries + "line 1: cannot unmarshal !!str `` into main.YamlData"},
    {"SequenceRoot", "- a\n- b\n", {}, {}, kEntries + "line 1: cannot unmarshal !!seq into main.YamlData"},
    {"TaggedRootMustResolve", "!!int abc\n", {}, {}, "yaml: cannot decode !!str `abc` as a !!int"},
    {"BothLists", "up:\n  - echo a\n  - echo b\ndown:\n  - echo c\n", {"echo a", "echo b"}, {"echo c"}, ""},
    {"FlowRoot", "{up: [a], down: [b]}", {"a"}, {"b"}, ""},
};

// A root key becomes text by the rules of a list item, which is why "!!int abc" fails and
// "!!binary dXA=", base64 for "up", fills Up. Values under unknown keys are not decoded: a
// repeated key or a wrong tag inside them passes. A key reached through an alias is not matched
// with the same key written out, so a second "up" spelled *k is caught later, when the field would
// be set again, even if its first value was null.
const DecodeCase kKeyCases[] = {
    {"KeysAreCaseSensitive", "Up: [a]\nUP: [b]\n", {}, {}, ""},
    {"QuotedKey", "\"up\": [a]\n'down': [b]\n", {"a"}, {"b"}, ""},
    {"ProseLineIsAnIgnoredKey", "Run it:\nup:\n  - a\n", {"a"}, {}, ""},
    {"OtherKeysNotDecoded", "other: {a: 1, a: 2}\nmore: !!int abc\nup: [x]\n", {"x"}, {}, ""},
    {"NullKeySkipped", "~: [a]\nup: [b]\n", {"b"}, {}, ""},
    {"BinaryKey", "!!binary dXA=: [a]\n", {"a"}, {}, ""},
    {"KeyDecodedAsItem", "!!int abc: [a]\n", {}, {}, "yaml: cannot decode !!str `abc` as a !!int"},
    {"SequenceKey", "? [a]\n: [b]\nup: [c]\n", {}, {}, kEntries + "line 1: cannot unmarshal !!seq into string"},
    {"MappingKey", "up: [c]\n? {a: 1}\n: x\n", {}, {}, kEntries + "line 2: cannot unmarshal !!map into string"},
    {"MappingKeyChecksItsOwnKeys", "? {a: 1, a: 2}\n: x\n", {}, {},
     kEntries + "line 1: mapping key \"a\" already defined at line 1"},
    {"AliasKeyNamesTarget", "k: &k {a: 1}\n*k : x\n", {}, {}, kEntries + "line 1: cannot unmarshal !!map into string"},
    {"FieldSetThroughAlias", "k: &k up\nup: [a]\n*k : [b]\n", {}, {},
     kEntries + "line 3: field up already set in type main.YamlData"},
    {"FieldSetEvenWhenNull", "k: &k down\ndown:\n*k : [b]\n", {}, {},
     kEntries + "line 3: field down already set in type main.YamlData"},
};

const DecodeCase kDuplicateCases[] = {
    {"Twice", "up: [a]\ndown: [b]\nup: [c]\n", {}, {}, kEntries + "line 3: mapping key \"up\" already defined at line 1"},
    {"ThreeTimes", "up: [a]\nup: [b]\nup: [c]\n", {}, {},
     kEntries + "line 2: mapping key \"up\" already defined at line 1\n"
                "  line 3: mapping key \"up\" already defined at line 1\n"
                "  line 3: mapping key \"up\" already defined at line 2"},
    {"ByEarlierKeyThenLater", "a: 1\nb: 1\nb: 1\na: 1\n", {}, {},
     kEntries + "line 4: mapping key \"a\" already defined at line 1\n"
                "  line 3: mapping key \"b\" already defined at line 2"},
    {"QuotingIgnored", "up: [a]\n'up': [b]\n", {}, {}, kEntries + "line 2: mapping key \"up\" already defined at line 1"},
    {"TagsIgnored", "!!str 5: x\n5: y\n", {}, {}, kEntries + "line 2: mapping key \"5\" already defined at line 1"},
    {"KeyQuotedWithEscapes", "\"a\\tb\\\"\": 1\n\"a\\tb\\\"\": 2\n", {}, {},
     kEntries + "line 2: mapping key \"a\\tb\\\"\" already defined at line 1"},
    {"IgnoredKeysToo", "x: 1\nup: [a]\nx: 3\n", {}, {}, kEntries + "line 3: mapping key \"x\" already defined at line 1"},
    {"InValueOnly", "up: {a: 1, a: 2}\n", {}, {}, kEntries + "line 1: mapping key \"a\" already defined at line 1"},
    {"InItemOnly", "up:\n  - {a: 1,\n     a: 2}\n", {}, {}, kEntries + "line 3: mapping key \"a\" already defined at line 2"},
    {"AliasKeysByName", "x: &a 1\n*a : 1\n*a : 2\n", {}, {}, kEntries + "line 3: mapping key \"a\" already defined at line 2"},
    {"ScalarAndAliasDiffer", "x: &x up\nx2: 1\n*x : [a]\n", {"a"}, {}, ""},
    {"CollectionKeysCompareEmpty", "? [a]\n: 1\n? [b]\n: 2\n", {}, {},
     kEntries + "line 3: mapping key \"\" already defined at line 1"},
};

// A null leaves the list empty; another value that is no list gives an entry with its own line,
// its tag and, for a scalar, an excerpt. Up to ten bytes are quoted whole; a longer text is cut to
// its first seven bytes and "...", so the 16 bytes of "echo hello world" become "echo he...". The
// cut counts bytes: six two-byte letters are cut in the middle of the fourth.
const DecodeCase kValueCases[] = {
    {"NoValue", "up:\n", {}, {}, ""},
    {"TildeValue", "up: ~\n", {}, {}, ""},
    {"EmptyList", "up: []\n", {}, {}, ""},
    {"TaggedNullValue", "up: !!null\n", {}, {}, ""},
    {"Text", "up: echo hi\n", {}, {}, kEntries + "line 1: cannot unmarshal !!str `echo hi` into []string"},
    {"MergeSignAsValue", "up: <<\n", {}, {}, kEntries + "line 1: cannot unmarshal !!str `<<` into []string"},
    {"Int", "up: 5\n", {}, {}, kEntries + "line 1: cannot unmarshal !!int `5` into []string"},
    {"Bool", "up: true\n", {}, {}, kEntries + "line 1: cannot unmarshal !!bool `true` into []string"},
    {"Float", "up: 1.5\n", {}, {}, kEntries + "line 1: cannot unmarshal !!float `1.5` into []string"},
    {"Timestamp", "up: 2001-12-14\n", {}, {}, kEntries + "line 1: cannot unmarshal !!timestamp `2001-12-14` into []string"},
    {"QuotedEmpty", "up: ''\n", {}, {}, kEntries + "line 1: cannot unmarshal !!str `` into []string"},
    {"QuotedNull", "up: 'null'\n", {}, {}, kEntries + "line 1: cannot unmarshal !!str `null` into []string"},
    {"LocalTag", "up: !cmd x\n", {}, {}, kEntries + "line 1: cannot unmarshal !cmd `x` into []string"},
    {"StrTagOnNull", "up: !!str ~\n", {}, {}, kEntries + "line 1: cannot unmarshal !!str `~` into []string"},
    {"TenBytesWhole", "up: abcdefghij\n", {}, {}, kEntries + "line 1: cannot unmarshal !!str `abcdefghij` into []string"},
    {"ElevenBytesCut", "up: echo hello world\n", {}, {}, kEntries + "line 1: cannot unmarshal !!str `echo he...` into []string"},
    {"CutCountsBytes", "up: \xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\n", {}, {},
     kEntries + "line 1: cannot unmarshal !!str `\xc3\xa9\xc3\xa9\xc3\xa9\xc3...` into []string"},
    {"QuotedExcerptDecoded", "up: \"a\\tb\"\n", {}, {}, kEntries + "line 1: cannot unmarshal !!str `a\tb` into []string"},
    {"Mapping", "up: {a: 1}\n", {}, {}, kEntries + "line 1: cannot unmarshal !!map into []string"},
    {"BlockMappingLine", "up:\n  a: 1\n", {}, {}, kEntries + "line 2: cannot unmarshal !!map into []string"},
    {"DownFailsTheWholeRead", "up: [a]\ndown: x\n", {}, {}, kEntries + "line 2: cannot unmarshal !!str `x` into []string"},
    {"EntriesInOrder", "up:\n  - [a]\n  - {b: c}\ndown: x\n", {}, {},
     kEntries + "line 2: cannot unmarshal !!seq into string\n"
                "  line 3: cannot unmarshal !!map into string\n"
                "  line 4: cannot unmarshal !!str `x` into []string"},
};

// Plain items keep their source text whatever type it resolves to: 0x10 stays 0x10. Null items
// disappear, but a quoted '' or 'null' is a string and stays. An unquoted "echo a: b" is a mapping
// to YAML and is refused; "echo a:b", with no blank after the colon, is text.
const DecodeCase kItemCases[] = {
    {"NullsLeftOut", "up:\n  -\n  - ~\n  - null\n  - Null\n  - # note\n  - a\n", {"a"}, {}, ""},
    {"QuotedNeverLeftOut", "up:\n  - ''\n  - \"\"\n  - 'null'\n", {"", "", "null"}, {}, ""},
    {"PlainAsWritten", "up: [true, 0x10, 3.0, 1_000, 2001-12-14, .inf]\n",
     {"true", "0x10", "3.0", "1_000", "2001-12-14", ".inf"}, {}, ""},
    {"ColonMakesAMapping", "up:\n  - echo a: b\n", {}, {}, kEntries + "line 2: cannot unmarshal !!map into string"},
    {"QuotedColon", "up:\n  - \"echo a: b\"\n  - echo a:b\n", {"echo a: b", "echo a:b"}, {}, ""},
    {"Comments", "up:\n  - echo hi # done\n  - echo hi#done\n", {"echo hi", "echo hi#done"}, {}, ""},
    {"Literal", "up:\n  - |\n    echo a\n    echo b\n", {"echo a\necho b\n"}, {}, ""},
    {"LiteralStrip", "up:\n  - |-\n    echo a\n    echo b\n", {"echo a\necho b"}, {}, ""},
    {"LiteralCrLf", "up:\r\n  - |\r\n    echo a\r\n    echo b\r\n", {"echo a\necho b\n"}, {}, ""},
    {"Folded", "up:\n  - >\n    echo a\n    echo b\n", {"echo a echo b\n"}, {}, ""},
    {"PlainFolded", "up:\n  - echo a\n    b\n", {"echo a b"}, {}, ""},
    {"Escapes", "up: [\"a\\nb\", 'it''s']\n", {"a\nb", "it's"}, {}, ""},
    {"Sequence", "up:\n  - [a]\n", {}, {}, kEntries + "line 2: cannot unmarshal !!seq into string"},
};

// A scalar tag such as !!int is checked against the value, and then the text is kept as written,
// so "!!int 0x1F" gives 0x1F; !!binary instead decodes it, aGk= to hi. A value that doesn't fit
// its tag ends the read with a single message: no entry header, the whole value instead of an
// excerpt, and entries gathered before it dropped, as in FatalReplacesEntries. !!float takes the
// lowest signed 64-bit integer but not the highest unsigned one.
const DecodeCase kTagCases[] = {
    {"IntMustResolve", "up:\n  - !!int abc\n", {}, {}, "yaml: cannot decode !!str `abc` as a !!int"},
    {"IntAsWritten", "up: [!!int 0x1F, !!int '12', !!int 1_0]\n", {"0x1F", "12", "1_0"}, {}, ""},
    {"Binary", "up:\n  - !!binary aGk=\n", {"hi"}, {}, ""},
    {"BinaryBlock", "up:\n  - !!binary |\n    aGVs\n    bG8=\n", {"hello"}, {}, ""},
    {"BinaryInvalid", "up:\n  - !!binary aGk\n", {}, {}, "yaml: !!binary value contains invalid base64 data"},
    {"Str", "up:\n  - !!str ~\n  - !!str\n  - !!str 5\n", {"~", "", "5"}, {}, ""},
    {"NullLeftOut", "up: [!!null ~, !!null '', a]\n", {"a"}, {}, ""},
    {"NullMustResolve", "up: [!!null x]\n", {}, {}, "yaml: cannot decode !!str `x` as a !!null"},
    {"Bool", "up: [!!bool True]\n", {"True"}, {}, ""},
    {"BoolMustResolve", "up: [!!bool yes]\n", {}, {}, "yaml: cannot decode !!str `yes` as a !!bool"},
    {"FloatTakesSignedInt", "up: [!!float 12, !!float -9223372036854775808, !!float .5]\n",
     {"12", "-9223372036854775808", ".5"}, {}, ""},
    {"FloatRefusesUnsignedOnly", "up: [!!float 18446744073709551615]\n", {}, {},
     "yaml: cannot decode !!int `18446744073709551615` as a !!float"},
    {"TimestampOnlyUnderItsTag", "up: [!!timestamp 2001-12-14]\n", {"2001-12-14"}, {}, ""},
    {"TimestampRowSkipped", "up: [!!int 2001-12-14]\n", {}, {}, "yaml: cannot decode !!str `2001-12-14` as a !!int"},
    {"TimestampMustResolve", "up: [!!timestamp 12]\n", {}, {}, "yaml: cannot decode !!int `12` as a !!timestamp"},
    {"WholeValueInFailure", "up: [!!int echo hello world]\n", {}, {},
     "yaml: cannot decode !!str `echo hello world` as a !!int"},
    {"OtherTagsAsWritten", "up: [!cmd echo, !!seq x, !!map y, !<tag:example.com,2000:z> z]\n",
     {"echo", "x", "y", "z"}, {}, ""},
    {"TaggedCollectionsStayCollections", "up:\n  - !!str {a: b}\n", {}, {},
     kEntries + "line 2: cannot unmarshal !!map into string"},
    {"FatalReplacesEntries", "up:\n  - [a]\n  - !!int x\n", {}, {}, "yaml: cannot decode !!str `x` as a !!int"},
    {"ValuesFollowTagRules", "up: !!binary '@'\n", {}, {}, "yaml: !!binary value contains invalid base64 data"},
    // A declared handle whose prefix and suffix together spell a standard
    // tag is that tag, wherever the standard prefix ends.
    {"DeclaredPrefixEndsInsideStandard", "%TAG !y! tag:yaml.org,\n---\nup: [!y!2002:int abc]\n", {}, {},
     "yaml: cannot decode !!str `abc` as a !!int"},
    {"DeclaredPrefixRunsPastStandard", "%TAG !y! tag:yaml.org,2002:bin\n---\nup: [!y!ary aGk=]\n", {"hi"}, {}, ""},
    {"PrimaryHandleAsStandard", "%TAG ! tag:yaml.org,2002:\n---\nup: [!binary aGk=]\n", {"hi"}, {}, ""},
    {"DeclaredTagQuotedWhole", "%TAG !h! tag:example.com,2000:app/\n---\nup: !h!cmd echo\n", {}, {},
     kEntries + "line 3: cannot unmarshal tag:example.com,2000:app/cmd `echo` into []string"},
};

const DecodeCase kAliasCases[] = {
    {"ListThroughAlias", "base: &b [echo a]\nup: *b\n", {"echo a"}, {}, ""},
    {"UnknownAnchor", "up: *nosuch\n", {}, {}, "yaml: unknown anchor 'nosuch' referenced"},
    {"DecodedAnew", "x: &x echo\nup: [*x, *x]\ndown: *x\n", {}, {},
     kEntries + "line 1: cannot unmarshal !!str `echo` into []string"},
    {"ItemsRepeat", "x: &x echo\nup: [*x, *x]\n", {"echo", "echo"}, {}, ""},
    {"EntriesRepeatWithTargetLine", "s: &s [a]\nup: [*s, *s]\n", {}, {},
     kEntries + "line 1: cannot unmarshal !!seq into string\n  line 1: cannot unmarshal !!seq into string"},
    {"RedefinedAnchor", "a: &x one\nb: &x two\nup: [*x]\n", {"two"}, {}, ""},
    {"NullThroughAlias", "n: &n ~\nup: [*n, a]\ndown: *n\n", {"a"}, {}, ""},
    {"SequenceHoldingItself", "up: &a [x, *a]\n", {}, {}, kEntries + "line 1: cannot unmarshal !!seq into string"},
    {"MergeOfItself", "&m\nup: [a]\n<<: *m\n", {}, {}, "yaml: anchor 'm' value contains itself"},
    {"MergedMappingHoldingItself", "base: &m {x: 1, <<: *m}\n<<: *m\n", {}, {}, "yaml: anchor 'm' value contains itself"},
};

// Values of other root keys are parsed and checked but not built; what
// aliases can reach inside them still is.
const DecodeCase kPruningCases[] = {
    {"AnchorInsideIgnoredValue", "x:\n  y: {z: &a [p, q]}\nup: *a\n", {"p", "q"}, {}, ""},
    {"AnchoredIgnoredValue", "x: &m {up: [a], n: [b]}\n<<: *m\n", {"a"}, {}, ""},
    {"AnchorRedefinedInsideIgnoredValue", "a: &x [1]\ni: {k: [&x [2]]}\nup: *x\n", {"2"}, {}, ""},
    {"AliasInsideAnchoredNodeOfIgnoredValue", "a: &s one\ni: [&l [*s, two]]\nup: *l\n", {"one", "two"}, {}, ""},
    {"UnknownAnchorInIgnoredValue", "x: [a, {b: *nosuch}]\nup: [c]\n", {}, {},
     "yaml: unknown anchor 'nosuch' referenced"},
    {"SyntaxErrorInIgnoredValue", "x:\n  - [a, b\nup: [c]\n", {}, {},
     "yaml: line 1: did not find expected ',' or ']'"},
    {"DepthLimitInIgnoredValue", "x: " + Repeat("[", 10001) + "\n", {}, {},
     "yaml: exceeded max depth of 10000"},
    {"QuotedKeyIsRead", "'up': [a]\n\"down\": [b]\n", {"a"}, {"b"}, ""},
    {"TaggedKeyIsRead", "!!str up: [a]\n", {"a"}, {}, ""},
    {"AliasKeyIsRead", "k: &k down\n*k : [a]\n", {}, {"a"}, ""},
    {"NonSpecificTagKeyIsRead", "! up: [a]\n", {"a"}, {}, ""},
    {"DuplicateIgnoredKeys", "x: [a]\nx: {b: c}\nup: [d]\n", {}, {},
     kEntries + "line 2: mapping key \"x\" already defined at line 1"},
    {"FlowRootMapping", "{x: [a, &b c], up: [*b]}\n", {"c"}, {}, ""},
};

const DecodeCase kMergeCases[] = {
    {"Mapping", "<<: {up: [a]}\n", {"a"}, {}, ""},
    {"OwnKeyWins", "<<: {up: [a]}\nup: [b]\n", {"b"}, {}, ""},
    {"OwnKeyWinsEvenWhenItFails", "<<: {up: [a]}\nup: x\n", {}, {},
     kEntries + "line 2: cannot unmarshal !!str `x` into []string"},
    {"EarlierMergedWins", "<<: [{up: [a]}, {up: [b], down: [c]}]\n", {"a"}, {"c"}, ""},
    {"Alias", "b: &b {down: [x]}\n<<: *b\n", {}, {"x"}, ""},
    {"SequenceOfAliases", "a: &a {up: [1]}\nb: &b {up: [2], down: [3]}\n<<: [*b, *a]\n", {"2"}, {"3"}, ""},
    {"Nested", "a: &a {up: [x]}\nb: &b {<<: *a, down: [y]}\n<<: *b\n", {"x"}, {"y"}, ""},
    {"NestedOwnKeysFirst", "a: &a {up: [x]}\nb: &b {<<: *a, up: [y]}\n<<: *b\n", {"y"}, {}, ""},
    {"AfterOtherKeys", "<<: {up: x}\ndown: y\n", {}, {},
     kEntries + "line 2: cannot unmarshal !!str `y` into []string\n"
                "  line 1: cannot unmarshal !!str `x` into []string"},
    {"MergedDuplicates", "<<: {up: [a], up: [b]}\ndown: [c]\n", {}, {},
     kEntries + "line 1: mapping key \"up\" already defined at line 1"},
    {"Scalar", "<<: 5\n", {}, {}, "yaml: map merge requires map or sequence of maps as the value"},
    {"Null", "<<:\nup: [a]\n", {}, {}, "yaml: map merge requires map or sequence of maps as the value"},
    {"ScalarInSequence", "<<: [{up: [a]}, 5]\n", {}, {}, "yaml: map merge requires map or sequence of maps as the value"},
    {"NestedSequence", "<<: [[{up: [a]}]]\n", {}, {}, "yaml: map merge requires map or sequence of maps as the value"},
    {"AliasOfSequence", "s: &s [{up: [a]}]\n<<: *s\n", {}, {}, "yaml: map merge requires map or sequence of maps as the value"},
    {"QuotedIsAnOrdinaryKey", "\"<<\": {up: [a]}\n", {}, {}, ""},
    {"NotInItems", "up:\n  - <<: {a: b}\n", {}, {}, kEntries + "line 2: cannot unmarshal !!map into string"},
    {"PlainItemText", "up: [<<]\n", {"<<"}, {}, ""},
};
// "stop-on-failure" holds a boolean by the resolution rules of the lists'
// values: only the six spellings of true and false, a null for off, and any
// other value a type entry beside the lists' own.
const DecodeCase kSwitchCases[] = {
    {"SwitchOn", "stop-on-failure: true\nup: [a, b]\ndown: [c]\n", {"a", "b"}, {"c"}, "", true},
    {"SwitchOnSpellings", "stop-on-failure: True\n", {}, {}, "", true},
    {"SwitchOnUpperCase", "stop-on-failure: TRUE\n", {}, {}, "", true},
    {"SwitchOff", "stop-on-failure: false\nup: [a]\n", {"a"}, {}, "", false},
    {"SwitchOffSpellings", "stop-on-failure: FALSE\n", {}, {}, "", false},
    {"SwitchAbsent", "up: [a]\n", {"a"}, {}, "", false},
    {"SwitchNoValue", "stop-on-failure:\nup: [a]\n", {"a"}, {}, "", false},
    {"SwitchNull", "stop-on-failure: null\n", {}, {}, "", false},
    {"SwitchTilde", "stop-on-failure: ~\n", {}, {}, "", false},
    {"SwitchKeyCaseMatters", "Stop-On-Failure: true\n", {}, {}, "", false},
    {"SwitchYesIsAText", "stop-on-failure: yes\n", {}, {}, kEntries + "line 1: cannot unmarshal !!str `yes` into bool"},
    {"SwitchOnIsAText", "up: [a]\nstop-on-failure: on\n", {}, {}, kEntries + "line 2: cannot unmarshal !!str `on` into bool"},
    {"SwitchMaybe", "stop-on-failure: maybe\n", {}, {}, kEntries + "line 1: cannot unmarshal !!str `maybe` into bool"},
    {"SwitchNumber", "stop-on-failure: 1\n", {}, {}, kEntries + "line 1: cannot unmarshal !!int `1` into bool"},
    {"SwitchQuoted", "stop-on-failure: 'true'\n", {}, {}, kEntries + "line 1: cannot unmarshal !!str `true` into bool"},
    {"SwitchLongTextCut", "stop-on-failure: only when it fails\n", {}, {},
     kEntries + "line 1: cannot unmarshal !!str `only wh...` into bool"},
    {"SwitchFlowSequence", "stop-on-failure: [1]\n", {}, {}, kEntries + "line 1: cannot unmarshal !!seq into bool"},
    {"SwitchBlockSequence", "up: [a]\nstop-on-failure:\n  - true\n", {}, {},
     kEntries + "line 3: cannot unmarshal !!seq into bool"},
    {"SwitchMapping", "stop-on-failure: {a: 1}\n", {}, {}, kEntries + "line 1: cannot unmarshal !!map into bool"},
    {"SwitchMappingChecksItsKeys", "stop-on-failure: {a: 1, a: 2}\n", {}, {},
     kEntries + "line 1: mapping key \"a\" already defined at line 1"},
    {"SwitchEntryBesideListEntries", "up: x\nstop-on-failure: maybe\ndown: [[b]]\n", {}, {},
     kEntries + "line 1: cannot unmarshal !!str `x` into []string\n"
                "  line 2: cannot unmarshal !!str `maybe` into bool\n"
                "  line 3: cannot unmarshal !!seq into string"},
    {"SwitchBoolTag", "stop-on-failure: !!bool true\n", {}, {}, "", true},
    {"SwitchBoolTagMustResolve", "stop-on-failure: !!bool yes\n", {}, {}, "yaml: cannot decode !!str `yes` as a !!bool"},
    {"SwitchStrTag", "stop-on-failure: !!str true\n", {}, {}, kEntries + "line 1: cannot unmarshal !!str `true` into bool"},
    {"SwitchLocalTag", "stop-on-failure: !flag true\n", {}, {}, kEntries + "line 1: cannot unmarshal !flag `true` into bool"},
    {"SwitchNullTag", "stop-on-failure: !!null\n", {}, {}, "", false},
    {"SwitchThroughAlias", "on: &on true\nstop-on-failure: *on\n", {}, {}, "", true},
    {"SwitchQuotedKey", "'stop-on-failure': true\n", {}, {}, "", true},
    {"SwitchTwice", "stop-on-failure: true\nstop-on-failure: false\n", {}, {},
     kEntries + "line 2: mapping key \"stop-on-failure\" already defined at line 1"},
    {"SwitchSetThroughAlias", "k: &k stop-on-failure\nstop-on-failure: true\n*k : false\n", {}, {},
     kEntries + "line 3: field stop-on-failure already set in type main.YamlData"},
    {"SwitchMerged", "<<: {stop-on-failure: true}\nup: [a]\n", {"a"}, {}, "", true},
    {"SwitchOwnKeyWinsOverMerged", "<<: {stop-on-failure: true}\nstop-on-failure: false\n", {}, {}, "", false},
    {"SwitchOwnNullWinsOverMerged", "<<: {stop-on-failure: true}\nstop-on-failure:\n", {}, {}, "", false},
};
// clang-format on

using tvane::testing::CaseName;

// A table runs only if it has a line here. The first argument becomes the prefix of the test
// names, as in Documents/DecodeRecipeTest.GivesRecordOrError, and has to differ between the lines.
INSTANTIATE_TEST_SUITE_P(Documents, DecodeRecipeTest, ::testing::ValuesIn(kDocumentCases), CaseName());
INSTANTIATE_TEST_SUITE_P(Keys, DecodeRecipeTest, ::testing::ValuesIn(kKeyCases), CaseName());
INSTANTIATE_TEST_SUITE_P(DuplicateKeys, DecodeRecipeTest, ::testing::ValuesIn(kDuplicateCases), CaseName());
INSTANTIATE_TEST_SUITE_P(Values, DecodeRecipeTest, ::testing::ValuesIn(kValueCases), CaseName());
INSTANTIATE_TEST_SUITE_P(Items, DecodeRecipeTest, ::testing::ValuesIn(kItemCases), CaseName());
INSTANTIATE_TEST_SUITE_P(Tags, DecodeRecipeTest, ::testing::ValuesIn(kTagCases), CaseName());
INSTANTIATE_TEST_SUITE_P(Aliases, DecodeRecipeTest, ::testing::ValuesIn(kAliasCases), CaseName());
INSTANTIATE_TEST_SUITE_P(Merges, DecodeRecipeTest, ::testing::ValuesIn(kMergeCases), CaseName());
// These rows put anchors, aliases and errors inside values that decoding ignores, where the two
// routes in ExpectDecodes could most easily part.
INSTANTIATE_TEST_SUITE_P(Pruning, DecodeRecipeTest, ::testing::ValuesIn(kPruningCases), CaseName());
INSTANTIATE_TEST_SUITE_P(StopOnFailure, DecodeRecipeTest, ::testing::ValuesIn(kSwitchCases), CaseName());

// Keys k0..k19, then k3 and k0 again: more keys than the pairwise walk takes,
// so the grouped walk must list the entries in the same order.
TEST(DuplicateKeys, LargeMappingKeepsPairwiseOrder) {
  std::string yaml;
  for (int i = 0; i < 20; ++i) yaml += Numbered("k", i) + ": 1\n";
  yaml += "k3: 1\nk0: 1\nk3: 1\n";
  ExpectDecodes(yaml, {}, {},
                kEntries + "line 22: mapping key \"k0\" already defined at line 1\n"
                           "  line 21: mapping key \"k3\" already defined at line 4\n"
                           "  line 23: mapping key \"k3\" already defined at line 4\n"
                           "  line 23: mapping key \"k3\" already defined at line 21");
}

// Entries grow with the square of the keys and multiply through aliases;
// the error keeps the first 10,000 and the reader stays quick.
TEST(TypeEntries, StopAtTenThousand) {
  // With the key added below, 4,001 equal keys make 4,001 * 4,000 / 2 pairs, about 8 million.
  std::string sameKeys = Repeat("a: 1, ", 4000);
  sameKeys = "{" + sameKeys + "a: 1}\n";
  // One repeated pair reached through 20,001 aliases: here the entries come from decoding the same
  // small mapping again and again, not from one large mapping.
  std::string aliasedDuplicates = "m: &m {a: 1, a: 2}\nup: [" + Repeat("*m, ", 20000) + "*m]\n";
  for (const std::string& yaml : {sameKeys, aliasedDuplicates}) {
    auto start = std::chrono::steady_clock::now();
    ReadResult result = DecodeRecipe(yaml);
    ASSERT_TRUE(result.error.has_value());
    const std::string& text = result.error->Text();
    std::size_t lines = 0;
    // Each entry begins on a new line with two blanks, the first one included, because the header
    // line ends just before it. Counting those starts counts the entries.
    for (std::size_t at = text.find("\n  "); at != std::string::npos; at = text.find("\n  ", at + 1)) ++lines;
    EXPECT_EQ(lines, 10000u);
    // The expected entry is 49 characters long. Matching it at the very end shows that the last
    // entry is complete and that no notice of the cut follows it.
    EXPECT_EQ(text.substr(text.size() - 49), "line 1: mapping key \"a\" already defined at line 1");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  }
}

// Same keys quoted in their entries: the block stops growing past 1 MiB.
// Twenty same keys of 64 KiB make 190 entries of about 64 KiB; the
// sixteenth takes the block past the bound and is the last one kept.
TEST(TypeEntries, StopPastAMebibyte) {
  const std::string key(64 << 10, 'k');
  std::string yaml = "{";
  // The explicit "? " form is not bound by the 1024-character limit that YAML puts on a simple
  // key.
  for (int i = 0; i < 20; ++i) yaml += "? " + key + ": 1, ";
  yaml += "}\n";
  std::string entry = "line 1: mapping key \"" + key + "\" already defined at line 1";
  std::string expected = "yaml: unmarshal errors:";
  for (int i = 0; i < 16; ++i) expected += "\n  " + entry;
  ExpectDecodes(yaml, {}, {}, expected);
}

// "up" holding an alias of a list of `items` plain items: the document, the
// root, two keys and the alias count as plain decodes, the list and its items
// as alias decodes. 994 items make 1,000 decodes in all; 995 make 1,001 with
// 996 alias decodes, a share of 0.995.
std::string AliasedList(int items) {
  std::string yaml = "s: &s\n";
  for (int i = 0; i < items; ++i) yaml += "  - a\n";
  return yaml + "up: *s\n";
}

// The guard needs both a total above 1,000 and too high a share. With 994 items, 995 of 1,000
// decodes go through the alias, a share of 0.995 that is already over the limit of 0.99, yet the
// read succeeds because of the total alone. One item more tips it.
TEST(AliasGuard, TripsOnlyPastAThousandDecodes) {
  ReadResult under = DecodeRecipe(AliasedList(994));
  ASSERT_FALSE(under.error.has_value()) << under.error->Text();
  EXPECT_EQ(under.data.Up.size(), 994u);
  ReadResult over = DecodeRecipe(AliasedList(995));
  ASSERT_TRUE(over.error.has_value());
  EXPECT_EQ(over.error->Text(), "yaml: document contains excessive aliasing");
}

// The same 0.99 is expected at 1,001 and at 400,000 decodes, and the same 0.10 at 4 and at 40
// million. In between the share falls: 2,200,000 lies halfway, and its 0.545 is the mean of the
// two ends.
TEST(AliasGuard, AllowedShare) {
  EXPECT_DOUBLE_EQ(AllowedAliasShare(1001), 0.99);
  EXPECT_DOUBLE_EQ(AllowedAliasShare(400'000), 0.99);
  EXPECT_DOUBLE_EQ(AllowedAliasShare(2'200'000), 0.545);
  EXPECT_DOUBLE_EQ(AllowedAliasShare(4'000'000), 0.10);
  EXPECT_DOUBLE_EQ(AllowedAliasShare(40'000'000), 0.10);
}

// Builds a flow sequence with the separator before each item but the first: "*s" three times gives
// [*s, *s, *s], and zero times gives [].
std::string FlowList(const std::string& item, int times) {
  std::string out = "[";
  for (int i = 0; i < times; ++i) out += (i ? ", " : "") + item;
  return out + "]";
}

// Files of a few hundred KiB to a few MiB whose aliases ask for gigabytes of
// texts, or for minutes of comparing one long key with "up" and "down": far
// too few decodes for the node rule, so the size rule must stop them, once
// 16 MiB and four times the file have been made through aliases.
TEST(AliasGuard, LongTextsRepeatedStopAtTheSizeBound) {
  const std::string mib(1 << 20, 's');
  const std::string key(64 << 10, 'k');
  const std::string longKey(4 << 20, 'k');
  struct Case {
    const char* name;
    std::string yaml;
  };
  // Counted as for AliasedList, LongItem would make about 40,000 decodes, one for each alias and
  // one for its target. About half of them go through aliases, far under the 0.99 allowed, so only
  // the amount of text can stop it.
  const Case cases[] = {
      // 20 GiB of list items, in "down" while "up" is sound.
      {"LongItem", "s: &s " + mib + "\nup: [echo a]\ndown: " + FlowList("*s", 20'000) + "\n"},
      // 1 GiB of duplicate-key entries, each quoting the whole key.
      {"LongDuplicateKeys", "m: &m {? " + key + ": 1, ? " + key + ": 2}\nup: " + FlowList("*m", 16'000) + "\n"},
      // 400 GB of a key read to be compared, one merge after another.
      {"LongMergedKey", "m: &m {? " + longKey + ": v}\n<<: " + FlowList("*m", 100'000) + "\n"},
  };
  for (const Case& c : cases) {
    // Failures are reported at lines inside ExpectDecodes, the same for each case; the trace adds
    // which case was running.
    SCOPED_TRACE(c.name);
    ExpectDecodes(c.yaml, {}, {}, "yaml: document contains excessive aliasing");
  }
}

// The bound grows with the file: 400 aliases of a 64 KiB text make 25 MiB,
// beyond 16 MiB and four times a small file, within four times a file
// padded to 8 MiB.
TEST(AliasGuard, LargerFilesMayRepeatMore) {
  const std::string text(64 << 10, 't');
  const std::string recipe = "s: &s " + text + "\nup: " + FlowList("*s", 400) + "\n";
  ExpectDecodes(recipe, {}, {}, "yaml: document contains excessive aliasing");
  // The padding is a comment, so it changes the size of the file and nothing else: the same 400
  // aliases now stay below 4 * 8 MiB = 32 MiB. ExpectDecodes also runs DecodeDocument, which is
  // handed only the parsed document, so the size of the text, comments included, has to reach it
  // that way.
  ExpectDecodes("# " + std::string(8 << 20, 'p') + "\n" + recipe, std::vector<std::string>(400, text), {}, "");
}

// Ten mappings, each merging the one before ten times: 10^10 decodes if
// nothing stopped it.
TEST(AliasGuard, MergeLaughsEndQuickly) {
  std::string yaml = "l0: &l0 {a: 1, b: 2, c: 3, d: 4, e: 5, f: 6, g: 7, h: 8, i: 9, j: 10}\n";
  for (int level = 1; level < 10; ++level) {
    const std::string name = Numbered("l", level);
    const std::string previous = Numbered("*l", level - 1);
    yaml += name + ": &" + name + " {<<: [";
    // Level 1 comes out as l1: &l1 {<<: [*l0, *l0, ...]}. An alias can refer only to an anchor
    // defined before it, so the levels must be written in rising order.
    for (int k = 0; k < 10; ++k) yaml += (k ? ", " : "") + previous;
    yaml += "]}\n";
  }
  yaml += "<<: *l9\nup: [a]\n";
  auto start = std::chrono::steady_clock::now();
  // Called directly, not through ExpectDecodes, so that the clock covers one decoding and not two.
  ReadResult result = DecodeRecipe(yaml);
  ASSERT_TRUE(result.error.has_value());
  EXPECT_EQ(result.error->Text(), "yaml: document contains excessive aliasing");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

// The classic nine levels of lists: list items are never entered, so "up"
// only records one entry per item of the outer list.
TEST(AliasGuard, ListLaughsAreNeverExpanded) {
  std::string yaml = "a: &a [lol, lol, lol, lol, lol, lol, lol, lol, lol]\n";
  char previous = 'a';
  // previous trails level by one letter, so b refers to a, c to b, and so on up to i, which makes
  // eight levels on top of the first.
  for (char level = 'b'; level <= 'i'; ++level, ++previous) {
    yaml += std::string(1, level) + ": &" + level + " [";
    for (int k = 0; k < 9; ++k) yaml += std::string(k ? ", *" : "*") + previous;
    yaml += "]\n";
  }
  yaml += "up: *i\n";
  ReadResult result = DecodeRecipe(yaml);
  ASSERT_TRUE(result.error.has_value());
  std::string expected = "yaml: unmarshal errors:";
  for (int k = 0; k < 9; ++k) expected += "\n  line 8: cannot unmarshal !!seq into string";
  EXPECT_EQ(result.error->Text(), expected);
}

}  // namespace
}  // namespace tvane::recipe
