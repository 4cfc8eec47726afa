// Stands for a server that a recipe line starts in the background: it
// writes a line, runs for a while, and leaves <name>.stopped in the current
// folder when it ends, so that a later line can tell whether the run waited
// for it.
// Usage: server [seconds] [name]   (defaults 5 and server)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 5;
  const std::string name = argc > 2 ? argv[2] : "server";
  std::puts("serving");
  std::fflush(stdout);
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  std::ofstream(name + ".stopped") << "stopped\n";
  return 0;
}
