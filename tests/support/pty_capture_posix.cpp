// Runs a program with a pseudo-terminal of the given size as its standard
// input, output and error, and copies everything it writes there to this
// program's standard output byte for byte: the terminal is raw, so no line
// feed becomes a return and line feed. Ends with the program's exit status.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs("usage: pty_capture <columns> <rows> <program> [arguments...]\n", stderr);
    return 2;
  }
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    std::perror("posix_openpt");
    return 2;
  }
  const char* name = ::ptsname(master);
  const int slave = name != nullptr ? ::open(name, O_RDWR | O_NOCTTY) : -1;
  if (slave < 0) {
    std::perror("open pty");
    return 2;
  }
  termios mode{};
  ::tcgetattr(slave, &mode);
  ::cfmakeraw(&mode);
  ::tcsetattr(slave, TCSANOW, &mode);
  winsize size{};
  size.ws_col = static_cast<unsigned short>(std::atoi(argv[1]));
  size.ws_row = static_cast<unsigned short>(std::atoi(argv[2]));
  ::ioctl(slave, TIOCSWINSZ, &size);

  const pid_t child = ::fork();
  if (child < 0) return 2;
  if (child == 0) {
    ::setsid();
    ::ioctl(slave, TIOCSCTTY, 0);
    ::dup2(slave, STDIN_FILENO);
    ::dup2(slave, STDOUT_FILENO);
    ::dup2(slave, STDERR_FILENO);
    ::close(slave);
    ::close(master);
    ::execv(argv[3], argv + 3);
    std::perror("execv");
    ::_exit(127);
  }
  ::close(slave);
  // Read until the last holder of the terminal's other side has gone: EIO.
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n > 0) {
      std::fwrite(buffer, 1, static_cast<std::size_t>(n), stdout);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  std::fflush(stdout);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + WTERMSIG(status);
}
