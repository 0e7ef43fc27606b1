#pragma once

// Drives the progress window's timers (polling, remaining time, log retry) with
// real time, for runs without an event loop: the command-line front end and
// the end-to-end tests. A window connects real timers to the same ticks
// instead.
//
// Each timer behaves as a window timer does: it fires `intervalMs` after it
// was started or after its last tick, with the interval it has at that
// moment, and it stops when the monitor stops it. Ticks are fired one at a
// time, on the caller's thread.

#include <array>
#include <cstdint>
#include <functional>

#include "core/Clock.h"
#include "jobs/ProgressMonitor.h"

namespace velmora {

class RunDriver {
 public:
  // Both must outlive the driver.
  RunDriver(ProgressMonitor& monitor, Clock& clock) : monitor_(monitor), clock_(clock) {}

  // Fires the timers that are due now, then notes the timers that the ticks
  // (or anyone since the last call) started or stopped. Returns the
  // milliseconds until the next timer is due, or -1 when neither runs.
  int64_t fireDue();

  // Fires timers as they fall due until neither runs (the run has ended or
  // was stopped), calling `between` at least every `sliceMs` milliseconds
  // between ticks: the caller may stop the run there, show progress, or end
  // the preview. Gives up after `limitMs` (negative: no limit). True when the
  // timers stopped by themselves within the limit.
  bool runToEnd(const std::function<void()>& between = {}, int64_t limitMs = -1, int sliceMs = 20);

 private:
  struct Schedule {
    const TimerState& (ProgressMonitor::*state)() const;
    void (ProgressMonitor::*tick)();
    bool armed = false;
    int64_t dueMs = 0;
  };
  // Arms every timer that runs and is not armed yet; disarms those that stopped.
  void followAll(int64_t now);
  // After a tick: due again one interval later while it still runs.
  void rearm(Schedule& schedule, int64_t now);

  ProgressMonitor& monitor_;
  Clock& clock_;
  std::array<Schedule, 3> timers_{{
      {&ProgressMonitor::pollTimer, &ProgressMonitor::pollTick},
      {&ProgressMonitor::timeTimer, &ProgressMonitor::timeTick},
      {&ProgressMonitor::retryTimer, &ProgressMonitor::retryTick},
  }};
};

}  // namespace velmora
