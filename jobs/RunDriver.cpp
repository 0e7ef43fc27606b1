/*
 * Stands in for an event loop: fireDue() compares the monitor's timer states with its own due
 * times, calls the ticks that have fallen due and returns the wait until the next one. runToEnd()
 * repeats this with sleeps until no timer is armed.
 */
#include "jobs/RunDriver.h"

#include <algorithm>

namespace velmora {

void RunDriver::followAll(int64_t now) {
  for (Schedule& schedule : timers_) {
    const TimerState& timer = (monitor_.*schedule.state)();
    if (!timer.running) {
      schedule.armed = false;
    } else if (!schedule.armed) {
      // Only a newly started timer gets a due time here; renewing it on each call would keep
      // pushing a running timer back.
      schedule.armed = true;
      schedule.dueMs = now + std::max(0, timer.intervalMs);
    }
  }
}

void RunDriver::rearm(Schedule& schedule, int64_t now) {
  const TimerState& timer = (monitor_.*schedule.state)();
  schedule.armed = timer.running;
  if (timer.running) schedule.dueMs = now + std::max(0, timer.intervalMs);
}

int64_t RunDriver::fireDue() {
  int64_t now = clock_.nowMs();
  followAll(now);
  for (Schedule& schedule : timers_) {
    if (!schedule.armed || schedule.dueMs > now) continue;
    (monitor_.*schedule.tick)();
    // The tick may have taken time or stopped another timer, so the clock is read again and the
    // schedules follow before the next one is examined.
    now = clock_.nowMs();
    rearm(schedule, now);
    followAll(now);
  }
  int64_t next = INT64_MAX;
  for (const Schedule& schedule : timers_)
    if (schedule.armed) next = std::min(next, schedule.dueMs);
  if (next == INT64_MAX) return -1;
  return std::max<int64_t>(0, next - now);
}

bool RunDriver::runToEnd(const std::function<void()>& between, int64_t limitMs, int sliceMs) {
  const int64_t start = clock_.nowMs();
  for (;;) {
    int64_t wait = fireDue();
    if (wait < 0) return true;
    if (limitMs >= 0 && clock_.nowMs() - start >= limitMs) return false;
    if (between) {
      between();
      // The caller may have stopped or restarted something: look again.
      wait = fireDue();
      if (wait < 0) return true;
    }
    // With 500 ms to wait and a slice of 20, this sleeps 20 ms and then calls `between` again.
    clock_.sleepMs(static_cast<int>(std::min<int64_t>(wait, std::max(1, sliceMs))));
  }
}

}  // namespace velmora
