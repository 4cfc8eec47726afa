/*
 * Turns a bare program name into a path by one of two searches, chosen by the style argument and
 * not by the system the code runs on. Both reach the environment and the files only through the
 * ProgramSearchHost they are given. The Windows search reads its extension list once, then probes
 * one base path after another with it; the POSIX search tests one candidate for each directory. A
 * hit that is refused comes back with both its path and a failure, so callers must test the
 * failure and not whether the path is empty.
 */
#include "runner/program_search.h"

#include <vector>

#include "runner/messages.h"
#include "text/ascii_case.h"
#include "runner/windows_path.h"

namespace tvane::runner {

namespace {

using platform::ProgramSearchStyle;

// Splits PATHEXT at semicolons into lower-case extensions, skipping empty pieces and adding a
// missing dot: "EXE;;.Bat" gives ".exe" and ".bat". A value of semicolons alone gives an empty
// list, which probe treats as a case of its own.
std::vector<std::string> extensionList(const std::optional<std::string>& pathext) {
  if (!pathext || pathext->empty()) return {".com", ".exe", ".bat", ".cmd"};
  std::vector<std::string> extensions;
  const std::string value = text::AsciiLower(*pathext);
  std::size_t start = 0;
  // With "<=" the piece after the last semicolon is visited too; start then becomes size + 1,
  // which ends the loop.
  while (start <= value.size()) {
    std::size_t end = value.find(';', start);
    if (end == std::string::npos) end = value.size();
    std::string piece = value.substr(start, end - start);
    if (!piece.empty()) extensions.push_back(piece.front() == '.' ? piece : "." + piece);
    start = end + 1;
  }
  return extensions;
}

// Semicolons inside double quotes belong to the entry; the quotes go.
std::vector<std::string> splitWindowsSearchPath(std::string_view value) {
  std::vector<std::string> entries;
  // An empty value has no entries, while ";" has two empty ones, each of which Find takes as the
  // current directory.
  if (value.empty()) return entries;
  std::string entry;
  bool quoted = false;
  for (const char c : value) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ';' && !quoted) {
      entries.push_back(std::move(entry));
      // The move leaves the string in an unspecified state, so it is emptied before the next entry
      // is gathered.
      entry.clear();
    } else {
      entry += c;
    }
  }
  entries.push_back(std::move(entry));
  return entries;
}

class WindowsSearch {
 public:
  WindowsSearch(std::string_view name, const ProgramSearchHost& host)
      : name_(name), host_(host), extensions_(extensionList(host.environmentValue("PATHEXT"))) {}

  ProgramLookup Find() const {
    if (name_.find_first_of(":\\/") != std::string_view::npos) {
      // A name with a separator or colon is accepted even when it is relative, since the caller
      // spelled the location out.
      if (auto hit = probe(std::string(name_))) return {*hit, std::nullopt};
      return {"", LookupFailure(name_, kNotFoundInWindowsPath)};
    }
    std::optional<std::string> currentDirectoryHit;
    // Only the existence of the variable counts; an empty value also turns this probe off.
    if (!host_.environmentValue("NoDefaultCurrentDirectoryInExePath")) {
      currentDirectoryHit = probe(std::string(name_));
    }
    const std::string searchPath = host_.environmentValue("path").value_or("");
    for (const std::string& entry : splitWindowsSearchPath(searchPath)) {
      const std::string base = entry.empty() ? std::string(name_) : JoinWindowsPath(entry, name_);
      const std::optional<std::string> hit = probe(base);
      if (!hit) continue;
      // The search path must lead to the very file found in the current directory. If its first
      // hit is another file, the current directory's one would win, and that is refused; if both
      // are the same file, the search path's hit goes on to the next check.
      if (currentDirectoryHit && !sameFile(*currentDirectoryHit, *hit)) {
        return {*currentDirectoryHit, LookupFailure(name_, kRelativeToCurrentDirectory)};
      }
      // An entry such as "bin" gives "bin\tool.exe", whose meaning depends on the current
      // directory.
      if (!IsAbsoluteWindowsPath(*hit)) return {*hit, LookupFailure(name_, kRelativeToCurrentDirectory)};
      return {*hit, std::nullopt};
    }
    if (currentDirectoryHit) {
      return {*currentDirectoryHit, LookupFailure(name_, kRelativeToCurrentDirectory)};
    }
    return {"", LookupFailure(name_, kNotFoundInWindowsPath)};
  }

