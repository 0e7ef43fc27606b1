#pragma once

// Waiting on something another process or thread does: the condition is
// checked every few milliseconds until it holds or the limit passes. Tests
// wait on the event itself this way, never on a fixed sleep.

#include <chrono>
#include <functional>

namespace velmora::test {

// True as soon as `condition` holds; false when it still does not after
// `limit` (checked one last time at the end).
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::seconds(10),
               std::chrono::milliseconds step = std::chrono::milliseconds(10));

}  // namespace velmora::test
