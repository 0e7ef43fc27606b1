// The progress monitor beside a settings store another process keeps
// locked: a run waits for the store without touching it, says within a
// second what it waits for and who holds the store, begins once the store
// is free, and gives up after the store's busy limit with a report that
// says why; a stop or a close while it waits ends it at once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LangTexts.h"
#include "jobs/ProgressMonitor.h"
#include "platform/MemoryStore.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeStoreHold.h"
#include "tests/support/MonitorFakes.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

// Every change made to the store, by name: a run waiting for a held store
// must make none (each would wait for the lock).
class CountingStore final : public KeyValueStore {
 public:
  bool keyExists(const std::string& key) override { return inner.keyExists(key); }
  bool createKey(const std::string& key) override { return note("+" + key, inner.createKey(key)); }
  bool deleteKey(const std::string& key) override { return note("-" + key, inner.deleteKey(key)); }
  std::optional<std::string> readString(const std::string& key, const std::string& name) override {
    return inner.readString(key, name);
  }
  std::optional<int32_t> readInt(const std::string& key, const std::string& name) override {
    return inner.readInt(key, name);
  }
  bool writeString(const std::string& key, const std::string& name, const std::string& value,
                   bool create = true) override {
    return note(name, inner.writeString(key, name, value, create));
  }
  bool writeInt(const std::string& key, const std::string& name, int32_t value,
                bool create = true) override {
    return note(name, inner.writeInt(key, name, value, create));
  }
  bool deleteValue(const std::string& key, const std::string& name) override {
    return note("-" + name, inner.deleteValue(key, name));
  }
  std::vector<std::string> valueNames(const std::string& key) override {
    return inner.valueNames(key);
  }

  MemoryStore inner;
  std::vector<std::string> changes;

 private:
  bool note(std::string what, bool done) {
    changes.push_back(std::move(what));
    return done;
  }
};

class RecordingQueue final : public QueueHandOver {
 public:
  bool tasksWaiting() const override { return false; }
  bool sourceIsDvd() const override { return false; }
  void taskEnded() override { ++ended; }
  void runStopped() override { ++stopped; }
  int ended = 0;
  int stopped = 0;
};

class ProgressMonitorStoreHeldTest : public ::testing::Test {
 protected:
  void SetUp() override { resetLangToEnglish(); }
  void TearDown() override { resetLangToEnglish(); }

  // Starts a run of two tasks whose begin writes a step value, as the queue
  // runner's does.
  Status beginRun(Status outcome = Status::success()) {
    monitor.setFichier("clip_PocketPC.avi");
    return monitor.beginWhenStoreFree({2, &queue, true}, [this, outcome] {
      ++begun;
      store.writeString(kVelmoraKey, "NumEtape", "1");
      return outcome;
    });
  }
  // `ms` of the clock, the store's and the polling's ticks each at its pace.
  void pollFor(int ms) {
    const int64_t end = clock.nowMs() + ms;
    int64_t nextPoll = clock.nowMs() + monitor.pollTimer().intervalMs;
    while (clock.nowMs() < end && (monitor.pollTimer().running || monitor.storeTimer().running)) {
      clock.advanceMs(ProgressMonitor::kStorePollMs);
      monitor.storeTick();
      if (clock.nowMs() < nextPoll) continue;
      monitor.pollTick();
      nextPoll = clock.nowMs() + monitor.pollTimer().intervalMs;
    }
  }
  // A run that has begun and is followed, its first step seen.
  void runningRun() {
    ASSERT_TRUE(beginRun().ok());
    store.writeString(kVelmoraKey, "Etat", "100");
    monitor.pollTick();
    ASSERT_EQ(monitor.jeune(), 100);
  }

  CountingStore store;
  test::FakeClock clock;
  test::FakeStoreHold hold{clock};
  test::FakeProcesses processes;
  test::FakePowerOff power;
  test::FakeMonitorHost host;
  RecordingQueue queue;
  std::string workDir = test::makeTempDir("work") + "/";
  ProgressMonitor monitor{store, clock, processes, power, host, workDir, &hold};
  int begun = 0;
};

TEST_F(ProgressMonitorStoreHeldTest, AFreeStoreBeginsTheRunAtOnce) {
  EXPECT_TRUE(beginRun().ok());
  EXPECT_EQ(begun, 1);
  EXPECT_FALSE(monitor.beginPending());
  EXPECT_FALSE(monitor.stopper());
  EXPECT_TRUE(monitor.view().visible);
  // A begin that fails at once is its caller's to report: nothing is followed.
  ProgressMonitor other{store, clock, processes, power, host, workDir, &hold};
  EXPECT_FALSE(
      other.beginWhenStoreFree({1, &queue, false}, [] { return Status(fail("no runner")); }).ok());
  EXPECT_FALSE(other.view().visible);
  EXPECT_TRUE(other.stopper());
  EXPECT_FALSE(other.pollTimer().running);
  EXPECT_TRUE(host.reports.empty());
}

