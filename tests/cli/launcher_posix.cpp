// Starts the program named by its first argument as a child, with the
// remaining arguments, waits for it and ends with its exit status. Copied
// under another name it plays a parent process of that name.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: launcher <program> [arguments...]\n", stderr);
    return 2;
  }
  const pid_t child = ::fork();
  if (child < 0) return 2;
  if (child == 0) {
    ::execv(argv[1], argv + 1);
    std::perror("execv");
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + WTERMSIG(status);
}
