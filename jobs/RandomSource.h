#pragma once

// Where the preview's random start comes from. Tests give a fixed sequence;
// the real source is seeded once per process.

namespace velmora {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A whole number from 0 to n - 1, evenly spread; 0 when n is 0 or less.
  virtual int below(int n) = 0;

  // The process's generator, seeded from the system's entropy and the clock.
  static RandomSource& system();
};

}  // namespace velmora
