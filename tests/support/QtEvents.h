#pragma once

// An event loop for tests of QtCore code (timers, queued calls) without a
// display: one QCoreApplication per test process, and a wait that runs the
// loop until something happened.

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <functional>

namespace velmora::test {

inline QCoreApplication& qtApplication() {
  static int argc = 1;
  static char name[] = "velmora-tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication application(argc, argv);
  return application;
}

// Runs the event loop until `condition` holds (true) or `limit` passes (false).
inline bool processEventsUntil(const std::function<bool()>& condition,
                               std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  qtApplication();
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return condition();
    // Sleeps in the loop until an event or the next check, so a waiting test
    // costs no processor time.
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

// Runs the event loop for `span` (for checks that something does NOT happen).
inline void processEventsFor(std::chrono::milliseconds span) {
  processEventsUntil([] { return false; }, span);
}

}  // namespace velmora::test
