// The program search: FindProgram asks the system, FindProgramWith takes
// the environment and the file queries through a seam, so that tests can
// drive both search styles with a made-up environment and file system.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "error.h"

namespace tvane::runner {

struct ProgramLookup {
  std::string path;    // may be set alongside a failure; never run then
  MaybeError failure;  // `exec: "<name>": <reason>`
};

// Where the system's search finds the program: the PATHEXT search of the
// current directory and %PATH% on Windows, $PATH elsewhere.
ProgramLookup FindProgram(std::string_view name);

struct ProgramSearchHost {
  // The value of a variable, or nothing when it does not exist. The Windows
  // style asks for "path" in lower case and relies on the host to compare
  // names without case, as Windows does.
  std::function<std::optional<std::string>(std::string_view)> environmentValue;
  std::function<platform::PathKind(std::string_view)> queryPath;
  std::function<std::optional<platform::FileIdentity>(std::string_view)> identifyFile;
};

// The host that asks the real system through platform.h.
const ProgramSearchHost& SystemSearchHost();

// Windows style, for a bare name: the extensions of PATHEXT (".com", ".exe",
// ".bat", ".cmd" when it is missing or empty), the current directory first
// unless NoDefaultCurrentDirectoryInExePath exists, then each entry of
// "path"; a hit relative to the current directory is refused. A name holding
// a colon, backslash or slash is probed as it stands.
//
// POSIX style: each entry of PATH (an empty entry is the current directory)
// for an executable regular file; a relative hit is refused. A name holding a
// slash is checked as it stands.
ProgramLookup FindProgramWith(std::string_view name, platform::ProgramSearchStyle style,
                              const ProgramSearchHost& host);

}  // namespace tvane::runner
