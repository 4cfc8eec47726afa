// Lexical handling of Windows paths, needed by the PATHEXT search on every
// system so that it can be tested anywhere. Nothing here touches the file
// system.
#pragma once

#include <string>
#include <string_view>

namespace tvane::runner {

// Length of the volume name at the start: 2 for "C:", the whole
// "\\server\share" of a UNC path, else 0.
std::size_t WindowsVolumeLength(std::string_view path);

// Starts with a volume and a separator ("C:\x"), or is a UNC path.
bool IsAbsoluteWindowsPath(std::string_view path);

// Slashes become backslashes, repeated separators collapse, "." elements
// go, ".." elements take the previous element with them (or stay, at the
// start of a relative path); an empty result is ".".
std::string CleanWindowsPath(std::string_view path);

// The two joined with a backslash and cleaned.
std::string JoinWindowsPath(std::string_view directory, std::string_view name);

// A "." after the last colon, backslash or slash.
bool HasWindowsExtension(std::string_view path);

}  // namespace tvane::runner
