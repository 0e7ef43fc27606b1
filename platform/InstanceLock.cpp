#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/Text.h"

namespace velmora {

std::string InstanceLock::pathIn(const std::string& workDir) {
  if (workDir.empty()) return kFileName;
  return workDir + (endsWith(workDir, "/") ? "" : "/") + kFileName;
}

Result<InstanceLock> InstanceLock::acquire(const std::string& path) {
  // O_NOFOLLOW: a link planted at the lock's name must not make us create or
  // open someone else's file.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0)
    return fail("Cannot open the instance lock \"" + path + "\": " + std::strerror(errno));
  int locked;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked == 0) return InstanceLock(fd);
  const int reason = errno;
  ::close(fd);
  if (reason == EWOULDBLOCK) return InstanceLock(-1);
  return fail("Cannot take the instance lock \"" + path + "\": " + std::strerror(reason));
}

// The source gives up its descriptor, so its destructor does not release the moved lock.
InstanceLock::InstanceLock(InstanceLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
  if (this != &other) {
    // A lock already held is released before the other is taken over.
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the only descriptor releases the flock
}

}  // namespace velmora
