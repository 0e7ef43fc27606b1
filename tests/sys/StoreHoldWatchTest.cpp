// Another process holding the store's write lock, as a front end sees it:
// a try without waiting says Busy, the holder is named, the store's waits
// can be watched and cut short, and the watch goes from Taken to Waiting to
// GaveUp on the clock.

#include "platform/StoreHoldWatch.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "tests/support/FakeClock.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

// A child process that holds a write transaction on `path` until killed.
pid_t holdInChild(const std::string& path) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t holder = ::fork();
  if (holder == 0) {
    sqlite3* db = nullptr;
    const bool held = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                      sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    (void)!::write(ready[1], held ? "y" : "n", 1);
    ::pause();
    ::_exit(0);
  }
  ::close(ready[1]);
  char answer = 'n';
  const bool said = ::read(ready[0], &answer, 1) == 1;
  ::close(ready[0]);
  return said && answer == 'y' ? holder : -1;
}

class StoreHoldWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = test::makeTempDir("store") + "/registry.sqlite";
    store_.emplace(path_);
    ASSERT_TRUE(store_->writeInt("", "Before", 1));
    holder_ = holdInChild(path_);
    ASSERT_GT(holder_, 0);
  }
  void TearDown() override {
    if (holder_ > 0) {
      ::kill(holder_, SIGKILL);
      ::waitpid(holder_, nullptr, 0);
    }
  }

  std::string path_;
  std::optional<SqliteStore> store_;
  pid_t holder_ = -1;
};

TEST_F(StoreHoldWatchTest, TheHolderIsSeenAndNamedWithoutWaiting) {
  EXPECT_EQ(store_->probeWrite(), SqliteStore::WriteAccess::Busy);
  EXPECT_EQ(storeWriterDescription(path_).rfind("process " + std::to_string(holder_) + " (", 0), 0u)
      << storeWriterDescription(path_);
  ::kill(holder_, SIGKILL);
  ::waitpid(holder_, nullptr, 0);
  holder_ = -1;
  EXPECT_EQ(store_->probeWrite(), SqliteStore::WriteAccess::Free);
  EXPECT_EQ(storeWriterDescription(path_), "");
  EXPECT_TRUE(store_->writeInt("", "After", 2)) << "the probe left no transaction open";
}

TEST_F(StoreHoldWatchTest, AWatchedWaitIsToldHowLongItLastedAndEndsWhenTheWatchSaysSo) {
  std::vector<int> told;
  store_->setWaitWatch([&told](int waitedMs) {
    told.push_back(waitedMs);
    return waitedMs < 100;
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(store_->writeInt("", "During", 3));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_LT(waited, std::chrono::milliseconds(SqliteStore::kBusyTimeoutMs / 2))
      << "the write waited on after the watch gave it up";
  ASSERT_GE(told.size(), 2u);
  EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
  EXPECT_GE(told.back(), 100);
  EXPECT_EQ(store_->readInt("", "Before"), 1) << "reading never waits";
}

// On the clock: Taken at once, Waiting (said once, naming the holder) after
// half a second, GaveUp after the busy limit; a stop cuts a wait short.
TEST_F(StoreHoldWatchTest, TheWatchSaysItWaitsThenGivesUp) {
  test::FakeClock clock;
  std::vector<std::string> said;
  bool stopping = false;
  StoreHoldWatch watch(
      *store_, clock, [&] { return stopping; },
      [&](const std::string& message) { said.push_back(message); });
  EXPECT_EQ(watch.check(), StoreHoldWatch::State::Taken);
  clock.advanceMs(StoreHoldWatch::kNoticeMs);
  EXPECT_EQ(watch.check(), StoreHoldWatch::State::Waiting);
  clock.advanceMs(StoreHoldWatch::kProbeMs);
  EXPECT_EQ(watch.check(), StoreHoldWatch::State::Waiting);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], "waiting for the settings store " + path_ + ": another process (process " +
                         std::to_string(holder_) + " (sys_tests)) is writing to it");

  stopping = true;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(store_->writeInt("", "Stopping", 4));
  EXPECT_LT(std::chrono::steady_clock::now() - start,
            std::chrono::milliseconds(SqliteStore::kBusyTimeoutMs / 2));
  stopping = false;

  clock.advanceMs(StoreHoldWatch::kGiveUpMs);
  EXPECT_EQ(watch.check(), StoreHoldWatch::State::GaveUp);
  EXPECT_NE(watch.gaveUpMessage().find("has been locked by another process (process"),
            std::string::npos)
      << watch.gaveUpMessage();
  ::kill(holder_, SIGKILL);
  ::waitpid(holder_, nullptr, 0);
  holder_ = -1;
  clock.advanceMs(StoreHoldWatch::kProbeMs);
  EXPECT_EQ(watch.check(), StoreHoldWatch::State::GaveUp) << "a run that gave up stays so";
}

// A window's writes: each wait is cut short, and a run that gave up starts
// the next one over.
TEST_F(StoreHoldWatchTest, AWindowsWritesWaitAMomentAndTheNextRunStartsOver) {
  test::FakeClock clock;
  StoreHoldWatch watch(*store_, clock, nullptr, nullptr);
  watch.limitWaits(StoreHoldWatch::kInterfaceWaitMs);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(store_->writeInt("", "During", 5));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(StoreHoldWatch::kInterfaceWaitMs));
  EXPECT_LT(waited, std::chrono::milliseconds(SqliteStore::kBusyTimeoutMs / 2));

  watch.check();
  clock.advanceMs(StoreHoldWatch::kGiveUpMs);
  ASSERT_EQ(watch.check(), StoreHoldWatch::State::GaveUp);
  ASSERT_TRUE(watch.holder());
  EXPECT_EQ(watch.holder()->pid, holder_);
  ::kill(holder_, SIGKILL);
  ::waitpid(holder_, nullptr, 0);
  holder_ = -1;
  watch.startOver();
  EXPECT_FALSE(watch.holder());
  EXPECT_EQ(watch.check(), StoreHoldWatch::State::Free);
  EXPECT_TRUE(store_->writeInt("", "After", 6));
}

}  // namespace
}  // namespace velmora
