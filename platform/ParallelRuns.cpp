/*
 * Runs a list of jobs as child processes from one loop on one thread. Each round starts the jobs
 * that are ready, reads what the children wrote, then collects those that have ended, which may
 * make further jobs ready. A signal handler shares the table of running process ids with that
 * loop, so a signal reaches the children even between rounds. A signal, a failed job or a failed
 * start ends the starting only: the loop goes on until the last child is collected.
 */
#include "platform/ParallelRuns.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>

#include "core/LineSplitter.h"
#include "platform/ChildStart.h"

namespace velmora {
namespace {

// Also bounds the jobs that run beside the slots, since each running child needs a place in the
// handler's table.
constexpr int kMaxSlots = 256;
constexpr int kForwarded[] = {SIGINT, SIGTERM, SIGHUP};

// One table for the whole process, cleared by each call, so two calls must not overlap.
volatile sig_atomic_t gRunning[kMaxSlots];  // the running children's ids, 0 for a free place
volatile sig_atomic_t gSignal = 0;

// kill may change errno, and the code interrupted here may be about to read it, hence the saving
// and restoring.
void passOn(int signal) {
  const int savedErrno = errno;
  for (int i = 0; i < kMaxSlots; ++i)
    if (gRunning[i] > 0) ::kill(static_cast<pid_t>(gRunning[i]), signal);
  gSignal = signal;
  errno = savedErrno;
}

// The handlers, and SIGPIPE ignored (a reader of our output that goes away
// must not end us while children still run), for one call.
class Handlers {
 public:
  // The state is cleared before the handlers go in: an id left from an earlier call could belong
  // to another process by now, and an old signal would stop this run before its first job.
  Handlers() {
    gSignal = 0;
    for (auto& pid : gRunning) pid = 0;
    struct sigaction action {};
    action.sa_handler = passOn;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kForwarded); ++i)
      ::sigaction(kForwarded[i], &action, &saved_[i]);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &savedPipe_);
  }
  ~Handlers() {
    for (size_t i = 0; i < std::size(kForwarded); ++i)
      ::sigaction(kForwarded[i], &saved_[i], nullptr);
    ::sigaction(SIGPIPE, &savedPipe_, nullptr);
  }
  Handlers(const Handlers&) = delete;
  Handlers& operator=(const Handlers&) = delete;

 private:
  struct sigaction saved_[std::size(kForwarded)]{};
  struct sigaction savedPipe_ {};
};

// Holds the forwarded signals back while it lives; one that arrives meanwhile stays pending and is
// delivered once the old mask returns.
class BlockedSignals {
 public:
  BlockedSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kForwarded) sigaddset(&set, signal);
    ::sigprocmask(SIG_BLOCK, &set, &previous_);
  }
  ~BlockedSignals() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  BlockedSignals(const BlockedSignals&) = delete;
  BlockedSignals& operator=(const BlockedSignals&) = delete;

 private:
  sigset_t previous_;
};

struct Child {
  size_t job = 0;
  int slot = 0;
  pid_t pid = -1;
  // -1 once closed; the child is waited for only when both are.
  int out = -1, err = -1;
  LineSplitter lines;
};

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void execChild(char* const* argv, pid_t parent, int out, int err) {
  startChildOf(parent);
  const int null = ::open("/dev/null", O_RDONLY);
  // Copies made by dup2 do not inherit close-on-exec, so descriptors 0 to 2 outlive execv while
  // the pipes' original ends close.
  if (null >= 0) ::dup2(null, STDIN_FILENO);
  ::dup2(out, STDOUT_FILENO);
  ::dup2(err, STDERR_FILENO);
  ::execv(argv[0], argv);
  ::_exit(127);
}

Result<Child> start(const ParallelJob& job, size_t index, int slot) {
  int out[2], err[2];
  if (::pipe2(out, O_CLOEXEC) != 0)
    return fail(std::string("cannot make a pipe: ") + strerror(errno));
  if (::pipe2(err, O_CLOEXEC) != 0) {
    ::close(out[0]);
    ::close(out[1]);
    return fail(std::string("cannot make a pipe: ") + strerror(errno));
  }
  // Built before the fork because allocating memory is not allowed in the child; the pointers lead
  // into `job`, which must stay unchanged until then.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(job.program.c_str()));
  for (const auto& arg : job.args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  Child child;
  child.job = index;
  child.slot = slot;
  {
    const BlockedSignals blocked;  // the id is known to the handler before any signal
    // Taken before the fork: in the child, getpid would give the child's own id.
    const pid_t parent = ::getpid();
    child.pid = ::fork();
    if (child.pid == 0) execChild(argv.data(), parent, out[1], err[1]);
    if (child.pid > 0) gRunning[slot] = child.pid;
  }
  ::close(out[1]);
  ::close(err[1]);
  if (child.pid < 0) {
    ::close(out[0]);
    ::close(err[0]);
    return fail(std::string("cannot start ") + job.program + ": " + strerror(errno));
  }
  // With our write ends closed, a read reports the end as soon as no other process holds one.
  child.out = out[0];
  child.err = err[0];
  return child;
}

// Follows the shell's convention: a child ended by SIGTERM (15) gives 143.
int exitStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 127;
}

