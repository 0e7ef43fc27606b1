#include "platform/RelayedChild.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>

#include "platform/ChildStart.h"

namespace velmora {
namespace {

volatile sig_atomic_t gChild = 0;
volatile sig_atomic_t gForwarded = 0;
volatile sig_atomic_t gStopReceived = 0;  // never cleared: the process is ending

void forwardToChild(int signal) {
  const int savedErrno = errno;
  if (gChild > 0) ::kill(static_cast<pid_t>(gChild), signal);
  gForwarded = signal;
  gStopReceived = 1;
  errno = savedErrno;
}

constexpr int kForwarded[] = {SIGINT, SIGTERM, SIGHUP};

// Installs the forwarding handlers for the lifetime of one run.
class SignalForwarding {
 public:
  explicit SignalForwarding(bool enabled) : enabled_(enabled) {
    gForwarded = 0;
    if (!enabled_) return;
    struct sigaction action {};
    action.sa_handler = forwardToChild;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kForwarded); ++i)
      ::sigaction(kForwarded[i], &action, &saved_[i]);
  }
  ~SignalForwarding() {
    gChild = 0;
    if (!enabled_) return;
    for (size_t i = 0; i < std::size(kForwarded); ++i)
      ::sigaction(kForwarded[i], &saved_[i], nullptr);
  }

 private:
  bool enabled_;
  struct sigaction saved_[std::size(kForwarded)]{};
};

struct Pipe {
  int read = -1, write = -1;
  bool open() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    read = fds[0];
    write = fds[1];
    return true;
  }
  void closeBoth() {
    if (read >= 0) ::close(read);
    if (write >= 0) ::close(write);
    read = write = -1;
  }
};

// Only async-signal-safe calls between fork and exec: the caller may have
// threads, and one of them may hold the allocator's lock.
[[noreturn]] void execChild(char* const* argv, const RelayOptions& options, pid_t parent, Pipe& out,
                            Pipe& err, Pipe& status) {
  startChildOf(parent);
  if (options.stdinFromNull) {
    const int null = ::open("/dev/null", O_RDONLY);
    if (null >= 0) ::dup2(null, STDIN_FILENO);
  }
  ::dup2(out.write, STDOUT_FILENO);
  ::dup2(err.write, STDERR_FILENO);
  ::execv(argv[0], argv);
  const int error = errno;
  [[maybe_unused]] auto written = ::write(status.write, &error, sizeof error);
  ::_exit(127);
}

// The child's exec outcome: 0 when it runs the program, else its errno.
int execError(Pipe& status) {
  ::close(status.write);
  status.write = -1;
  int error = 0;
  ssize_t got;
  do {
    got = ::read(status.read, &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}

// The gathering pause, cut short when the child ends: its last lines are
// then all in the pipe, and waiting on would only delay seeing its end.
// Without pidfds (kernels before 5.3) the pause is a plain sleep.
class GatherPause {
 public:
  explicit GatherPause(pid_t child) {
#ifdef SYS_pidfd_open
    fd_ = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
#else
    (void)child;
#endif
  }
  ~GatherPause() {
    if (fd_ >= 0) ::close(fd_);
  }
  GatherPause(const GatherPause&) = delete;
  GatherPause& operator=(const GatherPause&) = delete;

  void wait(std::chrono::milliseconds delay) const {
    if (fd_ < 0) {
      std::this_thread::sleep_for(delay);
      return;
    }
    pollfd ended{fd_, POLLIN, 0};
    ::poll(&ended, 1, static_cast<int>(delay.count()));
  }

 private:
  int fd_ = -1;
};

void relay(Pipe& out, Pipe& err, const RelayOptions& options, pid_t child, RelayedExit& exit) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + options.timeout;
  pollfd fds[2] = {{out.read, POLLIN, 0}, {err.read, POLLIN, 0}};
  char buffer[64 * 1024];
  const GatherPause pause(child);
  while (fds[0].fd >= 0 || fds[1].fd >= 0) {
    const int ready = ::poll(fds, 2, static_cast<int>(options.tickInterval.count()));
    if (ready < 0 && errno != EINTR) break;
    bool gotData = false, hungUp = false;
    for (int i = 0; i < 2 && ready > 0; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      hungUp = hungUp || (fds[i].revents & POLLHUP);
      const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        fds[i].fd = -1;
        continue;
      }
      const auto& handler = i == 0 ? options.onStdout : options.onStderr;
      if (handler) handler(std::string_view(buffer, static_cast<size_t>(got)));
      gotData = true;
    }
    if (options.onTick) options.onTick();
    if (options.timeout.count() > 0 && !exit.timedOut && Clock::now() > deadline) {
      ::kill(child, SIGKILL);
      exit.timedOut = true;
    }
    // A closed pipe holds all it will ever hold: waiting for more would only
    // delay seeing the child's end.
    if (gotData && !hungUp && options.gatherDelay.count() > 0) pause.wait(options.gatherDelay);
  }
}

int waitFor(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return 127;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 127;
}

}  // namespace

bool stopSignalForwarded() { return gStopReceived != 0; }

Result<RelayedExit> runRelayed(const std::string& program, const std::vector<std::string>& args,
                               const RelayOptions& options) {
  Pipe out, err, status;
  if (!out.open() || !err.open() || !status.open()) {
    const std::string why = std::strerror(errno);
    out.closeBoth();
    err.closeBoth();
    status.closeBoth();
    return fail("cannot run " + program + ": " + why);
  }
  // A reader of our output that goes away must not kill us mid-run: the child
  // still has to be drained and waited for.
  struct sigaction ignore {
  }, savedPipe{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &savedPipe);
  SignalForwarding forwarding(options.forwardSignals);

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  // Held back until the child's id is known, so none is lost in between.
  sigset_t forwarded, previous;
  sigemptyset(&forwarded);
  for (int signal : kForwarded) sigaddset(&forwarded, signal);
  ::sigprocmask(SIG_BLOCK, &forwarded, &previous);
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child == 0) execChild(argv.data(), options, parent, out, err, status);
  if (child > 0) gChild = child;
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);

  RelayedExit exit;
  if (child > 0) {
    ::close(out.write);
    ::close(err.write);
    out.write = err.write = -1;
    if (const int error = execError(status); error != 0) {
      waitFor(child);
      out.closeBoth();
      err.closeBoth();
      status.closeBoth();
      ::sigaction(SIGPIPE, &savedPipe, nullptr);
      return fail("cannot run " + program + ": " + std::strerror(error));
    }
    if (options.onStarted) options.onStarted(child);
    relay(out, err, options, child, exit);
    exit.status = waitFor(child);
    exit.forwardedSignal = gForwarded;
  }
  const std::string why = child < 0 ? std::strerror(errno) : "";
  out.closeBoth();
  err.closeBoth();
  status.closeBoth();
  ::sigaction(SIGPIPE, &savedPipe, nullptr);
  if (child < 0) return fail("cannot run " + program + ": " + why);
  return exit;
}

}  // namespace velmora
