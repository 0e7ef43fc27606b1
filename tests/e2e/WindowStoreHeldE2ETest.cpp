// The real window program on an X server of the test's own, beside a
// settings store that another process (an `sqlite3` shell) keeps in a write
// transaction: a run started with "Encode all" says in the progress
// window's caption, within a second, what it waits for and who holds the
// store, and SIGTERM ends the program at once, whether the run waits for the
// store to begin or the store was taken while it encodes (its processes end
// too). The per-user folders are the test's own (tests/support/TestMain.cpp).

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/PrivateTempDir.h"
#include "app/WorkingDirectoryConfig.h"
#include "core/ScriptDialect.h"
#include "platform/ProcStat.h"
#include "platform/RunGroup.h"
#include "platform/SqliteStore.h"
#include "platform/StoreHold.h"
#include "tests/support/HeldStoreProcess.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/Wait.h"
#include "tests/support/XServer.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::Place;

constexpr Place kAddToTheList{183, 429};  // dxButton3
constexpr Place kEncodeAll{697, 433};     // dxButton4
const char kMainTitle[] = "^Velmora \\(";

std::string workDir() {
  const WorkingDirectoryConfig config = WorkingDirectoryConfig::fromSystem();
  return privateTempDirPath(config.systemTempDir, ::getuid()) + "/";
}

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::vector<ProcStat> membersOf(pid_t group) {
  return liveGroupMembers(group).value_or(std::vector<ProcStat>{});
}

// The run's process group while its encoder works, else 0.
pid_t encodingGroup() {
  const pid_t group = RunGroup::find(workDir()).value_or(0);
  for (const ProcStat& member : membersOf(group))
    if (member.name == "mencoder") return group;
  return 0;
}

class WindowStoreHeldE2ETest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.running()) << "no X server";
    auto store = SqliteStore::openUserStore();
    ASSERT_TRUE(store->writeString(kVelmoraKey, "Device", "PDA"));
    ASSERT_TRUE(store->writeInt(kVelmoraKey, "SeenDeviceWarning", 1));
    // An earlier case's run, ended before it began, left its tasks to take
    // up: the start would ask about them.
    ::unlink((workDir() + "velmoraTaches.txt").c_str());
  }
  void TearDown() override {
    if (program_ <= 0) return;
    ::kill(program_, SIGKILL);
    test::exitStatusWithin(program_, 20s);
  }

  // velmora started with a 120 s clip, the clip added to the task list once
  // its identification is over.
  void startWithALongClip() {
    const std::string clip = dir_ + "/long.mpg";
    ASSERT_EQ(std::system(("ffmpeg -v error -y -f lavfi -i testsrc=size=160x120:rate=25:"
                           "duration=120 -f lavfi -i sine=duration=120 -c:v mpeg2video -c:a mp2 " +
                           ScriptDialect::posix().quote(clip))
                              .c_str()),
              0);
    log_ = dir_ + "/velmora.log";
    program_ = test::spawnLogged({test::binDir() + "/velmora", clip}, log_, server_.environment());
    ASSERT_GT(program_, 0);
    main_ = server_.waitForWindow(kMainTitle, 30s);
    ASSERT_TRUE(main_) << test::readFile(log_);
    ASSERT_TRUE(test::identificationEnded(program_, workDir(), 30s))
        << "the identification did not end";
    server_.click(*main_, kAddToTheList);
  }

  // How long the progress window took, from `since`, to say in its caption
  // what the run waits for; -1 when it never did.
  double untilTheWaitIsSaid(const test::HeldStoreProcess& holder, Clock::time_point since) {
    const std::string caption = "^Waiting for the settings store: process " +
                                std::to_string(holder.pid()) + " \\(sqlite3\\) is writing to it$";
    return server_.waitForWindow(caption, 20s) ? secondsSince(since) : -1;
  }

  // SIGTERM: how long the program took to end; its status in `status`.
  double terminate(int& status) {
    const auto asked = Clock::now();
    ::kill(program_, SIGTERM);
    status = test::exitStatusWithin(program_, 60s);
    program_ = -1;
    return secondsSince(asked);
  }

  test::XServer server_;
  std::string dir_ = test::makeTempDir("films");
  std::string log_;
  pid_t program_ = -1;
  std::optional<std::string> main_;
};

TEST_F(WindowStoreHeldE2ETest, ARunWaitingForAHeldStoreSaysSoAndSigtermEndsTheProgramAtOnce) {
  ASSERT_NO_FATAL_FAILURE(startWithALongClip());
  test::HeldStoreProcess holder;
  ASSERT_TRUE(holder.held());
  const auto clicked = Clock::now();
  server_.click(*main_, kEncodeAll);
  const double said = untilTheWaitIsSaid(holder, clicked);
  std::printf("the wait was said %.2f s after the click\n", said);
  EXPECT_GE(said, 0) << "the progress window never said what it waits for\n"
                     << test::readFile(log_);
  EXPECT_LT(said, StoreHold::kGiveUpMs / 1000.0 / 2) << "said only when giving up";
  EXPECT_FALSE(RunGroup::find(workDir())) << "a process of the run started on a held store";

  int status = -3;
  const double took = terminate(status);
  std::printf("the program ended %.2f s after SIGTERM\n", took);
  EXPECT_EQ(status, 0) << test::readFile(log_);
  EXPECT_LT(took, StoreHold::kGiveUpMs / 1000.0 / 2) << "SIGTERM waited for the store";
}

TEST_F(WindowStoreHeldE2ETest, SigtermWhileARunEncodesOnAHeldStoreEndsTheProgramAndItsRun) {
  ASSERT_NO_FATAL_FAILURE(startWithALongClip());
  server_.click(*main_, kEncodeAll);
  pid_t group = 0;
  ASSERT_TRUE(test::waitUntil([&] { return (group = encodingGroup()) != 0; }, 60s, 20ms))
      << test::readFile(log_);
  test::HeldStoreProcess holder;
  ASSERT_TRUE(holder.held());
  const double said = untilTheWaitIsSaid(holder, Clock::now());
  std::printf("the wait was said %.2f s after the store was taken\n", said);
  EXPECT_GE(said, 0) << "the progress window never said what it waits for";
  EXPECT_LT(said, StoreHold::kGiveUpMs / 1000.0 / 2) << "said only when giving up";

  int status = -3;
  const double took = terminate(status);
  std::printf("the program ended %.2f s after SIGTERM\n", took);
  EXPECT_EQ(status, 0) << test::readFile(log_);
  EXPECT_LT(took, StoreHold::kGiveUpMs / 1000.0 / 2) << "SIGTERM waited for the store";
  // The settings could not be saved: the close ends the window's own run.
  const auto ended = Clock::now();
  EXPECT_TRUE(test::waitUntil([&] { return membersOf(group).empty(); }, 30s))
      << "a process of the run is left: " << membersOf(group).front().name;
  std::printf("its run ended %.2f s after the program\n", secondsSince(ended));
}

}  // namespace
}  // namespace velmora
