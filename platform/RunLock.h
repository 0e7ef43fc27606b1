#pragma once

// One encoding run at a time per working directory. The job-state values
// (Etat, NumEtape, Stopper, the encoder figures) and the working directory's
// temp.bat, 1.txt, 2.txt, velmoraTaches.txt and program links exist once per
// user: two runs at the same time would read each other's progress and
// overwrite each other's scripts. Whoever starts a run (the window or the
// command line) holds this lock for the whole run, and whoever rewrites the
// working directory's files (the start-up's extraction) holds it while doing
// so. Identification, dry runs and anything else that only looks never take
// it: they work in a scratch folder of their own (app/ScratchFolder.h).
//
// The lock lives with what it protects: the file "velmoraRun.lock" in the
// working directory. Every process that would touch the run's files finds
// it there, whatever its environment (XDG_RUNTIME_DIR, say). It is an
// advisory flock(): the kernel releases it when the holder ends, however it
// ends, so a crashed holder never blocks the next run. The descriptor is
// close-on-exec, so the run's own child processes (the step runner, the
// player) never carry it. The file is never deleted (a process waiting on
// the old file would hold a lock nobody else sees), and the clean-up list
// does not name it.
//
// The holder writes a description of itself into the file ("velmora-cli
// encode, process 1234"), which a refused process shows to its user.

#include <string>

#include "core/Result.h"

namespace velmora {

class RunLock {
 public:
  static constexpr const char* kFileName = "velmoraRun.lock";
  // "<workDir>/velmoraRun.lock" (`workDir` with or without its final "/").
  static std::string pathIn(const std::string& workDir);

  // Takes the lock of `workDir` without waiting. Fails with a message for the
  // user when another process holds it (isBusy() is then true of the message,
  // which names the holder), or when the file cannot be opened. The file is
  // opened without following a link.
  static Result<RunLock> tryAcquire(const std::string& workDir, const std::string& holder);
  // The same, waiting as long as another process holds it.
  static Result<RunLock> acquire(const std::string& workDir, const std::string& holder);

  // Whether a message of tryAcquire() says that another process holds it.
  static bool isBusy(const std::string& message);

  RunLock(RunLock&& other) noexcept;
  RunLock& operator=(RunLock&& other) noexcept;
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;
  ~RunLock();

  bool held() const { return fd_ >= 0; }
  // Gives the lock back before the object ends.
  void release();

  static constexpr const char* kBusyMessage = "Another Velmora run is already active for this user";

 private:
  explicit RunLock(int fd) : fd_(fd) {}
  static Result<RunLock> take(const std::string& workDir, const std::string& holder, bool wait);
  int fd_ = -1;
};

}  // namespace velmora
