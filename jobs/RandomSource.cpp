/*
 * Supplies evenly spread whole numbers from one Mersenne Twister engine, built and seeded on the
 * first call of system() and shared from then on.
 */
#include "jobs/RandomSource.h"

#include <chrono>
#include <random>

namespace velmora {
namespace {

class SystemRandom final : public RandomSource {
 public:
  SystemRandom() {
    std::random_device entropy;
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    std::seed_seq seed{entropy(), entropy(), static_cast<unsigned>(now),
                       static_cast<unsigned>(now >> 32)};
    engine_.seed(seed);
  }

  int below(int n) override {
    // The distribution needs bounds in order; n = 0 would ask for 0 to -1. Its upper bound is
    // inclusive, so n = 10 gives 0 to 9.
    if (n <= 0) return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(engine_);
  }

 private:
  std::mt19937 engine_;
};

}  // namespace

RandomSource& RandomSource::system() {
  static SystemRandom random;
  return random;
}

}  // namespace velmora
