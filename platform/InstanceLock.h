#pragma once

// One window program per user. The first `velmora` holds this lock while it
// runs; a second one finds it taken and ends at once, silently, dropping its
// argument. It is not the run lock (platform/RunLock.h): the window holds the
// run lock only while a run it started goes on, so the command line can run
// while the window is open, and the window can stay open while a run of the
// command line goes on.
//
// An advisory flock() on "<XDG runtime dir>/velmora/instance.lock": the
// kernel releases it when its holder ends, however it ends, so the file left
// by a process that died never keeps the next start out. The descriptor is
// close-on-exec: the encoder, player and step runner the window starts (some
// outlive it) never carry it.

#include <string>

#include "core/Result.h"

namespace velmora {

class InstanceLock {
 public:
  // "<XdgPaths::appRuntimeDir()>/instance.lock".
  static std::string defaultPath();

  // Takes the lock at `path` (its folder made with mode 0700) without waiting.
  // A lock held by another process gives a held()-false lock; a file that
  // cannot be opened is an error.
  static Result<InstanceLock> acquire(const std::string& path = defaultPath());

  InstanceLock(InstanceLock&& other) noexcept;
  InstanceLock& operator=(InstanceLock&& other) noexcept;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock();

  // False: another instance runs.
  bool held() const { return fd_ >= 0; }

 private:
  explicit InstanceLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace velmora
