#pragma once

// Follows a started run to its end without an event loop: fires the progress
// window's timers with real time (RunDriver), shows the progress, and presses
// the progress window's Stop when asked to (Ctrl-C, SIGTERM) or when the run
// can no longer end by itself:
//  - a task could not be started (the queue runner said why; the progress
//    window would otherwise wait at its start values for a user);
//  - the run's process group has been gone for kDeadRunMs without the task
//    reporting its end (the step runner was killed);
//  - another process has held the settings store's write lock for the
//    store's busy limit (platform/StoreHoldWatch.h): the run's processes
//    cannot report through it. What is waited for is said earlier, after
//    half a second of it, on a line of its own.
// Returns only when the run's process group is gone, so no process of the
// run outlives the front end's report.
//
// The end of a task is seen as soon as its step runner removes the run's
// group record (it does so after the task's last step has been published):
// the progress window is polled at once instead of at its next tick, which
// may be more than a second away, so a short job is not held up by it.

#include <sys/types.h>

#include <functional>
#include <string>

#include "cli/ProgressPrinter.h"
#include "cli/StopSignals.h"
#include "core/Clock.h"
#include "jobs/ProgressMonitor.h"
#include "platform/RunProcesses.h"
#include "platform/StoreHoldWatch.h"

namespace velmora::cli {

// Says that the store at `path` is damaged (`damage`: SqliteStore::damage())
// and what to do.
std::string damagedStoreMessage(const std::string& path, const std::string& damage);

struct RunEnd {
  bool stoppedBySignal = false;
  int signal = 0;
  std::string failure;         // why the run was stopped without a signal; "" if not
  bool processesLeft = false;  // the run's group outlived every wait
};

class RunFollower {
 public:
  // How long the run's processes may take to end after the run has ended
  // (normally) or was stopped, before the group is killed.
  static constexpr int kGraceMs = 10'000;
  // How long a run may go on being polled with no process left.
  static constexpr int kDeadRunMs = 10'000;
  // The grace after a stop because of a held store: asked to close, the
  // run's processes (waiting on the store) end at once or are killed.
  static constexpr int kStoreGraceMs = 1'000;

  // `taskFailure` returns why a task could not start ("" while all is well).
  RunFollower(ProgressMonitor& monitor, RunProcesses& processes, Clock& clock,
              ProgressPrinter& printer, StopSignals& signals,
              std::function<std::string()> taskFailure, std::string workDir,
              StoreHoldWatch* storeWatch = nullptr)
      : monitor_(monitor),
        processes_(processes),
        clock_(clock),
        printer_(printer),
        signals_(signals),
        taskFailure_(std::move(taskFailure)),
        workDir_(std::move(workDir)),
        storeWatch_(storeWatch) {}

  RunEnd follow();

  // True while a live (not ended) process is in `group`.
  static bool groupAlive(pid_t group);

 private:
  void between(RunEnd& end);
  std::string whyStuck();
  // "" while the store can be written; the failure once it is held too long.
  std::string storeHeld();
  void stop(RunEnd& end);
  bool taskJustEnded();
  bool waitForGroupEnd(pid_t group, int limitMs);

  ProgressMonitor& monitor_;
  RunProcesses& processes_;
  Clock& clock_;
  ProgressPrinter& printer_;
  StopSignals& signals_;
  std::function<std::string()> taskFailure_;
  std::string workDir_;
  StoreHoldWatch* storeWatch_;
  bool storeFailed_ = false;
  bool sawRecord_ = false;
  bool stopPressed_ = false;
  int64_t lastAliveMs_ = 0;
  int64_t lastCheckMs_ = -1;
};

}  // namespace velmora::cli