 private:
  bool isFile(const std::string& path) const {
    const platform::PathKind kind = host_.queryPath(path);
    return kind.exists && !kind.directory;
  }

  // Tries the base as it stands only when it already has an extension or when the list is empty.
  // "tool.exe" is therefore tried before "tool.exe.com", while a file named plain "tool" is passed
  // over as long as there are extensions to add.
  std::optional<std::string> probe(const std::string& base) const {
    if (extensions_.empty()) {
      if (isFile(base)) return base;
      return std::nullopt;
    }
    if (HasWindowsExtension(base) && isFile(base)) return base;
    for (const std::string& extension : extensions_) {
      std::string candidate = base + extension;
      if (isFile(candidate)) return candidate;
    }
    return std::nullopt;
  }

  // A file that cannot be examined is not known to be the same.
  bool sameFile(const std::string& a, const std::string& b) const {
    const auto first = host_.identifyFile(a);
    const auto second = host_.identifyFile(b);
    return first && second && *first == *second;
  }

  // The name and the host are borrowed, so both must outlive this object.
  std::string_view name_;
  const ProgramSearchHost& host_;
  std::vector<std::string> extensions_;
};

ProgramLookup findPosix(std::string_view name, const ProgramSearchHost& host) {
  const auto runnable = [&](const std::string& path) {
    const platform::PathKind kind = host.queryPath(path);
    return kind.executable && !kind.directory;
  };
  if (name.find('/') != std::string_view::npos) {
    if (runnable(std::string(name))) return {std::string(name), std::nullopt};
    return {"", LookupFailure(name, kNotFoundInPosixPath)};
  }
  const std::string searchPath = host.environmentValue("PATH").value_or("");
  if (searchPath.empty()) return {"", LookupFailure(name, kNotFoundInPosixPath)};
  std::size_t start = 0;
  // As "<=" also visits the end, a trailing colon yields a last, empty entry: "/bin:" searches
  // /bin, then the current directory.
  while (start <= searchPath.size()) {
    std::size_t end = searchPath.find(':', start);
    if (end == std::string::npos) end = searchPath.size();
    const std::string_view directory = std::string_view(searchPath).substr(start, end - start);
    std::string candidate(name);
    if (!directory.empty()) {
      candidate = std::string(directory) + (directory.back() == '/' ? "" : "/") + candidate;
    }
    if (runnable(candidate)) {
      // The first runnable candidate settles the search: a relative one is refused at once, even
      // if a later directory holds the program too.
      if (candidate.front() != '/') return {candidate, LookupFailure(name, kRelativeToCurrentDirectory)};
      return {candidate, std::nullopt};
    }
    start = end + 1;
  }
  return {"", LookupFailure(name, kNotFoundInPosixPath)};
}

}  // namespace

const ProgramSearchHost& SystemSearchHost() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // for callers.
  static const ProgramSearchHost host{platform::EnvironmentValue, platform::QueryPath,
                                      platform::IdentifyFile};
  return host;
}

ProgramLookup FindProgramWith(std::string_view name, ProgramSearchStyle style,
                              const ProgramSearchHost& host) {
  if (style == ProgramSearchStyle::WindowsPathExt) return WindowsSearch(name, host).Find();
  return findPosix(name, host);
}

ProgramLookup FindProgram(std::string_view name) {
  return FindProgramWith(name, platform::Conventions().search, SystemSearchHost());
}

}  // namespace tvane::runner
