#pragma once

// Runs started from the window take the per-user run lock
// (platform/RunLock.h) that the command line takes: the window cannot start
// a run while velmora-cli runs one, nor the reverse. The lock is taken when
// "Encode all", "Encode Now" or "Preview" starts a run and given back when
// the progress window stops following it (the run ended, was stopped, or the
// window closed); a start that started nothing gives it back at once.
//
// A refused start shows why: another process holds the lock, or a run
// started earlier (by a window that has since closed) is still encoding.
//
// The gate also tells the close of the application whether a run still uses
// the working directory's run files and job-state values, so the close
// leaves them to it.
//
// Single-threaded: the interface thread.

#include <functional>
#include <optional>
#include <string>

#include "core/Dialogs.h"
#include "core/Result.h"
#include "jobs/ProgressMonitor.h"
#include "platform/RunLock.h"

namespace velmora {

// How the window program names itself in the run lock ("velmora, process
// 1234"), which a refused velmora-cli shows.
std::string runLockHolder();

class RunGate {
 public:
  using Acquire = std::function<Result<RunLock>()>;

  // `monitor` follows the window's runs; `messages` shows the refusals;
  // `workDir` is TempRep (where the run group is recorded and the run lock
  // lives); `acquire` takes the run lock without waiting (by default the
  // lock of `workDir`, held by runLockHolder()). All references must outlive
  // the gate.
  RunGate(ProgressMonitor& monitor, Dialogs& messages, std::string workDir, Acquire acquire = {});
  ~RunGate();
  RunGate(const RunGate&) = delete;
  RunGate& operator=(const RunGate&) = delete;

  // Starts a run with `start` (the queue runner's "Encode all", "Encode Now"
  // or "Preview", the sync repair ...) under the lock. While a run of the
  // window is followed the lock is already held and `start` runs as it is
  // (the queue runner refuses a second run itself). Returns what `start`
  // returned, false when refused.
  bool start(const std::function<bool()>& start);

  // The window holds the lock (a run of its own is followed).
  bool holdsLock() const { return lock_.has_value(); }

  // A run uses the working directory: the window's own, an earlier one still
  // encoding, or another process's (it holds the lock).
  bool runInProgress();

  // The close's failure path: ends the run this window started, and nothing
  // else. Nothing when the window holds no lock.
  void endOwnRun();

 private:
  void monitorChanged();

  ProgressMonitor& monitor_;
  Dialogs& messages_;
  std::string workDir_;
  Acquire acquire_;
  std::optional<RunLock> lock_;
  bool starting_ = false;
  int listenerId_ = 0;
};

}  // namespace velmora
