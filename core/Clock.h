#pragma once

// Time as the monitoring code sees it. Everything that waits or measures an
// elapsed time goes through a Clock so that tests replace it with a fake one
// and run timers, smoothing and bounded waits without really waiting.

#include <cstdint>

namespace velmora {

class Clock {
 public:
  virtual ~Clock() = default;

  // Milliseconds on a steady scale: only differences mean anything, and a
  // run that passes midnight or a change of the wall clock keeps counting.
  virtual int64_t nowMs() = 0;

  // Blocks the caller for `ms` milliseconds (0 or less returns at once).
  virtual void sleepMs(int ms) = 0;

  // The real steady clock of the machine.
  static Clock& system();
};

}  // namespace velmora
