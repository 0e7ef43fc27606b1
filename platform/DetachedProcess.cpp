/*
 * Forks twice and reports back over a close-on-exec pipe. The intermediate sends the program's pid
 * and exits, which orphans the program; the program writes only if a step before or at exec fails.
 * A successful exec closes the last write end, so the caller reads until end of file and then
 * judges by the reports it got.
 */
#include "platform/DetachedProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velmora {
namespace {

// What the intermediate and the started program tell the caller through the
// pipe: the program's pid, or the errno of a failed step before exec.
struct Report {
  // Small enough for a pipe write to be atomic, so reports from the two processes cannot
  // interleave.
  char kind;  // 'p' pid, 'e' error
  int value;
};

// Only async-signal-safe calls from here to exec: the caller may have threads.
void writeReport(int fd, char kind, int value) {
  const Report report{kind, value};
  ssize_t written;
  do {
    written = ::write(fd, &report, sizeof report);
  } while (written < 0 && errno == EINTR);
}

// Ignored signals and the blocked mask survive exec, so both must be reset here. SIGKILL and
// SIGSTOP cannot be changed.
void restoreSignals() {
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig) {
    if (sig == SIGKILL || sig == SIGSTOP) continue;
    (void)::sigaction(sig, &defaults, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  (void)::sigprocmask(SIG_SETMASK, &none, nullptr);
}

[[noreturn]] void execProgram(const DetachedStart& start, char* const* argv, int reportFd) {
  if (start.ownProcessGroup && ::setpgid(0, 0) != 0) {
    writeReport(reportFd, 'e', errno);
    ::_exit(127);
  }
  if (!start.directory.empty() && ::chdir(start.directory.c_str()) != 0) {
    writeReport(reportFd, 'e', errno);
    ::_exit(127);
  }
  const int null = ::open("/dev/null", O_RDWR);
  if (null >= 0) {
    // dup2 leaves its copies open across exec. The extra descriptor is closed only if it is not
    // itself one of the standard three.
    for (int fd = 0; fd <= 2; ++fd) (void)::dup2(null, fd);
    if (null > 2) ::close(null);
  }
  restoreSignals();
  ::execv(argv[0], argv);
  // Reached only when execv failed, as it does not return on success.
  writeReport(reportFd, 'e', errno);
  ::_exit(127);
}

// Reads the reports until every writer has gone (the program executed, or
// the processes ended).
void readReports(int fd, pid_t& pid, int& error) {
  Report report{};
  size_t have = 0;
  for (;;) {
    // A read may end inside a report, so the next one continues at byte `have`; only a complete
    // report is interpreted.
    const ssize_t got = ::read(fd, reinterpret_cast<char*>(&report) + have, sizeof report - have);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;
    have += static_cast<size_t>(got);
    if (have < sizeof report) continue;
    if (report.kind == 'p') pid = report.value;
    if (report.kind == 'e') error = report.value;
    have = 0;
  }
}

}  // namespace

Result<pid_t> startDetached(const DetachedStart& start) {
  if (start.argv.empty() || start.argv[0].empty()) return fail("No program to start");
  // Built before the fork, because allocating memory is not async-signal-safe in the child. The
  // pointers borrow from `start`, and execv does not modify the words.
  std::vector<char*> argv;
  for (const auto& word : start.argv) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);

  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0)
    return fail("Unable to start " + start.argv[0] + ": " + std::strerror(errno));

  const pid_t intermediate = ::fork();
  if (intermediate < 0) {
    const int error = errno;
    ::close(fds[0]);
    ::close(fds[1]);
    return fail("Unable to start " + start.argv[0] + ": " + std::strerror(error));
  }
  if (intermediate == 0) {
    ::close(fds[0]);
    const pid_t program = ::fork();
    if (program == 0) execProgram(start, argv.data(), fds[1]);
    if (program < 0)
      writeReport(fds[1], 'e', errno);
    else
      writeReport(fds[1], 'p', static_cast<int>(program));
    ::_exit(0);
  }

  ::close(fds[1]);
  // The caller's write end had to be closed first, or the read would never see end of file.
  pid_t pid = 0;
  int error = 0;
  readReports(fds[0], pid, error);
  ::close(fds[0]);
  while (::waitpid(intermediate, nullptr, 0) < 0 && errno == EINTR) {
  }
  // When exec fails, both a pid and an error arrive, in either order, so the error decides. ECHILD
  // stands in when no report came at all.
  if (error != 0 || pid <= 0)
    return fail("Unable to start " + start.argv[0] + ": " +
                std::strerror(error != 0 ? error : ECHILD));
  return pid;
}

}  // namespace velmora
