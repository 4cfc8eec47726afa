// Stands for a recipe line that handles Ctrl-C itself on Windows, as an
// installer or a migration does: it says that it has started (a file
// started.txt in the current folder), then waits. With "clean", Ctrl-C or
// Ctrl-Break makes it report on standard error, clean up for a while and
// write cleaned.txt before it ends with status 130; with "ignore" it takes
// no notice of them.
// Usage: tvane_interruptible clean|ignore
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

bool ignoring = false;

BOOL WINAPI onControl(DWORD type) {
  if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT) return FALSE;
  if (ignoring) return TRUE;
  std::fputs("caught Ctrl-C, cleaning up\n", stderr);
  std::fflush(stderr);
  ::Sleep(2000);
  std::ofstream("cleaned.txt") << "cleaned\n";
  ::ExitProcess(130);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  ignoring = std::strcmp(argv[1], "ignore") == 0;
  ::SetConsoleCtrlHandler(onControl, TRUE);
  std::fputs("working\n", stdout);
  std::fflush(stdout);
  std::ofstream("started.txt") << "started\n";
  ::Sleep(60000);
  return 0;
}
