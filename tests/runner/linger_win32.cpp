// Stands for a long command of a recipe line on Windows (an installer, a
// server): writes its process id to <name>.pid in the current folder, so
// that a test can find it, then waits the given seconds and ends.
// Usage: tvane_linger <seconds> <name>
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string name = argv[2];
  // Written whole under another name first, so that the file never shows
  // half a number.
  std::ofstream(name + ".pid.part") << ::GetCurrentProcessId() << "\n";
  if (!::MoveFileExA((name + ".pid.part").c_str(), (name + ".pid").c_str(), MOVEFILE_REPLACE_EXISTING)) return 2;
  ::Sleep(static_cast<DWORD>(std::atoi(argv[1])) * 1000);
  return 0;
}
