// Throughput and peak memory of ReadYAML on a generated recipe of about
// 20 MiB: a long "up" list of plain, quoted and block-scalar lines, and a
// large ignored key with nested mappings that is parsed but never decoded.
// Prints MiB/s over several reads and the peak resident size (ru_maxrss)
// relative to the file size; the goals are at least 100 MiB/s and a peak of
// at most four times the file. ReadYAML logs a line on standard error at
// each read; standard error goes to /dev/null, so that the figures are all
// that the benchmark prints.
//
// Usage: tvane_read_recipe_bench [MiB] [reads]   (defaults 20 and 5)
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/platform.h"
#include "recipe/decoder.h"
#include "recipe/recipe.h"

namespace {

// Peak resident size of this process so far, in bytes (Linux reports KiB).
double peakResidentBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

// Writes the recipe in small pieces, so that generating it does not raise
// the peak that the reader is measured by.
std::uintmax_t writeRecipe(const std::filesystem::path& path, std::uintmax_t targetBytes) {
  std::ofstream out(path, std::ios::binary);
  std::uintmax_t written = 0;
  std::string chunk;
  auto flush = [&] {
    out << chunk;
    written += chunk.size();
    chunk.clear();
  };
  chunk += "# generated recipe\nup:\n";
  for (int i = 0; written + chunk.size() < targetBytes * 6 / 10; ++i) {
    std::string n = std::to_string(i);
    chunk += "  - echo plain line " + n + " with a few words && cd build\n";
    chunk += "  - \"echo \\\"quoted\\\" line " + n + "\\twith an escape\"\n";
    chunk += "  - 'echo single quoted " + n + " it''s here'\n";
    chunk += "  - |\n    echo block line one " + n + "\n    echo block line two\n";
    chunk += "  - >-\n    echo folded " + n + "\n    continued here\n";
    if (chunk.size() > 1 << 16) flush();
  }
  chunk += "ignored:\n";
  for (int i = 0; written + chunk.size() < targetBytes; ++i) {
    std::string n = std::to_string(i);
    chunk += "  section" + n + ":\n    name: value " + n + "\n    nested:\n      a: 1\n      b: [x, y, z]\n";
    chunk += "      deeper: {k: v, list: [1, 2, 3]}\n";
    if (chunk.size() > 1 << 16) flush();
  }
  chunk += "down:\n  - echo done\n";
  flush();
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  const std::uintmax_t mib = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 20;
  const int reads = argc > 2 ? std::atoi(argv[2]) : 5;
  const int devNull = open("/dev/null", O_WRONLY);
  if (devNull < 0 || dup2(devNull, STDERR_FILENO) < 0) return 1;
  close(devNull);
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("tvane-read-recipe-bench-" + std::to_string(getpid()) + ".yaml");
  const double size = static_cast<double>(writeRecipe(path, mib << 20));
  const double before = peakResidentBytes();

  double best = 1e300;
  double total = 0;
  std::size_t lines = 0;
  for (int i = 0; i < reads; ++i) {
    auto start = std::chrono::steady_clock::now();
    tvane::recipe::ReadResult result = tvane::recipe::FileReader{path.string()}.ReadYAML();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (result.error) {
      std::printf("read failed: %s\n", result.error->Text().c_str());
      std::filesystem::remove(path);
      return 1;
    }
    lines = result.data.Up.size() + result.data.Down.size();
    best = std::min(best, seconds);
    total += seconds;
  }
  const double peak = peakResidentBytes();

  // Where the time goes: the same steps one by one.
  using Clock = std::chrono::steady_clock;
  auto t0 = Clock::now();
  tvane::platform::FileContent content = tvane::platform::ReadWholeFile(path.string());
  if (content.failure) {
    std::printf("cannot read the recipe again: %s\n", content.failure->systemText.c_str());
    std::filesystem::remove(path);
    return 1;
  }
  auto t1 = Clock::now();
  tvane::recipe::yaml::ParseResult parsed = tvane::recipe::ParseRecipe(content.bytes);
  auto t2 = Clock::now();
  tvane::recipe::ReadResult decoded = tvane::recipe::DecodeDocument(parsed.document.get());
  auto t3 = Clock::now();
  auto sec = [](auto d) { return std::chrono::duration<double>(d).count(); };
  const std::size_t nodes = parsed.document ? parsed.document->nodes.size() : 0;
  std::filesystem::remove(path);

  const double fileMiB = size / (1 << 20);
  std::printf("file: %.1f MiB, %zu recipe lines\n", fileMiB, lines);
  std::printf("ReadYAML: best %.3f s (%.1f MiB/s), mean %.3f s (%.1f MiB/s) over %d reads [goal >= 100 MiB/s]\n", best,
              fileMiB / best, total / reads, fileMiB * reads / total, reads);
  std::printf("peak resident: %.1f MiB = %.2fx the file; %.1f MiB before reading, so %.2fx for the reader [goal <= 4x]\n",
              peak / (1 << 20), peak / size, before / (1 << 20), (peak - before) / size);
  std::printf("steps: read file %.3f s, parse (syntax layer) %.3f s, decode %.3f s; %zu nodes (%.0f bytes of file each)\n",
              sec(t1 - t0), sec(t2 - t1), sec(t3 - t2), nodes, size / static_cast<double>(nodes ? nodes : 1));
  return decoded.error ? 1 : 0;
}
