// Throughput and peak memory of ReadYAML on generated recipes of about
// 20 MiB (recipe_files.h): the recipe-shaped one, a long "up" list of plain,
// quoted and block-scalar lines and a large ignored key with nested mappings
// that is parsed but never decoded; and the configuration-like one, whose
// bulk is an ignored service catalogue. Prints MiB/s over several reads and
// the peak resident size (ru_maxrss) relative to the file size, each kind in
// a process of its own; the goals are at least 100 MiB/s and a peak of at
// most four times the file. ReadYAML logs a line on standard error at each
// read; standard error goes to /dev/null, so that the figures are all that
// the benchmark prints.
//
// Usage: tvane_read_recipe_bench [MiB] [reads] [recipe|config]
//        (defaults 20, 5 and both kinds)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "recipe_files.h"
#include "recipe/decoder.h"
#include "recipe/recipe.h"

extern char** environ;

namespace {

// Peak resident size of this process so far, in bytes (Linux reports KiB).
double peakResidentBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

// Writes the recipe in small pieces, so that generating it does not raise
// the peak that the reader is measured by.
std::uintmax_t writeRecipe(const std::filesystem::path& path, std::uintmax_t targetBytes,
                           tvane::bench::RecipeKind kind) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return 0;
  const std::uintmax_t written = tvane::bench::WriteRecipe(out, kind, targetBytes, 1);
  return std::fclose(out) == 0 ? written : 0;
}

// Runs this program again for one kind of file, so that each kind's peak is
// its own.
bool runForKind(const char* self, const std::string& mib, const std::string& reads, const char* kind) {
  std::string selfPath = "/proc/self/exe";
  std::string mibArg = mib;
  std::string readsArg = reads;
  std::string kindArg = kind;
  char* argv[] = {selfPath.data(), mibArg.data(), readsArg.data(), kindArg.data(), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, selfPath.c_str(), nullptr, nullptr, argv, environ) != 0) {
    std::fprintf(stderr, "%s: cannot run itself\n", self);
    return false;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc <= 3) {
    const std::string mibText = argc > 1 ? argv[1] : "20";
    const std::string readsText = argc > 2 ? argv[2] : "5";
    bool ok = true;
    for (const char* kind : {"recipe", "config"}) {
      std::printf("-- %s file\n", kind);
      std::fflush(stdout);
      ok = runForKind(argv[0], mibText, readsText, kind) && ok;
    }
    return ok ? 0 : 1;
  }
  const std::uintmax_t mib = std::strtoull(argv[1], nullptr, 10);
  const int reads = std::atoi(argv[2]);
  tvane::bench::RecipeKind kind{};
  if (!tvane::bench::ParseRecipeKind(argv[3], kind) || reads < 1) {
    std::fprintf(stderr, "usage: %s [MiB] [reads] [recipe|config]\n", argv[0]);
    return 2;
  }
  const int devNull = open("/dev/null", O_WRONLY);
  if (devNull < 0 || dup2(devNull, STDERR_FILENO) < 0) return 1;
  close(devNull);
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("tvane-read-recipe-bench-" + std::to_string(getpid()) + ".yaml");
  const double size = static_cast<double>(writeRecipe(path, mib << 20, kind));
  if (size == 0) {
    std::printf("cannot write %s\n", path.c_str());
    std::filesystem::remove(path);
    return 1;
  }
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
  tvane::recipe::yaml::ParseResult parsed = tvane::recipe::ParseRecipe(content.bytes.View());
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
