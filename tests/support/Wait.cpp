/*
 * Polls the condition on the calling thread, sleeping `step` between checks, against the steady
 * clock so that a changed system time cannot move the deadline.
 */
#include "tests/support/Wait.h"

#include <thread>

namespace velmora::test {

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit,
               std::chrono::milliseconds step) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return condition();
    std::this_thread::sleep_for(step);
  }
  return true;
}

}  // namespace velmora::test
