// velmora-cli while another process holds a write transaction on the
// settings store (an `sqlite3` shell left in BEGIN IMMEDIATE, a program
// stopped in a write): a run says what it waits for, gives up with a clear
// message after the store's busy limit, and ends promptly on SIGTERM,
// whether the store was held before the run started or while it encodes.
// Here the test process itself holds the transaction.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

#include "core/ScriptDialect.h"
#include "platform/ProcStat.h"
#include "platform/RunGroup.h"
#include "platform/SqliteStore.h"
#include "tests/support/CliProcess.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/Wait.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A write transaction on the user's store, held until the object ends.
class HeldStore {
 public:
  HeldStore() {
    SqliteStore::openUserStore();  // the file, in WAL mode, as the program makes it
    if (sqlite3_open(SqliteStore::userStorePath().c_str(), &db_) == SQLITE_OK)
      held_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~HeldStore() {
    if (held_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
  }
  bool held() const { return held_; }

 private:
  sqlite3* db_ = nullptr;
  bool held_ = false;
};

// A run of velmora-cli being followed: its output files and its process.
class FollowedRun {
 public:
  explicit FollowedRun(const std::vector<std::string>& args)
      : pid_(test::spawnCli(args, dir_ + "/out", dir_ + "/err")) {}
  ~FollowedRun() {
    if (!ended()) endWithin(0ms);
  }

  pid_t pid() const { return pid_; }
  std::string err() const { return test::readFile(dir_ + "/err"); }
  bool said(const std::string& text) const { return err().find(text) != std::string::npos; }
  // Whether the program has ended (it is reaped then).
  bool ended() {
    int status = 0;
    if (!ended_ && ::waitpid(pid_, &status, WNOHANG) == pid_) {
      ended_ = true;
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return ended_;
  }
  // The result once it ended within `limit`; status -2 when it had not (it
  // is then killed).
  test::CliResult endWithin(std::chrono::milliseconds limit) {
    if (!test::waitUntil([&] { return ended(); }, limit, 20ms)) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
      ended_ = true;
      status_ = -2;
    }
    test::CliResult result = test::finishCli(-1, dir_ + "/out", dir_ + "/err");
    result.status = status_;
    return result;
  }
  double secondsSinceStart() const {
    return std::chrono::duration<double>(Clock::now() - started_).count();
  }

 private:
  std::string dir_ = test::makeTempDir("run");
  Clock::time_point started_ = Clock::now();
  pid_t pid_;
  bool ended_ = false;
  int status_ = -1;
};

std::string workDir() { return test::cliWorkDir(); }

// The group of the run while its encoder works, else 0.
pid_t encodingGroup() {
  const pid_t group = RunGroup::find(workDir()).value_or(0);
  for (const ProcStat& member : liveGroupMembers(group).value_or(std::vector<ProcStat>{}))
    if (member.name == "mencoder") return group;
  return 0;
}

bool groupAlive(pid_t group) {
  return !liveGroupMembers(group).value_or(std::vector<ProcStat>{}).empty();
}

// Long enough to be caught encoding: two minutes at 160x120.
void makeLongClip(const std::string& path) {
  ASSERT_EQ(std::system(("ffmpeg -v error -y -f lavfi -i testsrc=size=160x120:rate=25:duration=120 "
                         "-f lavfi -i sine=duration=120 -c:v mpeg2video -c:a mp2 " +
                         ScriptDialect::posix().quote(path))
                            .c_str()),
            0);
}

const char kWaiting[] = "waiting for the settings store ";
const char kHolder[] = "another process (process ";

TEST(StoreHeldE2ETest, ARunOnAHeldStoreSaysWhatItWaitsForAndGivesUpClearly) {
  const std::string out = test::makeTempDir("out");
  HeldStore store;
  ASSERT_TRUE(store.held());
  FollowedRun run(
      {"encode", "--device", "PDA", "--output", out, test::media::mpeg2ProgramStream()});
  ASSERT_GT(run.pid(), 0);
  ASSERT_TRUE(test::waitUntil([&] { return run.said(kWaiting) || run.ended(); }, 60s)) << run.err();
  std::printf("the wait was said %.2f s after the start\n", run.secondsSinceStart());
  EXPECT_FALSE(run.ended()) << "it was said only at the end";
  EXPECT_NE(run.err().find(std::string(kHolder) + std::to_string(::getpid())), std::string::npos)
      << run.err();

  const test::CliResult result = run.endWithin(60s);
  EXPECT_EQ(result.status, 1) << result.all();
  EXPECT_NE(result.err.find("has been locked by another process"), std::string::npos)
      << result.all();
  EXPECT_NE(result.err.find(SqliteStore::userStorePath()), std::string::npos) << result.all();
  EXPECT_GE(run.secondsSinceStart(), SqliteStore::kBusyTimeoutMs / 1000.0) << "gave up early";
  EXPECT_FALSE(test::fileExists(out + "/clip_PocketPC.avi")) << "nothing ran";
}

// SIGTERM while the run waits: before it starts, and while it encodes.
TEST(StoreHeldE2ETest, SigtermEndsARunWaitingForAHeldStorePromptly) {
  const std::string out = test::makeTempDir("out");
  const std::string clip = out + "/long.mpg";
  ASSERT_NO_FATAL_FAILURE(makeLongClip(clip));
  const struct {
    const char* name;
    bool whileEncoding;  // the store is taken once the encoder works
  } cases[] = {{"held before the run", false}, {"held while the run encodes", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<HeldStore> store;
    if (!c.whileEncoding) store.emplace();
    FollowedRun run({"encode", "--device", "PDA", "--overwrite", "--output", out, clip});
    ASSERT_GT(run.pid(), 0);
    pid_t group = 0;
    if (c.whileEncoding) {
      ASSERT_TRUE(test::waitUntil([&] { return (group = encodingGroup()) != 0; }, 60s, 20ms))
          << run.err();
      store.emplace();
    }
    ASSERT_TRUE(store->held());
    ASSERT_TRUE(test::waitUntil([&] { return run.said(kWaiting) || run.ended(); }, 60s))
        << run.err();
    ::kill(run.pid(), SIGTERM);
    const auto asked = Clock::now();
    const test::CliResult result = run.endWithin(60s);
    const double took = std::chrono::duration<double>(Clock::now() - asked).count();
    std::printf("%s: ended %.2f s after SIGTERM\n", c.name, took);
    EXPECT_NE(result.status, -2) << result.all();
    EXPECT_LT(took, SqliteStore::kBusyTimeoutMs / 1000.0) << "SIGTERM waited for the store";
    if (group > 1) {
      EXPECT_FALSE(groupAlive(group)) << "a process of the run is left";
    }
  }
}

// The store taken while the run encodes: the run's processes cannot report
// any more; the front end says so, stops the run and gives up.
TEST(StoreHeldE2ETest, AStoreTakenDuringTheRunStopsItWithAClearMessage) {
  const std::string out = test::makeTempDir("out");
  const std::string clip = out + "/long.mpg";
  ASSERT_NO_FATAL_FAILURE(makeLongClip(clip));
  FollowedRun run({"encode", "--device", "PDA", "--output", out, clip});
  ASSERT_GT(run.pid(), 0);
  pid_t group = 0;
  ASSERT_TRUE(test::waitUntil([&] { return (group = encodingGroup()) != 0; }, 60s, 20ms))
      << run.err();
  HeldStore store;
  ASSERT_TRUE(store.held());
  const double heldAt = run.secondsSinceStart();
  const test::CliResult result = run.endWithin(90s);
  std::printf("taken %.2f s into the run, which ended %.2f s later\n", heldAt,
              run.secondsSinceStart() - heldAt);
  EXPECT_EQ(result.status, 1) << result.all();
  EXPECT_NE(result.err.find(kWaiting), std::string::npos) << result.all();
  EXPECT_NE(result.err.find("has been locked by another process"), std::string::npos)
      << result.all();
  EXPECT_FALSE(groupAlive(group)) << "a process of the run is left";
}

}  // namespace
}  // namespace velmora
