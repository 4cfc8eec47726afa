#include "cli/entry.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  tvane::cli::Main(tvane::platform::ProcessArguments(argc, argv));
  return 0;
}
