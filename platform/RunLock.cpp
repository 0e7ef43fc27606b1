/*
 * Guards a working directory with flock() on a file inside it. tryAcquire() and acquire() both go
 * through take(), which opens the file, locks it and only then writes the holder's description.
 * The returned RunLock owns the descriptor, and the lock lasts until release(), the destructor or
 * a move assignment closes it.
 */
#include "platform/RunLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/Text.h"
#include "platform/WriteAll.h"

namespace velmora {
namespace {

// O_NOFOLLOW: a link planted at the lock's name must not make us create or
// open someone else's file.
int openLockFile(const std::string& path) {
  return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

int lockFile(int fd, int operation) {
  int locked;
  // A signal handler can interrupt a waiting flock() with EINTR; that is no refusal, so the call
  // is repeated.
  do {
    locked = ::flock(fd, operation);
  } while (locked != 0 && errno == EINTR);
  return locked;
}

std::string readHolder(int fd) {
  char buffer[512];
  const ssize_t got = ::pread(fd, buffer, sizeof buffer, 0);
  const std::string text = trim(std::string(buffer, got > 0 ? static_cast<size_t>(got) : 0));
  return text.empty() ? "a process that has not said what it is" : text;
}

void writeHolder(int fd, const std::string& holder) {
  // Emptying the file first keeps the tail of a longer earlier description from surviving. A
  // failed write is ignored because the lock itself is already held.
  if (::ftruncate(fd, 0) == 0) (void)writeAll(fd, holder + "\n");
}

}  // namespace

std::string RunLock::pathIn(const std::string& workDir) {
  if (workDir.empty()) return kFileName;
  return workDir + (endsWith(workDir, "/") ? "" : "/") + kFileName;
}

Result<RunLock> RunLock::tryAcquire(const std::string& workDir, const std::string& holder) {
  return take(workDir, holder, false);
}

Result<RunLock> RunLock::acquire(const std::string& workDir, const std::string& holder) {
  return take(workDir, holder, true);
}

Result<RunLock> RunLock::take(const std::string& workDir, const std::string& holder, bool wait) {
  const std::string path = pathIn(workDir);
  const int fd = openLockFile(path);
  if (fd < 0) return fail("Cannot open the run lock \"" + path + "\": " + std::strerror(errno));
  if (lockFile(fd, wait ? LOCK_EX : LOCK_EX | LOCK_NB) != 0) {
    // Saved at once, since readHolder() and close() may change errno.
    const int reason = errno;
    const std::string current = reason == EWOULDBLOCK ? readHolder(fd) : "";
    ::close(fd);
    if (reason == EWOULDBLOCK)
      return fail(std::string(kBusyMessage) + " (" + current +
                  "). Wait until it ends, or stop it, then try again.");
    return fail("Cannot take the run lock \"" + path + "\": " + std::strerror(reason));
  }
  writeHolder(fd, holder);
  return RunLock(fd);
}

// Works on the message's beginning, so take() must keep kBusyMessage at the front of its refusal.
bool RunLock::isBusy(const std::string& message) { return startsWith(message, kBusyMessage); }

// The source is set to -1 so that its destructor doesn't close the descriptor, which would drop
// the lock.
RunLock::RunLock(RunLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

RunLock& RunLock::operator=(RunLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

RunLock::~RunLock() { release(); }

void RunLock::release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the only descriptor releases the flock
  fd_ = -1;
}

}  // namespace velmora
