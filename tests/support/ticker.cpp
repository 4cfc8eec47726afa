// A recipe line that runs for a while and says so as it goes: prints
// `count` lines "tick <n> café 中文" to standard output, one every
// `milliseconds`, each flushed at once.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: ticker <count> <milliseconds>\n", stderr);
    return 2;
  }
  const int count = std::atoi(argv[1]);
  const int milliseconds = std::atoi(argv[2]);
  for (int i = 1; i <= count; ++i) {
    std::printf("tick %d caf\xc3\xa9 \xe4\xb8\xad\xe6\x96\x87\n", i);
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
  return 0;
}