// Held when the run starts, released before the busy limit.
TEST_F(ProgressMonitorStoreHeldTest, ARunWaitsForAHeldStoreSayingWhoHoldsItThenBegins) {
  hold.take();
  ASSERT_TRUE(beginRun().ok());
  EXPECT_EQ(begun, 0) << "the run began on a held store";
  EXPECT_TRUE(monitor.beginPending());
  EXPECT_TRUE(monitor.view().visible);
  EXPECT_FALSE(monitor.stopper()) << "the window follows the waiting run";
  EXPECT_TRUE(monitor.storeTimer().running);

  pollFor(StoreHold::kNoticeMs - 100);
  EXPECT_EQ(monitor.view().timeText, "") << "a short hold is the run's own write";
  pollFor(300);  // within a second of the start
  const std::string waiting =
      "Waiting for the settings store: process 4242 (sqlite3) is writing to it";
  EXPECT_EQ(monitor.view().timeText, waiting);
  EXPECT_EQ(monitor.view().caption, waiting);
  monitor.timeTick();
  EXPECT_EQ(monitor.view().timeText, waiting) << "the remaining time wrote over the wait";
  pollFor(3000);
  EXPECT_EQ(begun, 0);
  EXPECT_TRUE(store.changes.empty()) << store.changes.front();

  hold.release();
  clock.advanceMs(monitor.pollTimer().intervalMs);
  monitor.pollTick();
  EXPECT_EQ(begun, 1);
  EXPECT_FALSE(monitor.beginPending());
  EXPECT_EQ(monitor.view().timeText, "");
  // From here on the run is followed as any other.
  store.writeString(kVelmoraKey, "Etat", "100");
  monitor.pollTick();
  EXPECT_EQ(monitor.jeune(), 100);
  EXPECT_EQ(monitor.view().caption, "0% - Encoding in progress - clip_PocketPC.avi");
  EXPECT_TRUE(host.reports.empty());
}

TEST_F(ProgressMonitorStoreHeldTest, AStoreHeldForTheBusyLimitGivesTheRunUpBeforeItBegins) {
  hold.take();
  ASSERT_TRUE(beginRun().ok());
  test::writeFile(workDir + "temp.bat", "mencoder an earlier run's script\n");
  pollFor(StoreHold::kGiveUpMs + 500);
  EXPECT_EQ(begun, 0);
  EXPECT_TRUE(store.changes.empty()) << store.changes.front();
  EXPECT_TRUE(monitor.stopper());
  EXPECT_FALSE(monitor.pollTimer().running);
  EXPECT_FALSE(monitor.view().visible);
  EXPECT_EQ(queue.stopped, 1);
  EXPECT_GE(hold.startOvers, 2) << "the next writes would not wait: the hold may be over";
  ASSERT_EQ(host.reports.size(), 1u);
  const LogReport& report = host.reports[0];
  EXPECT_EQ(report.summary, "Given up: the settings store is locked by process 4242 (sqlite3)");
  EXPECT_EQ(monitor.runFailure(), report.summary);
  ASSERT_FALSE(report.lines.empty());
  EXPECT_EQ(report.lines.back(),
            "The settings store /home/user/.config/velmora/registry.sqlite has been locked by "
            "process 4242 (sqlite3) for 8 s: the run cannot report its progress through it. End "
            "that process, or let it finish its write, then run again.");
  for (const std::string& line : report.lines)
    EXPECT_EQ(line.find("an earlier run's script"), std::string::npos) << "not this run's script";
}

TEST_F(ProgressMonitorStoreHeldTest, AStoreTakenWhileTheRunEncodesStopsItAfterTheBusyLimit) {
  ASSERT_NO_FATAL_FAILURE(runningRun());
  store.writeInt("", "MencoderPos", 5000);
  monitor.pollTick();
  monitor.pollTick();  // the interval follows the bar of the tick before
  ASSERT_GT(monitor.pollTimer().intervalMs, 1000) << "half-way, the polling is slow";
  store.changes.clear();
  const int closesBefore = processes.closes;
  hold.take(std::nullopt);  // who holds it cannot be told
  pollFor(StoreHold::kNoticeMs + 200);
  EXPECT_EQ(monitor.view().timeText,
            "Waiting for the settings store: another process is writing to it");
  EXPECT_TRUE(host.reports.empty());
  pollFor(StoreHold::kGiveUpMs);
  EXPECT_TRUE(store.changes.empty()) << store.changes.front();
  EXPECT_TRUE(monitor.stopper());
  EXPECT_GT(processes.ended, 0) << "the encoders were not ended";
  EXPECT_GT(processes.closes, closesBefore) << "the run's processes wait on the store";
  EXPECT_EQ(queue.stopped, 1);
  ASSERT_EQ(host.reports.size(), 1u);
  EXPECT_EQ(host.reports[0].summary, "Given up: the settings store is locked by another process");
}

