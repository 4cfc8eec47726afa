// Prints how long quoting and building a log line take, each as a ratio to
// copying the same bytes into a string in the same run, so that figures from
// different machines compare. Not a test: run it by hand after changing
// text/quote.cpp, text/categories.cpp or line_format.cpp.
//   build-x/native/tests/logging/tvane_logging_benchmark
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "logging/line_format.h"
#include "logging/logger.h"
#include "text/quote.h"

namespace {

using Clock = std::chrono::steady_clock;

template <typename F>
double NanosecondsPerCall(F&& f) {
  // Enough rounds for a few tens of milliseconds on the slowest input.
  constexpr int kRounds = 200000;
  const auto start = Clock::now();
  for (int i = 0; i < kRounds; ++i) f();
  const std::chrono::duration<double, std::nano> spent = Clock::now() - start;
  return spent.count() / kRounds;
}

volatile std::size_t sink;

// Counts the bytes of a line as the logger hands them over, in pieces.
class CountedPieces final : public tvane::logging::LinePieces {
 public:
  tvane::MaybeError Put(std::string_view piece) override {
    bytes += piece.size();
    return std::nullopt;
  }
  std::size_t bytes = 0;
};

}  // namespace

int main() {
  using tvane::text::AppendQuoted;
  using tvane::logging::WriteLine;
  struct Input {
    const char* name;
    std::string_view text;
  };
  const Input inputs[] = {
      {"ascii message", "o comando executado echo hello world && dir C:/Users/someone/project"},
      {"latin message", "o comando executado é echo olá mundo — ação concluída com êxito"},
      {"command output", "line one\r\nline two\twith tab\r\n\"quoted\" and C:\\path\\file\r\n"},
      {"cjk and emoji", "命令已执行 \U0001F600 コマンド 명령 실행됨 \U0001F680"},
  };
  const tvane::platform::CivilTime time{2024, 3, 5, 14, 7, 9, -3 * 3600};

  std::printf("%-16s %10s %10s %10s %8s %8s\n", "input", "copy ns", "quote ns", "line ns", "quote/x", "line/x");
  for (const auto& in : inputs) {
    std::string out;
    const double copy = NanosecondsPerCall([&] {
      out.clear();
      out.push_back('"');
      out.append(in.text);
      out.push_back('"');
      sink = out.size();
    });
    const double quote = NanosecondsPerCall([&] {
      out.clear();
      AppendQuoted(out, in.text, '"');
      sink = out.size();
    });
    // The logger's own step: the line built and handed over in pieces.
    const double line = NanosecondsPerCall([&] {
      CountedPieces pieces;
      (void)WriteLine(pieces, tvane::logging::kLinePieceSize, time, tvane::logging::Level::Info, in.text);
      sink = pieces.bytes;
    });
    std::printf("%-16s %10.1f %10.1f %10.1f %8.1f %8.1f\n", in.name, copy, quote, line, quote / copy, line / copy);
  }
  return 0;
}
