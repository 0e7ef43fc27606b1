/*
 * Provides the real clock on top of std::chrono::steady_clock, in whole milliseconds.
 */
#include "core/Clock.h"

#include <chrono>
#include <thread>

namespace velmora {
namespace {

class SteadyClock final : public Clock {
 public:
  int64_t nowMs() override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }

  void sleepMs(int ms) override {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
};

}  // namespace

Clock& Clock::system() {
  // Built on the first call and shared by all callers; C++ makes this initialisation thread-safe.
  // Callers get a reference and do not own it.
  static SteadyClock clock;
  return clock;
}

}  // namespace velmora
