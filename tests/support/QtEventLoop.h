#pragma once

// The Qt event loop in tests of code that lives on the interface thread
// (processes, timers): one QCoreApplication for the whole test process, made
// on first use, and a wait that runs the loop until the awaited event.
// Header only: the suites that use it link Qt through the engine.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <functional>

namespace velmora::test {

inline QCoreApplication& qtApplication() {
  if (auto* existing = QCoreApplication::instance()) return *existing;
  static int argc = 1;
  static char name[] = "velmora-tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication application(argc, argv);
  return application;
}

// Runs the event loop until `condition` holds (true) or `limit` passes
// (false, after one last check).
inline bool runEventsUntil(const std::function<bool()>& condition,
                           std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  qtApplication();
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() >= limit.count()) return condition();
    // Sleeps in the loop until an event or the next check, so a waiting test
    // costs no processor time.
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

// Runs the event loop for `span` (for checks that something does NOT happen).
inline void runEventsFor(std::chrono::milliseconds span) {
  runEventsUntil([] { return false; }, span);
}

}  // namespace velmora::test
