// Writes each argument it was given (the program name left out) on a line
// of its own, in brackets, so that a case sees how the C runtime split the
// command line that started it: stray quotes or backslashes show at once.
#include <cstdio>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) std::printf("[%s]\n", argv[i]);
  return 0;
}
