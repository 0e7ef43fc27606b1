#include "jobs/RunDriver.h"

#include <algorithm>

namespace velmora {

void RunDriver::follow(const TimerState& timer, Schedule& schedule, int64_t now) {
  if (!timer.running) {
    schedule.armed = false;
  } else if (!schedule.armed) {
    schedule.armed = true;
    schedule.dueMs = now + std::max(0, timer.intervalMs);
  }
}

void RunDriver::rearm(const TimerState& timer, Schedule& schedule, int64_t now) {
  schedule.armed = timer.running;
  if (timer.running) schedule.dueMs = now + std::max(0, timer.intervalMs);
}

int64_t RunDriver::fireDue() {
  int64_t now = clock_.nowMs();
  follow(monitor_.pollTimer(), poll_, now);
  follow(monitor_.timeTimer(), time_, now);
  if (poll_.armed && poll_.dueMs <= now) {
    monitor_.pollTick();
    now = clock_.nowMs();
    rearm(monitor_.pollTimer(), poll_, now);
    follow(monitor_.timeTimer(), time_, now);
  }
  if (time_.armed && time_.dueMs <= now) {
    monitor_.timeTick();
    now = clock_.nowMs();
    rearm(monitor_.timeTimer(), time_, now);
    follow(monitor_.pollTimer(), poll_, now);
  }
  if (!poll_.armed && !time_.armed) return -1;
  int64_t next = INT64_MAX;
  if (poll_.armed) next = std::min(next, poll_.dueMs);
  if (time_.armed) next = std::min(next, time_.dueMs);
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
    clock_.sleepMs(static_cast<int>(std::min<int64_t>(wait, std::max(1, sliceMs))));
  }
}

}  // namespace velmora
