/*
 * Steps a real ProgressMonitor through a run on a FakeClock, so timer delays pass without waiting.
 * The fixture leaves a one-task run already monitored, and the tests then fire single ticks with
 * fireDue or let runToEnd advance the clock. The run ends through a step published to the shared
 * store or through monitor.stop(), and the driver has to notice either one.
 */
#include "jobs/RunDriver.h"

#include <gtest/gtest.h>

#include "platform/JobState.h"
#include "platform/MemoryStore.h"
#include "tests/support/FakeClock.h"
#include "tests/support/MonitorFakes.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

class RunDriverTest : public ::testing::Test {
 protected:
  RunDriverTest() {
    monitor.addListener([this](unsigned) {
      if (monitor.pollTimer().running) ++changesWhilePolling;
    });
    monitor.reset({.tasks = 1, .handOver = nullptr, .startRemainingTimeTimer = true});
    monitor.startMonitoring();
    start = clock.nowMs();
  }

  MemoryStore store;
  test::FakeClock clock;
  test::FakeProcesses processes;
  test::FakePowerOff powerOff;
  test::FakeMonitorHost host;
  // Members are built in declaration order, so the store and fakes must stay above the monitor,
  // and the monitor above the driver.
  ProgressMonitor monitor{store, clock, processes, powerOff, host, test::makeTempDir("work")};
  RunDriver driver{monitor, clock};
  int64_t start = 0;
  int changesWhilePolling = 0;
};

TEST_F(RunDriverTest, FirstPollComesAfterTheStartIntervalAndTheEndStopsTheDriver) {
  // Nothing is due at once; the first poll comes 1200 ms later (the interval
  // the timer was created with), later ones every 200 ms while the bar is 0.
  EXPECT_EQ(driver.fireDue(), 1200);
  clock.advanceMs(1200);
  driver.fireDue();
  EXPECT_EQ(driver.fireDue(), 200);

  int64_t endSeen = -1;
  const bool ended = driver.runToEnd([&] {
    // The endSeen < 0 test publishes the final step once, at the first call 3000 ms or more after
    // the start.
    if (clock.nowMs() - start >= 3000 && endSeen < 0) {
      JobState(store).publishStep("100", "5", "/out/clip.avi");
      endSeen = clock.nowMs();
    }
  });
  EXPECT_TRUE(ended);
  EXPECT_FALSE(monitor.view().visible);
  EXPECT_EQ(host.reports.size(), 1u);
  // The tick that saw the end came within one polling interval.
  EXPECT_LE(clock.nowMs() - endSeen, 200);
}

TEST_F(RunDriverTest, GivesUpAtTheLimitWhileTheRunGoesOn) {
  EXPECT_FALSE(driver.runToEnd({}, 5000));
  EXPECT_GE(clock.nowMs() - start, 5000);
  // The give-up may overshoot the 5000 ms limit, but by less than 300 ms.
  EXPECT_LT(clock.nowMs() - start, 5300);
  EXPECT_TRUE(monitor.pollTimer().running);
}

TEST_F(RunDriverTest, AStopBetweenTicksEndsTheDriverAtOnce) {
  int calls = 0;
  EXPECT_TRUE(driver.runToEnd([&] {
    if (++calls == 3) monitor.stop();
  }));
  // Still 3 after the return: the callback is not called again once it has stopped the run.
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(store.readString(kVelmoraKey, "Stopper"), "oui");
  EXPECT_EQ(driver.fireDue(), -1);
}

TEST_F(RunDriverTest, BetweenIsCalledAtLeastEverySlice) {
  int64_t last = clock.nowMs();
  int64_t longestGap = 0;
  driver.runToEnd(
      [&] {
        longestGap = std::max(longestGap, clock.nowMs() - last);
        last = clock.nowMs();
      },
      4000, 50);
  EXPECT_LE(longestGap, 50);
}

}  // namespace
}  // namespace velmora
