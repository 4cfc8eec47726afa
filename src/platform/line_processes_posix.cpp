// The processes of a running line on POSIX, for passing an interrupt on to
// them and for ending them. A terminal's Ctrl-C reaches every process of the
// foreground group; the line shares this program's group, so the same set
// is the line's child and those of its descendants that are still in this
// group. A process that left it (setsid, a job of its own) was detached on
// purpose and is left alone, as the terminal leaves it.
//
// Linux lists every process with its parent and group in /proc; elsewhere
// only the child is known.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix_support.h"

namespace tvane::platform {

namespace {

struct ProcessEntry {
  pid_t pid = 0;
  pid_t parent = 0;
  pid_t group = 0;
};

#ifdef __linux__
// The parent and group from /proc/<pid>/stat: the fields after the name,
// which is in parentheses and may hold any byte, so they follow the last
// closing one.
bool readEntry(pid_t pid, ProcessEntry& entry) {
  const std::string path = "/proc/" + std::to_string(pid) + "/stat";
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) return false;
  char text[1024];
  ssize_t n = 0;
  do {
    n = ::read(fd.Get(), text, sizeof text - 1);
  } while (n < 0 && errno == EINTR);
  if (n <= 0) return false;
  text[n] = '\0';
  const std::string_view stat(text, static_cast<std::size_t>(n));
  const std::size_t close = stat.rfind(')');
  if (close == std::string_view::npos || close + 4 >= stat.size()) return false;
  // ") S ppid pgrp ..."
  char* rest = text + close + 4;
  char* end = nullptr;
  const long parent = std::strtol(rest, &end, 10);
  if (end == rest) return false;
  const long group = std::strtol(end, &rest, 10);
  if (rest == end) return false;
  entry = ProcessEntry{pid, static_cast<pid_t>(parent), static_cast<pid_t>(group)};
  return true;
}

std::vector<ProcessEntry> processTable() {
  std::vector<ProcessEntry> table;
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return table;
  while (const dirent* item = ::readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(item->d_name, &end, 10);
    if (pid <= 0 || *end != '\0') continue;
    ProcessEntry entry;
    if (readEntry(static_cast<pid_t>(pid), entry)) table.push_back(entry);
  }
  ::closedir(proc);
  return table;
}
#else
std::vector<ProcessEntry> processTable() { return {}; }
#endif

}  // namespace

std::vector<pid_t> LineProcesses(pid_t child) {
  std::vector<pid_t> line{child};
  std::vector<ProcessEntry> table;
  try {
    table = processTable();
  } catch (const std::bad_alloc&) {
    return line;
  }
  const pid_t group = ::getpgrp();
  // Parents before their children; a table is walked once per generation.
  for (std::size_t next = 0; next < line.size(); ++next) {
    for (const ProcessEntry& entry : table) {
      if (entry.parent == line[next] && entry.group == group &&
          std::find(line.begin(), line.end(), entry.pid) == line.end()) {
        line.push_back(entry.pid);
      }
    }
  }
  return line;
}

namespace {

// Stops the line's processes and lists them, again until no new one shows
// up: a process stopped can start no other, so none escapes between the
// listing and what is sent to them next.
std::vector<pid_t> stopLine(pid_t child) {
  std::vector<pid_t> stopped;
  for (int round = 0; round < 16; ++round) {
    bool more = false;
    for (const pid_t pid : LineProcesses(child)) {
      if (std::find(stopped.begin(), stopped.end(), pid) != stopped.end()) continue;
      ::kill(pid, SIGSTOP);
      stopped.push_back(pid);
      more = true;
    }
    if (!more) break;
  }
  return stopped;
}

}  // namespace

void SignalLine(pid_t child, int signo) {
  const std::vector<pid_t> line = stopLine(child);
  for (const pid_t pid : line) ::kill(pid, signo);
  for (const pid_t pid : line) ::kill(pid, SIGCONT);
}

void EndLineTree(pid_t child) {
  for (const pid_t pid : stopLine(child)) ::kill(pid, SIGKILL);
}

}  // namespace tvane::platform
