// The configuration-like recipe draws every choice from one seeded
// generator of its own (SplitMix64), never from the standard library's
// distributions, whose results may differ between library versions: the
// same seed gives the same bytes with any compiler.
#include "recipe_files.h"

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tvane::bench {

namespace {

// The texts joined in the order written. The draws that make them then come
// in that order with every compiler, which `a() + b()` does not promise: the
// operands of + may be evaluated in either order, those of a braced list not.
std::string Join(std::initializer_list<std::string_view> parts) {
  // The views may point into temporary strings made inside the caller's braced list. These live
  // until the end of the statement that holds the call, so the text is copied here and no view is
  // kept.
  std::string text;
  for (std::string_view part : parts) text += part;
  return text;
}

// One seed fixes the whole sequence, and every draw moves it on by one step. Adding, dropping or
// reordering a single draw anywhere therefore changes all the text generated after it for the same
// seed.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    // The sum wraps modulo 2^64. As the step is odd, the state takes every 64-bit value before it
    // repeats, so any seed will do, zero included.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  // A number in [0, n).
  std::uint64_t Below(std::uint64_t n) { return Next() % n; }
  // Both ends are included: Between(-5000, 200000) draws from 205001 values and adds the result to
  // -5000. `high` must not be less than `low`, since `high` = `low` - 1 would ask for a remainder
  // by zero.
  int Between(int low, int high) { return low + static_cast<int>(Below(static_cast<std::uint64_t>(high - low + 1))); }
  // Below(100) gives 0 to 99, so 0 never holds and 100 always does. One draw is used whatever the
  // outcome.
  bool Percent(int percent) { return Below(100) < static_cast<std::uint64_t>(percent); }
  template <typename T, std::size_t N>
  const T& Pick(const std::array<T, N>& items) {
    return items[Below(N)];
  }

 private:
  std::uint64_t state_;
};

// Collects the text and hands it to the file in pieces of about 64 KiB.
class Output {
 public:
  explicit Output(std::FILE* out) : out_(out) {}

  // Callers keep this reference across flushes. It stays valid because Flush empties the string in
  // place and never replaces it.
  std::string& Text() { return chunk_; }
  // Bytes already handed over and bytes still waiting both count, so the loops that compare this
  // with their target stop at the same item wherever the flushes fall.
  std::uint64_t Size() const { return written_ + chunk_.size(); }
  void FlushIfLarge() {
    if (chunk_.size() >= (1u << 16)) Flush();
  }
  void Flush() {
    if (!chunk_.empty() && std::fwrite(chunk_.data(), 1, chunk_.size(), out_) != chunk_.size()) failed_ = true;
    // Counted even when the write failed: the generating loops run until Size reaches their
    // target, and without this they would never end on a full disk. The failure is remembered in
    // `failed_` and reported by Finish.
    written_ += chunk_.size();
    chunk_.clear();
  }
  std::uint64_t Finish() {
    Flush();
    // fwrite may leave bytes in the stream's own buffer, so an error can first show here. The file
    // stays open for the caller to close, and 0 stands for any failure so far.
    if (std::fflush(out_) != 0) failed_ = true;
    return failed_ ? 0 : written_;
  }

 private:
  std::FILE* out_;
  std::string chunk_;
  std::uint64_t written_ = 0;
  bool failed_ = false;
};

// The recipe-shaped file, byte for byte as the reader benchmark has always
// made it, so that its figures stay comparable with earlier ones.
std::uint64_t writeRecipeShaped(Output& out, std::uint64_t targetBytes) {
  std::string& chunk = out.Text();
  chunk += "# generated recipe\nup:\n";
  // The list takes six tenths of the target: for 20971520 bytes it stops at the first item group
  // that reaches 12582912. The size is tested before each group, so the last one may run past the
  // mark.
  for (int i = 0; out.Size() < targetBytes * 6 / 10; ++i) {
    std::string n = std::to_string(i);
    chunk += "  - echo plain line " + n + " with a few words && cd build\n";
    chunk += "  - \"echo \\\"quoted\\\" line " + n + "\\twith an escape\"\n";
    chunk += "  - 'echo single quoted " + n + " it''s here'\n";
    chunk += "  - |\n    echo block line one " + n + "\n    echo block line two\n";
    chunk += "  - >-\n    echo folded " + n + "\n    continued here\n";
    out.FlushIfLarge();
  }
  chunk += "ignored:\n";
  for (int i = 0; out.Size() < targetBytes; ++i) {
    std::string n = std::to_string(i);
    chunk += "  section" + n + ":\n    name: value " + n + "\n    nested:\n      a: 1\n      b: [x, y, z]\n";
    chunk += "      deeper: {k: v, list: [1, 2, 3]}\n";
    out.FlushIfLarge();
  }
  chunk += "down:\n  - echo done\n";
  return out.Finish();
}

// The order and number of entries in these tables are part of the output: Pick takes a draw modulo
// the length, so a new word changes the files of existing seeds.
constexpr std::array<std::string_view, 24> kWords = {
    "billing", "gateway", "search",  "catalogue", "orders",  "payments", "ledger",  "inventory",
    "auth",    "session", "profile", "shipping",  "pricing", "reports",  "metrics", "alerts",
    "mail",    "queue",   "cache",   "storage",   "images",  "feeds",    "audit",   "export"};

constexpr std::array<std::string_view, 10> kPlaces = {
    "São Paulo", "Zürich", "Kraków", "Ærøskøbing", "Malmö", "Đà Nẵng", "東京", "Αθήνα", "Reykjavík", "Montréal"};

constexpr std::array<std::string_view, 6> kRegions = {"eu-west-1",    "us-east-2", "ap-south-1",
                                                      "eu-central-1", "sa-east-1", "ca-central-1"};

// No name here also stands in kValueKeys. `nested` writes keys from both tables into one mapping,
// where a shared name could appear twice.
constexpr std::array<std::string_view, 20> kSettingKeys = {
    "limits", "pools",   "cache",  "network", "storage", "logging", "retry",     "backoff", "tls",     "metrics",
    "queues", "workers", "quotas", "routing", "health",  "probes",  "resources", "tuning",  "signing", "archive"};

constexpr std::array<std::string_view, 20> kValueKeys = {
    "size",  "idle",    "timeout", "enabled",  "ratio",  "level",   "max",      "min",  "interval", "host",
    "port",  "path",    "since",   "release",  "label",  "comment", "schedule", "mode", "unit",     "region"};

// Appends straight to the buffer of the Output it is given, which must outlive it. Its helpers
// either return a piece of text or append whole lines at a given indentation; only Write flushes.
class ConfigWriter {
 public:
  ConfigWriter(Output& out, std::uint64_t seed) : out_(out), text_(out.Text()), random_(seed) {}

  // `seed` is only printed in the heading here. The draws come from the generator seeded in the
  // constructor, so both must be given the same number for the heading to be true.
  std::uint64_t Write(std::uint64_t targetBytes, std::uint64_t seed) {
    text_ += "# Configuration-like recipe, generated with seed " + std::to_string(seed) +
             ": a service catalogue under a key\n# that the recipe never reads, between two short lists.\n";
    text_ += "up:\n";
    text_ += "  - echo preparing the catalogue\n";
    // This anchor is used again by the "down" list, after the whole catalogue. The anchors
    // `defaults`, `regions` and `owner` likewise stand before the services, since a YAML alias can
    // only refer to an anchor earlier in the document.
    text_ += "  - &build echo building the catalogue\n";
    text_ += "  - 'printf ''%s\\n'' ready'\n";
    text_ += "  - \"echo \\\"caf\\u00e9\\\" \\x41 Zo\xC3\xAB\"\n";
    text_ += "  - >-\n    echo folded\n    command line\n";
    text_ += "data:\n";
    text_ += "  catalogue: 'generated service catalogue'\n";
    text_ += "  defaults: &defaults\n    retries: 3\n    timeout: 2.5\n    enabled: true\n";
    text_ += "  regions: &regions [eu-west-1, us-east-2, ap-south-1]\n";
    // A hex escape in a C++ literal takes in every hex digit that follows. The bytes C3 89 end
    // properly here because "q" is not one; a letter from a to f in its place would need the
    // literal split.
    text_ += "  owner: &owner \"\xC3\x89quipe plateforme (\\u00e9quipe \\x41)\"\n";
    text_ += "  services:\n";
    for (int i = 0; out_.Size() < targetBytes; ++i) {
      service(i);
      out_.FlushIfLarge();
    }
    text_ += "down:\n  - *build\n  - echo removing the catalogue\n";
    return out_.Finish();
  }

 private:
  void indent(int spaces) { text_.append(static_cast<std::size_t>(spaces), ' '); }

  void keyLine(int spaces, std::string_view key, std::string_view value) {
    indent(spaces);
    text_ += key;
    text_ += ": ";
    text_ += value;
    // The value was made before the call, so its draws come before this one. The spaces before the
    // # are needed: without one, a plain value would simply go on with the # as part of its text.
    if (random_.Percent(5)) text_ += "  # checked nightly";
    text_ += '\n';
  }

  std::string word() { return std::string(random_.Pick(kWords)); }

  std::string number(int low, int high) { return std::to_string(random_.Between(low, high)); }

  std::string twoDigits(int low, int high) {
    int v = random_.Between(low, high);
    return Join({v < 10 ? "0" : "", std::to_string(v)});
  }

  // Days stop at 28, so that each date exists in every month.
  std::string date() { return Join({number(1999, 2030), "-", twoDigits(1, 12), "-", twoDigits(1, 28)}); }

  std::string hex(std::uint64_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string digits;
    // The body runs once even for zero, which gives "0". Digits come lowest first and are put in
    // front: 26 gives "A", then "1A".
    do {
      digits.insert(digits.begin(), kDigits[value % 16]);
      value /= 16;
    } while (value != 0);
    return digits;
  }

  // A plain scalar of one of the kinds the resolver tells apart, or a text.
  std::string plain() {
    // Numbers 0 to 12 have cases of their own and `default` takes 13. No text made here may hold a
    // comma, a bracket, a colon before a space or a # after one, because the result stands
    // unquoted, also between the commas of flowSequence.
    switch (random_.Below(14)) {
      case 0: return number(-5000, 200000);
      case 1: return "0x" + hex(random_.Below(1u << 20));
      // The octal form needs two draws and so goes through Join; the other has a single draw, for
      // which + is enough. They give values such as 0o17 and 1_250_000.
      case 2: return random_.Percent(50) ? Join({"0o", number(1, 7), number(0, 7)}) : "1_" + number(100, 999) + "_000";
      case 3: return Join({number(0, 99), ".", twoDigits(0, 99)});
      case 4: {
        static constexpr std::array<std::string_view, 6> kOdd = {"1.5e3", "-2.25E-4", ".inf", "-.Inf", ".nan", "6.02e+23"};
        return std::string(random_.Pick(kOdd));
      }
      case 5: {
        static constexpr std::array<std::string_view, 6> kBools = {"true", "false", "True", "False", "TRUE", "FALSE"};
        return std::string(random_.Pick(kBools));
      }
      case 6: {
        static constexpr std::array<std::string_view, 3> kNulls = {"null", "~", "Null"};
        return std::string(random_.Pick(kNulls));
      }
      case 7: return date();
      case 8: return Join({date(), "T", twoDigits(0, 23), ":", twoDigits(0, 59), ":", twoDigits(0, 59), "Z"});
      case 9: return Join({number(0, 9), ".", number(0, 30), ".", number(0, 99)});
      case 10: return Join({"db-", number(1, 99), ".", random_.Pick(kRegions), ".internal"});
      case 11: return Join({"https://", word(), ".example.org:8443/v1/", word(), "?limit=", number(1, 500)});
      case 12: return std::string(random_.Pick(kPlaces));
      default: return Join({word(), " ", word(), random_.Percent(50) ? " " + word() : ""});
    }
  }

  std::string doubleQuoted() {
    std::string s = "\"";
    // The doubled backslashes put the escapes themselves into the file, for the YAML reader to
    // decode, while the \xC3 pairs are written as raw UTF-8 bytes.
    static constexpr std::array<std::string_view, 8> kPieces = {
        "caf\\u00e9", "\\x41\\x42", "tab\\there", "\\\"quoted\\\"", "back\\\\slash",
        "Zo\xC3\xAB",  "\\u4e2d\\u6587", "na\xC3\xAFve"};
    int pieces = random_.Between(2, 5);
    for (int k = 0; k < pieces; ++k) {
      if (k > 0) s += ' ';
      s += random_.Percent(50) ? std::string(random_.Pick(kPieces)) : word();
    }
    s += '"';
    return s;
  }

  // With the words mail, cache and queue this gives 'mail it''s cache ''queue''', which reads as:
  // mail it's cache 'queue'. Of the last three quotes, two make one quote character and the third
  // closes the scalar.
  std::string singleQuoted() { return Join({"'", word(), " it''s ", word(), " ''", word(), "'''"}); }

  std::string flowSequence() {
    std::string s = "[";
    int items = random_.Between(2, 6);
    for (int k = 0; k < items; ++k) {
      if (k > 0) s += ", ";
      s += random_.Percent(60) ? word() : plain();
    }
    return s + "]";
  }

  std::string flowMapping() {
    return Join({"{size: ", number(1, 64), ", idle: ", number(0, 8), ", name: ", word(), "}"});
  }

  // Any value that fits on the key's line.
  std::string value() {
    switch (random_.Below(10)) {
      case 0: return doubleQuoted();
      case 1: return singleQuoted();
      case 2: return flowSequence();
      case 3: return flowMapping();
      default: return plain();
    }
  }

  // `levels` nested mappings at `spaces`, the first of them already opened
  // by its key.
  void nested(int spaces, int levels) {
    // The level is tested first, so outer levels use no draw here. Swapping the two conditions
    // would change the output of every seed.
    if (levels == 1 && random_.Percent(10)) {
      indent(spaces);
      text_ += "<<: *defaults\n";
    }
    int keys = random_.Between(2, 5);
    std::size_t first = random_.Below(kValueKeys.size());
    // Neighbouring keys are taken from a random start, wrapping at the end, so that none repeats
    // within a mapping: start 18 with four keys gives unit, region, size, idle.
    for (int k = 0; k < keys; ++k) keyLine(spaces, kValueKeys[(first + static_cast<std::size_t>(k)) % kValueKeys.size()], value());
    if (levels > 1) {
      int children = random_.Between(1, 2);
      std::size_t firstChild = random_.Below(kSettingKeys.size());
      for (int c = 0; c < children; ++c) {
        indent(spaces);
        text_ += kSettingKeys[(firstChild + static_cast<std::size_t>(c)) % kSettingKeys.size()];
        text_ += ":\n";
        // Each call has one level less, so the recursion ends at level 1. From four levels, with
        // two children each time, it makes at most 1 + 2 + 4 + 8 = 15 mappings.
        nested(spaces + 2, levels - 1);
      }
    }
  }

  void endpoints(int spaces) {
    indent(spaces);
    text_ += "endpoints:\n";
    static constexpr std::array<std::string_view, 4> kMethods = {"GET", "POST", "PUT", "DELETE"};
    int items = random_.Between(1, 4);
    for (int k = 0; k < items; ++k) {
      indent(spaces);
      // The dash stands in the same column as "endpoints:", which YAML allows for a list under a
      // key. "path" then starts two columns further on, where the item's other keys must line up
      // with it.
      text_ += Join({"- path: /api/v", number(1, 3), "/", word(), "\n"});
      keyLine(spaces + 2, "method", random_.Pick(kMethods));
      keyLine(spaces + 2, "timeout", Join({number(0, 9), ".", number(0, 9)}));
      if (random_.Percent(30)) keyLine(spaces + 2, "cache", flowMapping());
    }
  }

  void folded(int spaces) {
    static constexpr std::array<std::string_view, 3> kChomping = {"", "-", "+"};
    indent(spaces);
    text_ += "description: >";
    text_ += random_.Pick(kChomping);
    text_ += '\n';
    int lines = random_.Between(2, 5);
    for (int k = 0; k < lines; ++k) {
      // An empty line before the third line makes a paragraph break in text whose lines are
      // otherwise folded together. It is written only when a third line follows, so it never ends
      // the block.
      if (k == 2) text_ += '\n';
      indent(spaces + 2);
      text_ += Join({"The ", word(), " service keeps ", word(), " records for ", word(), " clients"});
      text_ += random_.Percent(20) ? " in \xC3\xA9t\xC3\xA9 mode.\n" : ".\n";
    }
  }

  void literal(int spaces) {
    indent(spaces);
    text_ += random_.Percent(30) ? "script: |-\n" : "script: |\n";
    indent(spaces + 2);
    text_ += "#!/bin/sh\n";
    indent(spaces + 2);
    text_ += "set -e\n";
    int lines = random_.Between(1, 4);
    for (int k = 0; k < lines; ++k) {
      indent(spaces + 2);
      text_ += "if [ -d /srv/" + word() + " ]; then\n";
      // The two spaces beyond the block's own indentation belong to the script's text and must
      // survive reading.
      indent(spaces + 4);
      text_ += "echo \"sync " + word() + "\" >&2\n";
      indent(spaces + 2);
      text_ += "fi\n";
    }
  }

  void service(int i) {
    const std::string name = Join({word(), "-", word(), "-", std::to_string(i)});
    // This comment is indented less than the text of a block scalar that may end the previous
    // service, so it closes that block instead of becoming part of it.
    if (random_.Percent(30)) text_ += "    # service " + std::to_string(i) + ", " + word() + " team\n";
    text_ += "    - name: " + name + "\n";
    const int spaces = 6;
    keyLine(spaces, "id", std::to_string(100000 + i));
    keyLine(spaces, "version", Join({number(0, 9), ".", number(0, 30), ".", number(0, 99)}));
    keyLine(spaces, "enabled", random_.Percent(80) ? "true" : "false");
    keyLine(spaces, "weight", "0." + number(1, 99));
    keyLine(spaces, "released", date());
    keyLine(spaces, "owner", random_.Percent(20) ? "*owner" : doubleQuoted());
    keyLine(spaces, "motto", singleQuoted());
    keyLine(spaces, "city", std::string(random_.Pick(kPlaces)));
    keyLine(spaces, "tags", flowSequence());
    if (random_.Percent(25)) keyLine(spaces, "regions", "*regions");
    indent(spaces);
    text_ += "settings:\n";
    nested(spaces + 2, random_.Between(1, 4));
    if (random_.Percent(70)) endpoints(spaces);
    if (random_.Percent(60)) folded(spaces);
    if (random_.Percent(40)) literal(spaces);
  }

  Output& out_;
  std::string& text_;
  Random random_;
};

}  // namespace

// The match is exact, in lower case. `kind` is left untouched when the name is unknown.
bool ParseRecipeKind(std::string_view name, RecipeKind& kind) {
  if (name == "recipe") {
    kind = RecipeKind::RecipeShaped;
    return true;
  }
  if (name == "config") {
    kind = RecipeKind::ConfigLike;
    return true;
  }
  return false;
}

// Returns the bytes written, or 0 on failure. The size usually ends a little above the target,
// since items are never cut and the closing list is added after it is reached. `seed` has no
// effect on the recipe-shaped kind.
std::uint64_t WriteRecipe(std::FILE* out, RecipeKind kind, std::uint64_t targetBytes, std::uint64_t seed) {
  Output output(out);
  if (kind == RecipeKind::RecipeShaped) return writeRecipeShaped(output, targetBytes);
  return ConfigWriter(output, seed).Write(targetBytes, seed);
}

}  // namespace tvane::bench
