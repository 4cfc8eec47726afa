// The machine's processes as /proc lists them, for tests that look at what
// a run leaves behind. A test that makes itself the subreaper of what it
// starts (PR_SET_CHILD_SUBREAPER) gets every process the run leaves behind
// as a child of its own, and tells them from the machine's other processes
// by their parent.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace tvane::testing {

struct ProcessInfo {
  pid_t pid = 0;
  pid_t parent = 0;
  pid_t group = 0;
  char state = '?';
  std::string name;
};

inline std::optional<ProcessInfo> ReadProcess(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  if (!std::getline(file, stat)) return std::nullopt;
  // The name is in parentheses and may hold any byte; the fields after it
  // start behind the last closing one.
  const std::size_t open = stat.find('(');
  const std::size_t close = stat.rfind(')');
  if (open == std::string::npos || close == std::string::npos) return std::nullopt;
  ProcessInfo info;
  info.pid = pid;
  info.name = stat.substr(open + 1, close - open - 1);
  std::istringstream rest(stat.substr(close + 1));
  rest >> info.state >> info.parent >> info.group;
  return info;
}

inline std::vector<ProcessInfo> AllProcesses() {
  std::vector<ProcessInfo> processes;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      continue;
    }
    if (auto info = ReadProcess(std::stoi(name))) processes.push_back(*info);
  }
  return processes;
}

// Every living process below `root`, parents before their children.
inline std::vector<ProcessInfo> DescendantsOf(pid_t root) {
  const std::vector<ProcessInfo> processes = AllProcesses();
  std::vector<ProcessInfo> found;
  std::vector<pid_t> parents{root};
  while (!parents.empty()) {
    const pid_t parent = parents.back();
    parents.pop_back();
    for (const ProcessInfo& p : processes) {
      if (p.parent == parent && p.state != 'Z') {
        found.push_back(p);
        parents.push_back(p.pid);
      }
    }
  }
  return found;
}

inline std::vector<std::string> SortedNames(const std::vector<ProcessInfo>& processes) {
  std::vector<std::string> names;
  for (const ProcessInfo& p : processes) names.push_back(p.name);
  std::sort(names.begin(), names.end());
  return names;
}

// This process's children that still run, after those that have ended are
// reaped.
inline std::vector<ProcessInfo> RunningChildren() {
  while (::waitpid(-1, nullptr, WNOHANG) > 0) {
  }
  std::vector<ProcessInfo> children;
  for (const ProcessInfo& p : AllProcesses()) {
    if (p.parent == ::getpid() && p.state != 'Z') children.push_back(p);
  }
  return children;
}

// Ends every child, and the children that each one's end hands over to
// this process.
inline void EndChildren() {
  for (;;) {
    for (const ProcessInfo& p : RunningChildren()) ::kill(p.pid, SIGKILL);
    if (::waitpid(-1, nullptr, 0) < 0 && errno == ECHILD) return;
  }
}

}  // namespace tvane::testing
