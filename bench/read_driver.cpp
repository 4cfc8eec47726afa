// A small driver of the recipe reader, built by scripts/build-reader against
// the libraries of any commit, so that two builds can be compared on the
// same files. It uses only FileReader::ReadYAML, which every version has,
// declared in recipe.h or, in older trees, file_reader.h.
//
//   read_driver outcome <file>...   each file's record or error text
//   read_driver read <file>         one read, as `tvane up` does it
//
// The reader logs on standard error; that goes to the null device, so only
// the outcome is compared.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#if __has_include("recipe/recipe.h")
#include "recipe/recipe.h"
#else
#include "recipe/file_reader.h"
#endif

namespace {

// Bytes outside printable ASCII, and the backslash, as \xHH, so that every
// line of the record is one line of the report.
void printEscaped(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out.push_back(static_cast<char>(c));
    } else {
      char code[5];
      std::snprintf(code, sizeof code, "\\x%02X", c);
      out += code;
    }
  }
  std::printf("%s\n", out.c_str());
}

void printList(const char* name, const std::vector<std::string>& lines) {
  std::printf("%s %zu\n", name, lines.size());
  for (const std::string& line : lines) printEscaped(line);
}

}  // namespace

int main(int argc, char** argv) {
  const int devNull = open("/dev/null", O_WRONLY);
  if (devNull < 0 || dup2(devNull, STDERR_FILENO) < 0) return 2;
  close(devNull);
  if (argc >= 3 && std::strcmp(argv[1], "outcome") == 0) {
    for (int i = 2; i < argc; ++i) {
      const tvane::recipe::ReadResult result = tvane::recipe::FileReader{argv[i]}.ReadYAML();
      std::printf("== %s\n", argv[i]);
      if (result.error) {
        std::printf("error\n");
        printEscaped(result.error->Text());
      } else {
        printList("up", result.data.Up);
        printList("down", result.data.Down);
      }
    }
    return std::fflush(stdout) == 0 ? 0 : 2;
  }
  if (argc == 3 && std::strcmp(argv[1], "read") == 0) {
    const tvane::recipe::ReadResult result = tvane::recipe::FileReader{argv[2]}.ReadYAML();
    std::printf("%s: %zu up, %zu down\n", result.error ? "error" : "ok", result.data.Up.size(),
                result.data.Down.size());
    return result.error ? 1 : 0;
  }
  std::fprintf(stdout, "usage: %s outcome <file>... | read <file>\n", argv[0]);
  return 2;
}
