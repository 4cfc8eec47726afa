// Runs commands in alternating rounds and prints each one's cost (time, and
// peak resident size beside it) as a ratio against the first, the baseline,
// measured in the same run. Every round
// runs each command once, in an order shuffled anew each time, so that the
// drift of a shared machine falls on all of them alike and no command always
// follows the same neighbour (a program started right after one that shares
// its libraries starts faster, which a fixed order would credit to one
// command every round); the spread of
// the per-round ratios shows how far one figure can be trusted. The load
// average is printed beside the figures, since wall time on a busy machine
// says little without it.
//
// Usage: tvane_compare_runs [--rounds N] [--warmup N] [--bytes N] [--quiet-spread X]
//          --run NAME [--at-most X | --at-least X] [--stderr pipe|terminal|file]
//                     [--against NAME [--against-at-most X]] [--peak-of BYTES [--peak-at-most X]]
//                     [--peak-at-most-mib X] [--status N] -- PROGRAM [ARGUMENTS...]
//          [--run ...]...
// With --bytes, each command is taken to process that many bytes: figures
// are then MiB/s and speed-ups (baseline time over time) instead of cost
// ratios (time over baseline time). A goal applies to that ratio, the
// mean's. Beside it stands the ratio of each command's best run: a shared
// machine only ever adds time, so the best runs show the programs' own
// costs even when the machine was not quiet. With --quiet-spread, a figure
// whose middle half of per-round ratios spans more than that share of their
// median is marked as measured on a machine that was not quiet.
//
// Standard streams are on the null device, except that --stderr gives a
// command's standard error a pipe or a pseudo-terminal (120 columns, TERM
// xterm-256color, CI and TVANE_NO_STATUS unset) that this program reads to
// its end while the command runs, as a person's terminal or a pipe's reader
// would; or a regular file in TMPDIR, empty at the start of each run and
// opened for appending as `2>>` opens it, removed after the run. --against
// prints, beside the ratio to the baseline, the ratio to an earlier command
// of the same run (with its own goal, if given).
// With --peak-of, a command's peak resident size is also given as a ratio
// against that many bytes (the size of what it holds, say), with
// --peak-at-most as the goal for that ratio; --peak-at-most-mib is a goal
// for the peak itself. A run that ends with another status than --status
// (0 unless given) is counted as failed.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "path_search.h"

extern char** environ;

namespace {

enum class ErrorStream { Null, Pipe, Terminal, File };

struct Command {
  std::string name;
  std::vector<std::string> argv;
  std::optional<double> atMost;
  std::optional<double> atLeast;
  ErrorStream error = ErrorStream::Null;
  std::optional<std::string> against;
  std::optional<double> againstAtMost;
  std::optional<double> peakOf;  // bytes
  std::optional<double> peakAtMost;
  std::optional<double> peakAtMostMiB;
  int status = 0;  // the exit status of a run that did its work
  std::vector<double> wall;  // seconds, one per counted round
  std::vector<double> cpu;   // user and system seconds of the process and its children
  std::vector<double> peak;  // largest resident size of the process or a child, MiB
  int failures = 0;
};


double now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

// The environment of a command whose standard error is a terminal or a
// pipe: a terminal that takes a status line, which nothing switches off.
std::vector<std::string> terminalEnvironment() {
  std::vector<std::string> entries;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    if (name != "TERM" && name != "CI" && name != "TVANE_NO_STATUS") entries.push_back(entry);
  }
  entries.emplace_back("TERM=xterm-256color");
  return entries;
}

// The reading end of a command's standard error, and the end it writes to.
struct ErrorEnds {
  int read = -1;
  int write = -1;
};

// The file that a command's standard error is appended to, empty.
std::string errorFilePath() {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/tvane_compare_runs." +
         std::to_string(getpid()) + ".log";
}

bool openErrorEnds(ErrorStream kind, ErrorEnds& ends) {
  if (kind == ErrorStream::File) {
    const int fd = open(errorFilePath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ends = {-1, fd};
    return true;
  }
  if (kind == ErrorStream::Pipe) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    ends = {fds[0], fds[1]};
    return true;
  }
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return false;
  const char* name = ptsname(master);
  const int slave = name != nullptr ? open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
  if (slave < 0) return false;
  winsize size{};
  size.ws_col = 120;
  size.ws_row = 40;
  ioctl(slave, TIOCSWINSZ, &size);
  ends = {master, slave};
  return true;
}

