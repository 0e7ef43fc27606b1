// Runs started from the window hold the per-user run lock while the progress
// window follows them, and are refused while another process holds it.

#include "gui/RunGate.h"

#include <gtest/gtest.h>

#include "platform/MemoryStore.h"
#include "platform/RunGroup.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/MonitorFakes.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

class RunGateTest : public ::testing::Test {
 protected:
  // Another process's view of the lock: a second open file description.
  bool lockFreeForOthers() { return RunLock::tryAcquire(workDir_, "another process").ok(); }

  // What the queue runner does when it starts a run.
  std::function<bool()> runStarter(int* calls) {
    return [this, calls] {
      ++*calls;
      monitor_.reset({});
      monitor_.startMonitoring();
      return true;
    };
  }

  std::string workDir_ = test::makeTempDir("work") + "/";
  MemoryStore store_;
  test::FakeClock clock_;
  test::FakeProcesses processes_;
  test::FakePowerOff powerOff_;
  test::FakeMonitorHost monitorHost_;
  ProgressMonitor monitor_{store_, clock_, processes_, powerOff_, monitorHost_, workDir_};
  test::FakeDialogs messages_;
  RunGate gate_{monitor_, messages_, workDir_};
};

TEST_F(RunGateTest, TheLockIsHeldWhileTheRunIsFollowed) {
  int starts = 0;
  EXPECT_FALSE(gate_.runInProgress());
  ASSERT_TRUE(gate_.start(runStarter(&starts)));
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(gate_.holdsLock());
  EXPECT_FALSE(lockFreeForOthers());
  EXPECT_TRUE(gate_.runInProgress());

  // A second start while the window's run goes on reaches the queue runner,
  // which refuses it by itself; the gate adds no message.
  gate_.start([&] {
    ++starts;
    return false;
  });
  EXPECT_EQ(starts, 2);
  EXPECT_TRUE(gate_.holdsLock());
  EXPECT_TRUE(messages_.messages.empty());

  monitor_.stop();
  EXPECT_FALSE(gate_.holdsLock());
  EXPECT_TRUE(lockFreeForOthers());
  EXPECT_FALSE(gate_.runInProgress());
}

TEST_F(RunGateTest, AStartThatStartsNothingGivesTheLockBackAtOnce) {
  // "Encode Now" with an empty field, "Encode all" with an empty list.
  EXPECT_FALSE(gate_.start([] { return false; }));
  EXPECT_FALSE(gate_.holdsLock());
  EXPECT_TRUE(lockFreeForOthers());
}

TEST_F(RunGateTest, AnotherProcessesRunRefusesTheStartWithAMessage) {
  auto other = RunLock::tryAcquire(workDir_, "velmora-cli, process 1");
  ASSERT_TRUE(other.ok());
  int starts = 0;
  EXPECT_FALSE(gate_.start(runStarter(&starts)));
  EXPECT_EQ(starts, 0);
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_TRUE(RunLock::isBusy(messages_.messages[0])) << messages_.messages[0];
  EXPECT_NE(messages_.messages[0].find("velmora-cli, process 1"), std::string::npos);
  EXPECT_TRUE(gate_.runInProgress());
  EXPECT_FALSE(monitor_.view().visible);

  other->release();
  EXPECT_FALSE(gate_.runInProgress());
  EXPECT_TRUE(gate_.start(runStarter(&starts)));
}

TEST_F(RunGateTest, TheRecordOfARunThatEndedLongAgoDoesNotRefuse) {
  // A process id no live process has.
  ASSERT_TRUE(RunGroup::record(workDir_, 4194304 - 7));
  int starts = 0;
  EXPECT_FALSE(gate_.runInProgress());
  EXPECT_TRUE(gate_.start(runStarter(&starts)));
  EXPECT_EQ(starts, 1);
}

TEST_F(RunGateTest, ClosingTheApplicationKeepsTheLockOfARunThatGoesOn) {
  int starts = 0;
  ASSERT_TRUE(gate_.start(runStarter(&starts)));
  // The progress window closes with the application: the run is left running.
  monitorHost_.closing = true;
  monitor_.close();
  EXPECT_TRUE(gate_.holdsLock());
  EXPECT_TRUE(gate_.runInProgress());
}

}  // namespace
}  // namespace velmora
