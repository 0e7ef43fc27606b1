// "Encode all" beside a settings store another process keeps locked: the
// run's first writes (the step values of an earlier run deleted) and its
// first task wait for the store, and a run that gives up loses no task and
// no file of an earlier run.

#include <gtest/gtest.h>

#include "app/SilentMainModelHost.h"
#include "core/JobFiles.h"
#include "jobs/QueueRunner.h"
#include "platform/JobState.h"
#include "platform/MemoryStore.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeLaunchers.h"
#include "tests/support/FakeQueueRunnerHost.h"
#include "tests/support/FakeStoreHold.h"
#include "tests/support/MonitorFakes.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

class NoRandom final : public RandomSource {
 public:
  int below(int) override { return 0; }
};

class QueueRunnerStoreHeldTest : public ::testing::Test {
 protected:
  QueueRunnerStoreHeldTest() {
    model.setFreeSpaceFunction([](const std::string&) { return 1'000'000LL; });
    model.setDevice("PDA");
  }

  void addTask(const std::string& name) {
    JobSettings& s = model.edit().settings();
    s.Edit1 = "/films/" + name + ".mpg";
    s.Edit2 = output(name);
    s.Vidsize = 60'000;
    ASSERT_TRUE(model.dxButton3Click());
  }
  std::string output(const std::string& name) const {
    return outDir + "/" + name + "_PocketPC.avi";
  }
  void tick() {
    clock.advanceMs(monitor.pollTimer().intervalMs);
    monitor.storeTick();
    monitor.pollTick();
  }
  void ticksFor(int ms) {
    for (int64_t end = clock.nowMs() + ms; clock.nowMs() < end && monitor.pollTimer().running;)
      tick();
  }

  MemoryStore store;
  test::FakeClock clock;
  test::FakeStoreHold hold{clock};
  test::FakeProcesses processes;
  test::FakePowerOff powerOff;
  test::FakeMonitorHost monitorHost;
  std::string workDir = test::makeTempDir("work") + "/";
  std::string outDir = test::makeTempDir("out");
  ProgressMonitor monitor{store, clock, processes, powerOff, monitorHost, workDir, &hold};
  SilentMainModelHost modelHost;
  test::FakeDialogs modelDialogs;
  MainModel model{store, modelHost, modelDialogs};
  NoRandom random;
  test::FakeStepRunnerLauncher launcher;
  test::FakeQueueRunnerHost host;
  test::FakeDialogs dialogs;
  QueueRunner runner{
      QueueRunnerParts{model, monitor, store, clock, random, launcher, host, dialogs, workDir}};
};

TEST_F(QueueRunnerStoreHeldTest, TheFirstTaskWaitsForTheStore) {
  addTask("a");
  addTask("b");
  store.writeString(kVelmoraKey, "NumEtape", "5");  // left by an earlier stopped run
  hold.take();
  ASSERT_TRUE(runner.dxButton4Click());
  EXPECT_FALSE(host.mainEnabled);
  EXPECT_TRUE(monitor.view().visible);
  ticksFor(2000);
  EXPECT_TRUE(launcher.calls.empty()) << "a task started on a held store";
  EXPECT_EQ(model.ListBox1().size(), 2u);
  EXPECT_EQ(store.readString(kVelmoraKey, "NumEtape"), "5") << "written while held";
  EXPECT_TRUE(runner.dxButton4Click() == false) << "a second run over the waiting one";

  hold.release();
  tick();
  EXPECT_FALSE(store.readString(kVelmoraKey, "NumEtape").has_value())
      << "the earlier run's end would end this one";
  ASSERT_EQ(launcher.calls.size(), 1u);
  EXPECT_EQ(model.ListBox1().size(), 1u);
  EXPECT_EQ(monitor.fichier(), "a_PocketPC.avi");
}

// A task that failed its check keeps its unfinished file; a later run that
// gives up (or is stopped) while it waits for the store started no task and
// must not take that file for its own.
TEST_F(QueueRunnerStoreHeldTest, ARunThatGivesUpKeepsItsTasksAndTheFilesOfEarlierRuns) {
  addTask("a");
  ASSERT_TRUE(runner.dxButton4Click());
  ASSERT_EQ(launcher.calls.size(), 1u);
  const std::string kept = partialOutputPath(output("a"));
  test::writeFile(kept, "what the failed task encoded");
  JobState(store).publishVerdict({false, "Output check: a: FAILED: the unfinished file is kept"});
  JobState(store).publishStep("100", "5", output("a"));
  tick();
  ASSERT_EQ(monitorHost.reports.size(), 1u);
  ASSERT_TRUE(test::fileExists(kept));

  addTask("b");
  addTask("c");
  hold.take();
  ASSERT_TRUE(runner.dxButton4Click());
  ticksFor(StoreHold::kGiveUpMs + 500);
  ASSERT_EQ(monitorHost.reports.size(), 2u);
  EXPECT_EQ(monitorHost.reports[1].summary,
            "Given up: the settings store is locked by process 4242 (sqlite3)");
  EXPECT_EQ(launcher.calls.size(), 1u);
  EXPECT_EQ(model.ListBox1().size(), 2u) << "a task of the run was lost";
  EXPECT_TRUE(test::fileExists(kept)) << "an earlier run's kept file was removed";
}

}  // namespace
}  // namespace velmora
