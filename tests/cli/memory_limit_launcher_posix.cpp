// Starts the program named by its first argument with the remaining
// arguments, its address space limited to 256 MiB: enough for any normal
// run, so that a run asking for more meets out of memory as it would on a
// machine that has no more.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: memory_limit_launcher <program> [arguments...]\n", stderr);
    return 2;
  }
  const rlimit limit{256ul << 20, 256ul << 20};
  if (::setrlimit(RLIMIT_AS, &limit) != 0) {
    std::perror("setrlimit");
    return 2;
  }
  ::execv(argv[1], argv + 1);
  std::perror("execv");
  return 127;
}