// Reads until every writer has gone: end of file on a pipe, EIO on a
// terminal whose other side is closed.
void drain(int fd) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) continue;
    if (n < 0 && errno == EINTR) continue;
    return;
  }
}

// Runs the command once with its standard streams on the null device, or
// its standard error on a pipe or a terminal read meanwhile.
bool runOnce(Command& command, bool counted) {
  ErrorEnds ends;
  if (command.error != ErrorStream::Null && !openErrorEnds(command.error, ends)) {
    const char* kind = command.error == ErrorStream::Pipe       ? "pipe"
                       : command.error == ErrorStream::Terminal ? "terminal"
                                                                : "file";
    std::fprintf(stderr, "cannot open a %s: %s\n", kind, std::strerror(errno));
    return false;
  }
  static const std::vector<std::string> environment = terminalEnvironment();
  std::vector<char*> envp;
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (ends.write >= 0) {
    posix_spawn_file_actions_adddup2(&actions, ends.write, STDERR_FILENO);
  } else {
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  }
  std::vector<char*> argv;
  for (std::string& arg : command.argv) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const double start = now();
  pid_t pid = -1;
  const int e = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(),
                            command.error == ErrorStream::Null || command.error == ErrorStream::File ? environ
                                                                                                     : envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (ends.write >= 0) close(ends.write);
  if (e != 0) {
    std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(e));
    if (ends.read >= 0) close(ends.read);
    return false;
  }
  if (ends.read >= 0) {
    drain(ends.read);
    close(ends.read);
  }
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) return false;
  }
  const double elapsed = now() - start;
  if (command.error == ErrorStream::File) unlink(errorFilePath().c_str());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != command.status) ++command.failures;
  if (counted) {
    command.wall.push_back(elapsed);
    command.cpu.push_back(seconds(usage.ru_utime) + seconds(usage.ru_stime));
    command.peak.push_back(static_cast<double>(usage.ru_maxrss) / 1024.0);  // Linux counts KiB
  }
  return true;
}

