#pragma once

// One window program per working directory, and so per user: the first
// `velmora` holds this lock while it runs; a second one finds it taken and
// ends at once, silently, dropping its argument. Two windows on one working
// directory would rewrite each other's files, and the first to close would
// delete the files the other still uses.
//
// The lock lives with what it protects, as the run lock does: the file
// "velmoraWindow.lock" in the working directory, which every window finds
// there whatever its environment (XDG_RUNTIME_DIR unset or another one,
// another TMPDIR: the stored working directory is the same). It is not the
// run lock (platform/RunLock.h): the window holds the run lock only while a
// run it started goes on, so the command line can run while the window is
// open, and the window can stay open while a run of the command line goes
// on.
//
// An advisory flock(): the kernel releases it when its holder ends, however
// it ends, so the file left by a process that died never keeps the next
// start out. The file is never deleted (the clean-up list does not name
// it). The descriptor is close-on-exec: the encoder, player and step runner
// the window starts (some outlive it) never carry it.

#include <string>

#include "core/Result.h"

namespace velmora {

class InstanceLock {
 public:
  static constexpr const char* kFileName = "velmoraWindow.lock";
  // "<workDir>/velmoraWindow.lock" (`workDir` with or without its final "/").
  static std::string pathIn(const std::string& workDir);

  // Takes the lock at `path` without waiting; its folder must exist. A lock
  // held by another process gives a held()-false lock; a file that cannot be
  // opened is an error. A link at the lock's name is not followed.
  static Result<InstanceLock> acquire(const std::string& path);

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
