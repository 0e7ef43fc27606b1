#pragma once

// One encoding run at a time per user. The job-state values (Etat, NumEtape,
// Stopper, the encoder figures) and the working directory's temp.bat, 1.txt
// and 2.txt exist once per user: two runs at the same time would read each
// other's progress and overwrite each other's scripts. Whoever starts a run
// (the window or the command line) holds this lock for the whole run.
//
// The lock is an advisory flock() on "<runtime dir>/velmora/run.lock": the
// kernel releases it when the holder ends, however it ends, so a crashed
// holder never blocks the next run. The descriptor is close-on-exec, so the
// run's own child processes (the step runner, the player) never carry it.

#include <string>

#include "core/Result.h"

namespace velmora {

class RunLock {
 public:
  // "<XdgPaths::appRuntimeDir()>/run.lock".
  static std::string defaultPath();

  // Takes the lock at `path` (its folder is created, mode 0700) without
  // waiting. Fails with a message for the user when another process holds
  // it, or when the file cannot be opened.
  static Result<RunLock> acquire(const std::string& path = defaultPath());

  RunLock(RunLock&& other) noexcept;
  RunLock& operator=(RunLock&& other) noexcept;
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;
  ~RunLock();

  bool held() const { return fd_ >= 0; }
  // Gives the lock back before the object ends.
  void release();

  static constexpr const char* kBusyMessage =
      "Another Velmora run is already active for this user (in a window or another "
      "velmora-cli). Wait until it ends, or stop it, then try again.";

 private:
  explicit RunLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace velmora