double mean(const std::vector<double>& values) {
  double sum = 0;
  for (double v : values) sum += v;
  return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

// The value below which `share` of the sorted values lie, interpolated.
double quantile(const std::vector<double>& sorted, double share) {
  if (sorted.empty()) return 0;
  const double at = share * static_cast<double>(sorted.size() - 1);
  const auto low = static_cast<std::size_t>(at);
  const std::size_t high = std::min(low + 1, sorted.size() - 1);
  return sorted[low] + (sorted[high] - sorted[low]) * (at - static_cast<double>(low));
}

void printLoad(const char* when) {
  double load[3] = {0, 0, 0};
  if (getloadavg(load, 3) == 3) std::printf("load average %s: %.2f %.2f %.2f\n", when, load[0], load[1], load[2]);
}

// The peak against the bytes a command holds, and the goals on the peak.
// The peak of a round is the largest of the process and the children it
// waited for, never below what the measuring process itself has resident.
void printPeakGoals(const Command& c) {
  if (!c.peakOf && !c.peakAtMostMiB) return;
  const double peak = mean(c.peak);
  std::printf("    peak %.1f MiB", peak);
  if (c.peakOf && *c.peakOf > 0) {
    const double ratio = peak * (1 << 20) / *c.peakOf;
    std::printf(", %.3fx of %.1f MiB", ratio, *c.peakOf / (1 << 20));
    if (c.peakAtMost) {
      std::printf(" [goal <= %.2fx: %s]", *c.peakAtMost, ratio <= *c.peakAtMost ? "met" : "NOT met");
    }
  }
  if (c.peakAtMostMiB) {
    std::printf(" [goal < %.1f MiB: %s]", *c.peakAtMostMiB, peak < *c.peakAtMostMiB ? "met" : "NOT met");
  }
  std::printf("\n");
}

int usage(const char* self) {
  std::fprintf(stderr,
               "usage: %s [--rounds N] [--warmup N] [--bytes N] [--quiet-spread X] --run NAME "
               "[--at-most X | --at-least X] [--stderr pipe|terminal|file] [--against NAME [--against-at-most X]] "
               "[--peak-of BYTES [--peak-at-most X]] [--peak-at-most-mib X] [--status N] -- "
               "PROGRAM [ARGUMENTS...] [--run ...]...\n",
               self);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 30;
  int warmup = 3;
  double bytes = 0;
  std::optional<double> quietSpread;
  std::vector<Command> commands;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--rounds" && i + 1 < argc) {
      rounds = std::atoi(argv[++i]);
    } else if (arg == "--warmup" && i + 1 < argc) {
      warmup = std::atoi(argv[++i]);
    } else if (arg == "--bytes" && i + 1 < argc) {
      bytes = std::strtod(argv[++i], nullptr);
    } else if (arg == "--quiet-spread" && i + 1 < argc) {
      quietSpread = std::strtod(argv[++i], nullptr);
    } else if (arg == "--run" && i + 1 < argc) {
      Command command;
      command.name = argv[++i];
      for (++i; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--at-most") == 0 && i + 1 < argc) {
          command.atMost = std::strtod(argv[++i], nullptr);
        } else if (std::strcmp(argv[i], "--at-least") == 0 && i + 1 < argc) {
          command.atLeast = std::strtod(argv[++i], nullptr);
        } else if (std::strcmp(argv[i], "--stderr") == 0 && i + 1 < argc) {
          const std::string kind = argv[++i];
          if (kind == "pipe") {
            command.error = ErrorStream::Pipe;
          } else if (kind == "terminal") {
            command.error = ErrorStream::Terminal;
          } else if (kind == "file") {
            command.error = ErrorStream::File;
          } else {
            return usage(argv[0]);
          }
        } else if (std::strcmp(argv[i], "--against") == 0 && i + 1 < argc) {
          command.against = argv[++i];
        } else if (std::strcmp(argv[i], "--against-at-most") == 0 && i + 1 < argc) {
          command.againstAtMost = std::strtod(argv[++i], nullptr);
        } else if (std::strcmp(argv[i], "--peak-of") == 0 && i + 1 < argc) {
          command.peakOf = std::strtod(argv[++i], nullptr);
        } else if (std::strcmp(argv[i], "--peak-at-most") == 0 && i + 1 < argc) {
          command.peakAtMost = std::strtod(argv[++i], nullptr);
        } else if (std::strcmp(argv[i], "--peak-at-most-mib") == 0 && i + 1 < argc) {
          command.peakAtMostMiB = std::strtod(argv[++i], nullptr);
        } else if (std::strcmp(argv[i], "--status") == 0 && i + 1 < argc) {
          command.status = std::atoi(argv[++i]);
        } else {
          return usage(argv[0]);
        }
      }
      for (++i; i < argc && std::strcmp(argv[i], "--run") != 0; ++i) command.argv.emplace_back(argv[i]);
      --i;
      if (command.argv.empty()) return usage(argv[0]);
      // Not found: left as given, for the start to fail with its own error.
      if (std::string found = tvane::bench::FindInPath(command.argv[0]); !found.empty()) command.argv[0] = found;
      commands.push_back(std::move(command));
    } else {
      return usage(argv[0]);
    }
  }
  if (commands.size() < 2 || rounds < 1) return usage(argv[0]);

  printLoad("before");
  const std::size_t n = commands.size();
  std::vector<std::size_t> order(n);
  for (std::size_t k = 0; k < n; ++k) order[k] = k;
  std::mt19937 shuffler(20261217);  // the same orders in every run of the same commands
  for (int round = -warmup; round < rounds; ++round) {
    std::shuffle(order.begin(), order.end(), shuffler);
    for (const std::size_t k : order) {
      if (!runOnce(commands[k], round >= 0)) return 1;
    }
  }
  printLoad("after ");

  const Command& base = commands.front();
  const double baseWall = mean(base.wall);
  const double baseCpu = mean(base.cpu);
  const bool speed = bytes > 0;
  const double mib = bytes / (1 << 20);
  std::printf("%d rounds (after %d unmeasured), each command once a round, in a shuffled order\n", rounds, warmup);
  const double basePeak = mean(base.peak);
  std::printf("  %-32s %9.3f ms wall, %9.3f ms cpu, %7.1f MiB peak", base.name.c_str(), baseWall * 1e3, baseCpu * 1e3,
              basePeak);
  if (speed) std::printf(", %.1f MiB/s", mib / baseWall);
  std::printf("%s\n", base.failures ? "  [FAILED in some runs]" : "");
  for (std::size_t k = 1; k < n; ++k) {
    const Command& c = commands[k];
    std::vector<double> ratios;
    for (std::size_t r = 0; r < c.wall.size(); ++r) {
      ratios.push_back(speed ? base.wall[r] / c.wall[r] : c.wall[r] / base.wall[r]);
    }
    std::sort(ratios.begin(), ratios.end());
    const double wall = mean(c.wall);
    const double cpu = mean(c.cpu);
    const double ratio = speed ? baseWall / wall : wall / baseWall;
    const double cpuRatio = speed ? baseCpu / cpu : cpu / baseCpu;
    const double peak = mean(c.peak);
    std::printf("  %-32s %9.3f ms wall, %9.3f ms cpu, %7.1f MiB peak", c.name.c_str(), wall * 1e3, cpu * 1e3, peak);
    if (speed) std::printf(", %.1f MiB/s", mib / wall);
    std::printf("%s\n", c.failures ? "  [FAILED in some runs]" : "");
    const double baseBest = *std::min_element(base.wall.begin(), base.wall.end());
    const double best = *std::min_element(c.wall.begin(), c.wall.end());
    const double median = quantile(ratios, 0.5);
    const double lowQuarter = quantile(ratios, 0.25);
    const double highQuarter = quantile(ratios, 0.75);
    std::printf(
        "    %s %.3fx (per round: median %.3f, middle half %.3f-%.3f, all %.3f-%.3f); cpu %.3fx; best %.3fx; "
        "peak %.2fx",
        speed ? "speed-up" : "ratio", ratio, median, lowQuarter, highQuarter, ratios.front(), ratios.back(), cpuRatio,
        speed ? baseBest / best : best / baseBest, basePeak > 0 ? peak / basePeak : 0.0);
    if (c.atMost || c.atLeast) {
      const bool met = c.atMost ? ratio <= *c.atMost : ratio >= *c.atLeast;
      std::printf(" [goal %s %.2fx: %s]", c.atMost ? "<=" : ">=", c.atMost ? *c.atMost : *c.atLeast,
                  met ? "met" : "NOT met");
    }
    std::printf("\n");
    printPeakGoals(c);
    // A shared machine now and then slows whole runs down by half as much
    // again, whichever program they are; per-round ratios then scatter far
    // more than on a quiet machine, and the figure is not the program's own.
    const double spread = median > 0 ? (highQuarter - lowQuarter) / median : 0;
    if (quietSpread && spread > *quietSpread) {
      std::printf("    [not quiet: the middle half of the rounds spans %.0f%% of their median, more than %.0f%%; "
                  "measure again]\n",
                  spread * 100, *quietSpread * 100);
    }
    if (c.against && !speed) {
      const auto other = std::find_if(commands.begin(), commands.end(),
                                      [&c](const Command& o) { return o.name == *c.against; });
      if (other == commands.end() || other->wall.size() != c.wall.size()) {
        std::printf("    against %s: no such command\n", c.against->c_str());
        continue;
      }
      std::vector<double> against;
      for (std::size_t r = 0; r < c.wall.size(); ++r) against.push_back(c.wall[r] / other->wall[r]);
      std::sort(against.begin(), against.end());
      const double againstRatio = wall / mean(other->wall);
      std::printf("    against %s: ratio %.3fx (per round: median %.3f, middle half %.3f-%.3f); cpu %.3fx",
                  c.against->c_str(), againstRatio, quantile(against, 0.5), quantile(against, 0.25),
                  quantile(against, 0.75), cpu / mean(other->cpu));
      if (c.againstAtMost) {
        std::printf(" [goal <= %.2fx: %s]", *c.againstAtMost, againstRatio <= *c.againstAtMost ? "met" : "NOT met");
      }
      std::printf("\n");
    }
  }
  bool failed = false;
  for (const Command& c : commands) failed = failed || c.failures > 0;
  return failed ? 1 : 0;
}