void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Reads what is ready on the children's pipes; a pipe at its end is closed.
void readReady(std::vector<Child>& children, const ParallelCallbacks& callbacks, int timeoutMs) {
  std::vector<pollfd> fds;
  std::vector<std::pair<size_t, bool>> owners;  // child, is stdout
  for (size_t i = 0; i < children.size(); ++i) {
    if (children[i].out >= 0) {
      fds.push_back({children[i].out, POLLIN, 0});
      owners.emplace_back(i, true);
    }
    if (children[i].err >= 0) {
      fds.push_back({children[i].err, POLLIN, 0});
      owners.emplace_back(i, false);
    }
  }
  // A signal interrupts poll with -1; returning lets the caller's loop notice it.
  const int ready = ::poll(fds.data(), fds.size(), timeoutMs);
  if (ready <= 0) return;
  char buffer[64 * 1024];
  for (size_t k = 0; k < fds.size(); ++k) {
    if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    Child& child = children[owners[k].first];
    const bool isOut = owners[k].second;
    // One read per pipe and wake-up, so a talkative child cannot hold up the others; what is left
    // makes the next poll return at once.
    const ssize_t got = ::read(fds[k].fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      if (isOut)
        child.lines.finish([&](std::string_view line) {
          if (callbacks.onOutputLine) callbacks.onOutputLine(child.job, line);
        });
      closeFd(isOut ? child.out : child.err);
      continue;
    }
    const std::string_view chunk(buffer, static_cast<size_t>(got));
    if (isOut)
      child.lines.feed(chunk, [&](std::string_view line) {
        if (callbacks.onOutputLine) callbacks.onOutputLine(child.job, line);
      });
    else if (callbacks.onErrorChunk)
      callbacks.onErrorChunk(child.job, chunk);
  }
}

void endAll(const std::vector<Child>& children, int signal) {
  for (const Child& child : children) ::kill(child.pid, signal);
}

}  // namespace

// A job never started keeps -1 and so counts against the run, as does a signal even when every
// status is 0.
bool ParallelOutcome::allEnded() const {
  for (int status : statuses)
    if (status != 0) return false;
  return signal == 0;
}

Result<ParallelOutcome> runAtOnce(const std::vector<ParallelJob>& jobs, int slots,
                                  const ParallelCallbacks& callbacks,
                                  std::chrono::milliseconds tick) {
  // At least one slot, or no ordinary job would ever start: 0 becomes 1, 1000 becomes 256.
  slots = std::max(1, std::min(slots, kMaxSlots));
  const Handlers handlers;
  ParallelOutcome outcome;
  outcome.statuses.assign(jobs.size(), -1);
  std::vector<Child> children;
  // A place for each running child's id (those beside the slots too).
  std::vector<bool> slotBusy(static_cast<size_t>(kMaxSlots), false);
  int inSlots = 0;
  std::optional<Error> startError;
  std::vector<bool> started(jobs.size(), false);
  // The first job not started whose predecessor, if any, ended well.
  auto nextReady = [&]() -> std::optional<size_t> {
    // Searched from the front each time. With two slots and job 1 waiting for job 0, jobs 0 and 2
    // start first; when 0 ends well, 1 goes before 3.
    for (size_t j = 0; j < jobs.size(); ++j)
      if (!started[j] && (!jobs[j].after || outcome.statuses[*jobs[j].after] == 0) &&
          (jobs[j].beside || inSlots < slots))
        return j;
    return std::nullopt;
  };
  while (true) {
    const bool stopping = gSignal != 0 || outcome.failed || startError;
    // The bound on the children guarantees that the search for a free place below finds one.
    while (!stopping && static_cast<int>(children.size()) < kMaxSlots) {
      const auto next = nextReady();
      if (!next) break;
      int slot = 0;
      while (slotBusy[static_cast<size_t>(slot)]) ++slot;
      auto child = start(jobs[*next], *next, slot);
      if (!child) {
        // Not returned yet: the children already running must first end and be collected.
        startError = child.takeError();
        endAll(children, SIGTERM);
        break;
      }
      slotBusy[static_cast<size_t>(slot)] = true;
      started[*next] = true;
      if (!jobs[*next].beside) ++inSlots;
      if (callbacks.onStarted) callbacks.onStarted(child->job, child->pid);
      children.push_back(std::move(*child));
    }
    // Jobs whose predecessor did not end well are never ready, so they are left at -1 here.
    if (children.empty()) break;
    // A child whose pipes have closed is ending: it is waited for at once,
    // not after a tick (the last segment's end held the join up 0.25 s).
    const bool ending = std::any_of(children.begin(), children.end(),
                                    [](const Child& c) { return c.out < 0 && c.err < 0; });
    readReady(children, callbacks, ending ? 1 : static_cast<int>(tick.count()));
    if (callbacks.onTick) callbacks.onTick();
    for (size_t i = 0; i < children.size();) {
      Child& child = children[i];
      int status = 0;
      // Waiting for both pipes to close first means that onEnd comes after all of the job's
      // output; WNOHANG keeps a child that lingers from blocking the rest.
      if (child.out >= 0 || child.err >= 0 || ::waitpid(child.pid, &status, WNOHANG) != child.pid) {
        ++i;
        continue;
      }
      gRunning[child.slot] = 0;
      slotBusy[static_cast<size_t>(child.slot)] = false;
      if (!jobs[child.job].beside) --inSlots;
      int code = exitStatus(status);
      // The callback's answer replaces the status: 1 for a child that exited with 0 fails the job
      // and ends the others.
      if (callbacks.onEnd) code = callbacks.onEnd(child.job, code);
      outcome.statuses[child.job] = code;
      // Only the first failure counts: the children ended because of it report 143 or the like,
      // and so do those ended by a passed-on signal.
      if (code != 0 && !outcome.failed && gSignal == 0) {
        outcome.failed = child.job;
        endAll(children, SIGTERM);
      }
      children.erase(children.begin() + static_cast<long>(i));
    }
  }
  outcome.signal = gSignal;
  if (startError) return *startError;
  return outcome;
}

}  // namespace velmora
