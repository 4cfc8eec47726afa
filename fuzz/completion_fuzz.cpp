// libFuzzer entry: arbitrary word lists through the completion request, the
// way a shell script passes the words of a command line to `__complete` and
// `__completeNoDesc`. The input is split at each NUL byte, which no argument
// can hold, into the words: empty ones, flags, "--", invalid UTF-8 and
// controls all arise. Each list is answered three times on a fresh command
// tree, with descriptions, without, and with a debug file that fails to
// take the error line, and everything written is captured. Besides the
// sanitizers' findings, the entry holds the answers to what the scripts
// rely on:
// - standard output is candidate lines and then exactly one directive line,
//   ":" and the directive in decimal, with nothing after it; the directive
//   is one this program answers (0 or 4); a candidate is a non-empty line
//   without blanks at its ends whose word begins with the word to complete
//   and holds no blank, and never looks like a directive line;
// - without descriptions the candidates are those with descriptions cut
//   at their tab;
// - standard error is the error line (only when the search failed, and
//   then with no candidates and directive 0), then the closing line naming
//   the directive; the error line holds no control character, no
//   bidirectional control and no invalid UTF-8, and is what the debug file
//   receives;
// - a debug file that fails leaves standard output untouched and ends the
//   request with "Error: " and the failure's text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/completion/request.h"
#include "program_tree.h"
#include "text/utf8.h"

namespace {

using tvane::cli::Outcome;
using tvane::cli::completion::RequestChannels;
using tvane::platform::StandardStream;

constexpr std::string_view kDebugFile = "debug.log";
constexpr std::string_view kDebugFailure = "write debug.log: no space left on device";

class CapturedChannels final : public RequestChannels {
 public:
  explicit CapturedChannels(bool debugFileFails) : debugFileFails_(debugFileFails) {}

  tvane::MaybeError Write(StandardStream stream, std::string_view bytes) override {
    (stream == StandardStream::Output ? out : err).append(bytes);
    return std::nullopt;
  }
  std::optional<std::string> DebugFileName() override { return std::string(kDebugFile); }
  tvane::platform::AppendOutcome AppendToDebugFile(std::string_view name, std::string_view bytes) override {
    if (name != kDebugFile) std::abort();
    if (debugFileFails_) return {true, tvane::Error(std::string(kDebugFailure))};
    debugFile.append(bytes);
    return {true, std::nullopt};
  }

  std::string out;
  std::string err;
  std::string debugFile;

 private:
  bool debugFileFails_;
};

// One request on a command tree of its own, since a request registers
// switches and records flag values on the commands it reaches.
struct Answer {
  Answer(const std::vector<std::string>& words, bool includeDescriptions, bool debugFileFails)
      : channels(debugFileFails) {
    const auto root = tvane::ProgramTree();
    outcome = tvane::cli::completion::AnswerCompletionRequest(*root, words, includeDescriptions, channels);
  }

  CapturedChannels channels;
  Outcome outcome = Outcome::Ok;
};

void require(bool holds) {
  if (!holds) std::abort();
}

std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> result;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    require(end != std::string_view::npos);  // every line ends in a line feed
    result.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  return result;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// No C0 or C1 control, no DEL, no bidirectional control, no invalid UTF-8.
bool showsSafely(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const tvane::text::DecodedRune r = tvane::text::DecodeUtf8(text, pos);
    const char32_t c = r.rune;
    if (!r.valid || c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
    if (c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069)) {
      return false;
    }
    pos += r.length;
  }
  return true;
}

struct Parsed {
  std::vector<std::string_view> candidates;
  unsigned directive = 0;
  std::optional<std::string_view> errorLine;  // with its line feed
};

Parsed check(const Answer& a, std::string_view word, bool includeDescriptions) {
  require(a.outcome == Outcome::Ok);
  Parsed parsed;
  std::vector<std::string_view> out = lines(a.channels.out);
  require(!out.empty());
  const std::string_view directiveLine = out.back();
  out.pop_back();
  require(directiveLine == ":0" || directiveLine == ":4");
  parsed.directive = directiveLine == ":4" ? 4 : 0;
  for (std::string_view candidate : out) {
    require(!candidate.empty() && candidate.front() != ':');
    require(!isBlank(candidate.front()) && !isBlank(candidate.back()));
    const std::string_view candidateWord = candidate.substr(0, candidate.find('\t'));
    if (!includeDescriptions) require(candidateWord == candidate);
    require(candidateWord.starts_with(word));
    for (char c : candidateWord) require(!isBlank(c));
    parsed.candidates.push_back(candidate);
  }

  const std::string closing = "Completion ended with directive: " +
                              std::string(parsed.directive == 4 ? "ShellCompDirectiveNoFileComp"
                                                                : "ShellCompDirectiveDefault") +
                              "\n";
  std::string_view err = a.channels.err;
  require(err.ends_with(closing));
  err.remove_suffix(closing.size());
  if (!err.empty()) {
    constexpr std::string_view kPrefix = "[Debug] [Error] ";
    require(err.starts_with(kPrefix) && err.ends_with('\n'));
    const std::string_view message = err.substr(kPrefix.size(), err.size() - kPrefix.size() - 1);
    require(showsSafely(message));
    require(parsed.candidates.empty() && parsed.directive == 0);
    parsed.errorLine = err;
  }
  require(a.channels.debugFile == (parsed.errorLine ? *parsed.errorLine : std::string_view()));
  return parsed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> words;
  for (std::size_t start = 0;;) {
    const std::size_t end = input.find('\0', start);
    words.emplace_back(input.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  const std::string& word = words.back();

  const Answer described(words, true, false);
  const Parsed withDescriptions = check(described, word, true);
  const Answer bare(words, false, false);
  const Parsed withoutDescriptions = check(bare, word, false);
  require(withoutDescriptions.directive == withDescriptions.directive);
  require(withoutDescriptions.errorLine == withDescriptions.errorLine);
  require(withoutDescriptions.candidates.size() == withDescriptions.candidates.size());
  for (std::size_t i = 0; i < withDescriptions.candidates.size(); ++i) {
    const std::string_view full = withDescriptions.candidates[i];
    require(withoutDescriptions.candidates[i] == full.substr(0, full.find('\t')));
  }

  const Answer failing(words, true, true);
  if (withDescriptions.errorLine) {
    require(failing.outcome == Outcome::Failed && failing.channels.out.empty());
    require(failing.channels.err ==
            std::string(*withDescriptions.errorLine) + "Error: " + std::string(kDebugFailure) + "\n");
  } else {
    require(failing.outcome == Outcome::Ok && failing.channels.out == described.channels.out &&
            failing.channels.err == described.channels.err);
  }
  return 0;
}
