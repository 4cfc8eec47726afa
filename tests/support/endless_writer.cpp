// A child that writes to standard output without end, as `yes` does, and
// stops only when a write fails: the pipe's reader has gone.
#include <cstdio>
#include <cstring>

int main() {
  static char block[65536];
  std::memset(block, 'y', sizeof block);
  while (std::fwrite(block, 1, sizeof block, stdout) == sizeof block && std::fflush(stdout) == 0) {
  }
  return 1;
}
