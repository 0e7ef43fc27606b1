#pragma once

#include <functional>

#include "core/Clock.h"

namespace velmora::test {

// A clock that only moves when told to; sleeping advances it at once and is
// recorded so tests can check how long a sequence would have waited. A hook
// can act on each sleep (the n-th, counted from 1).
class FakeClock final : public Clock {
 public:
  int64_t nowMs() override { return now_; }
  void sleepMs(int ms) override {
    if (ms <= 0) return;
    now_ += ms;
    sleptMs_ += ms;
    lastSleepMs_ = ms;
    ++sleeps_;
    if (onSleep) onSleep(sleeps_);
  }

  void advanceMs(int64_t ms) { now_ += ms; }
  void advanceSeconds(int64_t s) { now_ += s * 1000; }
  int64_t sleptMs() const { return sleptMs_; }
  int sleeps() const { return sleeps_; }
  int lastSleepMs() const { return lastSleepMs_; }

  std::function<void(int sleeps)> onSleep;

 private:
  int64_t now_ = 1'000'000;  // not 0, so code that treats 0 as "unset" is caught
  int64_t sleptMs_ = 0;
  int lastSleepMs_ = 0;
  int sleeps_ = 0;
};

}  // namespace velmora::test