// Held for a while during the run, released before the busy limit: the run
// goes on where it was.
TEST_F(ProgressMonitorStoreHeldTest, AShortHoldDuringTheRunOnlyPausesThePolling) {
  ASSERT_NO_FATAL_FAILURE(runningRun());
  store.changes.clear();
  hold.take();
  pollFor(2000);
  EXPECT_TRUE(store.changes.empty()) << store.changes.front();
  store.writeInt("", "MencoderPos", 5000);
  hold.release();
  pollFor(1000);
  EXPECT_EQ(monitor.view().bar, 50);
  EXPECT_EQ(monitor.view().caption, "50% - Encoding in progress - clip_PocketPC.avi");
  EXPECT_TRUE(host.reports.empty());
  EXPECT_FALSE(monitor.stopper());
}

// The stop button and the window's close while the run waits: nothing ran,
// so nothing is left to wait for, and no write waits on the held store.
TEST_F(ProgressMonitorStoreHeldTest, AStopOrACloseWhileTheRunWaitsEndsItAtOnce) {
  const struct {
    const char* name;
    bool applicationClosing;
  } cases[] = {{"Stop this task", false}, {"the program closes", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.reports.clear();
    host.closing = c.applicationClosing;
    begun = 0;
    hold.release();
    hold.take();
    ASSERT_TRUE(beginRun().ok());
    pollFor(1000);
    store.changes.clear();
    const int signalled = processes.ended + processes.closes + processes.quits;
    if (c.applicationClosing)
      monitor.close();
    else
      monitor.stop();
    EXPECT_TRUE(store.changes.empty()) << store.changes.front();
    EXPECT_EQ(processes.ended + processes.closes + processes.quits, signalled)
        << "a process was ended for a run that never began";
    EXPECT_TRUE(monitor.stopper());
    EXPECT_FALSE(monitor.beginPending());
    EXPECT_FALSE(monitor.pollTimer().running);
    hold.release();
    monitor.pollTick();
    EXPECT_EQ(begun, 0) << "the run began after all";
    if (!c.applicationClosing) {
      ASSERT_EQ(host.reports.size(), 1u);
      EXPECT_EQ(host.reports[0].summary, "Stopped: 0 of 2 tasks encoded, 2 not done");
    } else {
      EXPECT_TRUE(host.reports.empty());
    }
  }
}

TEST_F(ProgressMonitorStoreHeldTest, ABeginThatFailsAfterTheWaitEndsTheRunWithItsError) {
  hold.take();
  ASSERT_TRUE(beginRun(fail("Cannot start the step runner")).ok());
  hold.release();
  pollFor(500);
  EXPECT_EQ(begun, 1);
  EXPECT_TRUE(monitor.stopper());
  ASSERT_EQ(host.reports.size(), 1u);
  EXPECT_EQ(host.reports[0].summary, "Cannot start the step runner");
}

TEST_F(ProgressMonitorStoreHeldTest, TheTextsAreTheInterfaceLanguages) {
  setLang("Lang_StoreWaiting", "Warten auf den Einstellungsspeicher: %1 schreibt hinein");
  setLang("Lang_StoreHolder", "Prozess %1 (%2)");
  setLang("Lang_StoreGaveUp", "Abgebrochen: %1 sperrt den Einstellungsspeicher");
  hold.take(StoreWriter{77, "%2 100%"});  // a name holding the marks stays as it is
  ASSERT_TRUE(beginRun().ok());
  pollFor(1000);
  EXPECT_EQ(monitor.view().timeText,
            "Warten auf den Einstellungsspeicher: Prozess 77 (%2 100%) schreibt hinein");
  pollFor(StoreHold::kGiveUpMs);
  ASSERT_EQ(host.reports.size(), 1u);
  EXPECT_EQ(host.reports[0].summary,
            "Abgebrochen: Prozess 77 (%2 100%) sperrt den Einstellungsspeicher");
}

}  // namespace
}  // namespace velmora
