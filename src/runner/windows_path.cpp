/*
 * Treats paths purely as text, taking both slashes as separators. The volume length is the base of
 * the rest: it decides whether a path is absolute and which prefix cleaning leaves out of its
 * element handling. Joining relies on cleaning to collapse a doubled separator.
 */
#include "runner/windows_path.h"

#include <vector>

namespace tvane::runner {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool isUnc(std::string_view path) {
  return path.size() > 2 && isSeparator(path[0]) && isSeparator(path[1]) && !isSeparator(path[2]);
}

}  // namespace

std::size_t WindowsVolumeLength(std::string_view path) {
  if (path.size() >= 2 && isAsciiLetter(path[0]) && path[1] == ':') return 2;
  if (!isUnc(path)) return 0;
  // "\\server\share": the server name, then the share name up to the next
  // separator.
  std::size_t i = 2;
  while (i < path.size() && !isSeparator(path[i])) ++i;
  // "\\server" alone, with no share after it, has no volume.
  if (i == path.size()) return 0;
  ++i;
  if (i == path.size() || isSeparator(path[i])) return 0;
  while (i < path.size() && !isSeparator(path[i])) ++i;
  return i;
}

bool IsAbsoluteWindowsPath(std::string_view path) {
  const std::size_t volume = WindowsVolumeLength(path);
  // "\x" has a root but no volume, so it still depends on the current drive and is not absolute.
  if (volume == 0) return false;
  if (isUnc(path)) return true;
  // "C:x" is relative to the current directory of drive C, hence the separator required after the
  // volume.
  return volume < path.size() && isSeparator(path[volume]);
}

std::string CleanWindowsPath(std::string_view path) {
  const std::size_t volumeLength = WindowsVolumeLength(path);
  std::string result(path.substr(0, volumeLength));
  for (char& c : result) {
    if (c == '/') c = '\\';
  }
  const std::string_view rest = path.substr(volumeLength);
  const bool rooted = !rest.empty() && isSeparator(rest[0]);

  // The elements are views into the path and serve as a stack that ".." pops.
  std::vector<std::string_view> elements;
  std::size_t start = 0;
  while (start <= rest.size()) {
    std::size_t end = start;
    while (end < rest.size() && !isSeparator(rest[end])) ++end;
    const std::string_view element = rest.substr(start, end - start);
    if (element == "..") {
      // "a\..\..\b" becomes "..\b": the first ".." removes "a", the second finds nothing to remove
      // and stays. Below a root it is dropped instead, so "C:\..\x" becomes "C:\x".
      if (!elements.empty() && elements.back() != "..") {
        elements.pop_back();
      } else if (!rooted) {
        elements.push_back(element);
      }
    } else if (!element.empty() && element != ".") {
      elements.push_back(element);
    }
    start = end + 1;
  }

  if (rooted) result += '\\';
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (i > 0) result += '\\';
    result += elements[i];
  }
  if (!rooted && elements.empty()) result += '.';
  return result;
}

std::string JoinWindowsPath(std::string_view directory, std::string_view name) {
  return CleanWindowsPath(std::string(directory) + "\\" + std::string(name));
}

bool HasWindowsExtension(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::size_t separator = path.find_last_of(":\\/");
  // The dot in "dir.d\tool" belongs to the directory and does not count; a leading one, as in
  // ".profile", does.
  return separator == std::string_view::npos || dot > separator;
}

}  // namespace tvane::runner
