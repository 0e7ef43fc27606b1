// The player controller and the preview window's model with the real player
// in slave mode (null video and audio outputs), started from a working
// directory prepared as the application prepares it, on generated clips.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/SilentMainModelHost.h"
#include "platform/MemoryStore.h"
#include "preview/Core.h"
#include "preview/PreviewModel.h"
#include "tests/e2e/PreparedWorkDir.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakePreviewHost.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/QtEvents.h"
#include "tests/support/RecordingPlayerWindow.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

namespace media = test::media;
using namespace std::chrono_literals;

// Signal 0 delivers nothing and only tests whether the pid exists and may be signalled. The guard
// is needed because kill() reads 0 as the caller's own process group and -1 as every process it
// may signal, so either value would pass for a live player.
bool processAlive(long long pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0; }

const PlayerOutputs kNullOutputs{
    .windowId = std::nullopt, .videoOutputs = "null", .audioOutputs = "null"};

class PlayerE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip returns from SetUp before core_ exists. GoogleTest then leaves out the test body,
    // so the tests use core_ without checking it.
    if (!test::onPath("mplayer")) GTEST_SKIP() << "mplayer is not installed";
    test::qtApplication();
    workingDirectory_ = test::preparedWorkingDirectory(store_);
    ASSERT_FALSE(workingDirectory_->tempRep().empty()) << workingDirectory_->problem();
    core_ = std::make_unique<Core>(workingDirectory_->tempRep());
    core_->setOutputs(kNullOutputs);
  }

  // Starts the player on `source` and waits until it plays.
  void startPlaying(test::RecordingPlayerWindow& window, const std::string& source, int duration) {
    window.source = source;
    window.media.dsMediaDuration = duration;
    core_->setMediaURL({source});
    core_->Start();
    // A fatal assertion here only leaves this helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to end the test as well.
    ASSERT_TRUE(test::processEventsUntil([&] { return window.heard("play"); }))
        << "the player never started playing";
  }

  void stopAndWait() {
    core_->ForceStop();
    ASSERT_TRUE(test::processEventsUntil([&] { return !core_->Running(); }));
  }

  // Members are destroyed in reverse order: the player controller goes first, then the working
  // directory, and last the store that was lent to it.
  MemoryStore store_;
  std::unique_ptr<WorkingDirectory> workingDirectory_;
  std::unique_ptr<Core> core_;
};

// Asks the player for its percentage and waits for the answer.
int askPercent(Core& core, test::RecordingPlayerWindow& window) {
  // The count is taken before the question goes out, so an earlier answer cannot end the wait:
  // with 2 answers heard, it waits for a third.
  const int before = window.count("percent");
  core.SendCommand(std::string(kKeepPaused) + "get_percent_pos");
  EXPECT_TRUE(test::processEventsUntil([&] { return window.count("percent") > before; }));
  return core.PercentPos();
}

TEST_F(PlayerE2E, ThePlayerAnswersFromTheStartOfItsTimeStamps) {
  test::RecordingPlayerWindow window{*core_};
  ASSERT_NO_FATAL_FAILURE(startPlaying(window, media::mpeg2StartingAtTwelveSeconds(), 3));
  core_->SendCommand(std::string(kKeepPaused) + "get_time_pos");
  ASSERT_TRUE(test::processEventsUntil([&] { return window.count("position") > 0; }));
  EXPECT_GE(window.media.dsMediaTimeShift, 11) << "the clip's time stamps begin at 12 s";
  // Positions count from the clip's own start: the stream's 12 s stamp is held as the time shift
  // and the first position is 0.
  EXPECT_EQ(window.lastPosition, 0);
  const int percent = askPercent(*core_, window);
  EXPECT_GE(percent, 0);
  EXPECT_LE(percent, 100);
  stopAndWait();
}

TEST_F(PlayerE2E, APausedPlayerStaysPausedWhileItIsAskedForItsPosition) {
  test::RecordingPlayerWindow window{*core_};
  ASSERT_NO_FATAL_FAILURE(startPlaying(window, media::mpeg2TwelveSeconds(), 12));
  core_->SendCommand("pause");
  const int paused = askPercent(*core_, window);
  test::processEventsFor(800ms);  // about 7 % of the clip if it played on
  EXPECT_EQ(askPercent(*core_, window), paused);
  // The second question shows that the first one did not itself set the player going again.
  EXPECT_EQ(askPercent(*core_, window), paused);

  core_->SendCommand("pause");  // resumes
  test::processEventsFor(800ms);
  EXPECT_NE(askPercent(*core_, window), paused);
  stopAndWait();
}

TEST_F(PlayerE2E, AStopAsksThePlayerToQuitAndASecondOneKillsIt) {
  test::RecordingPlayerWindow window{*core_};
  for (bool twice : {false, true}) {
    // The window serves both rounds. Without the clearing, the first round's "play" would end the
    // second round's wait before its player had started.
    window.news.clear();
    ASSERT_NO_FATAL_FAILURE(startPlaying(window, media::mpeg2TwelveSeconds(), 12));
    const long long pid = core_->processId();
    ASSERT_TRUE(processAlive(pid));
    core_->ForceStop();
    // No events are processed between the two calls, so the second stop arrives while the first is
    // still pending.
    if (twice) core_->ForceStop();
    ASSERT_TRUE(test::processEventsUntil([&] { return !core_->Running(); }));
    EXPECT_EQ(core_->lastEndWasKill(), twice);
    EXPECT_EQ(window.news.back(), "stop");
    EXPECT_FALSE(processAlive(pid)) << "no player outlives its stop";
  }
}

// The preview window's model with the real player: the cut mode marks a
// start and an end while the clip plays, and closing leaves no player.
TEST_F(PlayerE2E, TwoMarksWhileTheClipPlaysCutItAndClosingEndsThePlayer) {
  SilentMainModelHost mainHost;
  test::FakeDialogs dialogs;
  MainModel main{store_, mainHost, dialogs};
  main.setDevice("PDA");
  main.MAJDevice();
  main.edit().settings().Edit1 = media::mpeg2TwelveSeconds();
  main.edit().VidInfo().dsMediaVideoWidth = "160";
  main.edit().VidInfo().dsMediaVideoHeight = "120";
  main.edit().VidInfo().dsMediaDuration = 12;
  test::FakePreviewHost host;
  PreviewModel preview{main, *core_, host, dialogs};

  // The window's timers, run by hand: the poll asks for the position.
  const auto playUntil = [&](int seconds) {
    return test::processEventsUntil(
        [&] {
          // The tick runs only while the model itself has the timer running, so a poll that was
          // never switched on shows up as a timeout.
          if (preview.timer(PreviewTimer::SeekTimer).running)
            preview.timerTick(PreviewTimer::SeekTimer);
          return preview.Position() >= seconds;
        },
        20s);
  };

  preview.dxButton11Click();
  ASSERT_TRUE(core_->Running());
  ASSERT_TRUE(playUntil(1)) << "no position came back; last: " << preview.Position();
  // Taken while the player runs, because the second mark ends it and the pid is still needed for
  // the last check.
  const long long pid = core_->processId();
  preview.dxButton2Click();
  const int start = preview.Selection1();
  ASSERT_TRUE(playUntil(start + 2));
  preview.dxButton2Click();

  // Coup2 holds a length, not an end position: marks at 1 s and 3 s give Coup1 "1" and Coup2 "2".
  // Waiting for start + 2 makes the length at least 2.
  const int length = preview.Selection2() - start;
  EXPECT_GE(length, 2);
  EXPECT_EQ(main.settings().Coup1, std::to_string(start));
  EXPECT_EQ(main.settings().Coup2, std::to_string(length));
  EXPECT_EQ(main.controls().Label14.text, "Duration : " + Core::SecondsToString(length));
  EXPECT_FALSE(preview.controls().Visible);
  // The second mark has already hidden the window, but the player's end is only noticed as events
  // are processed.
  ASSERT_TRUE(test::processEventsUntil([&] { return !core_->Running(); }));
  EXPECT_FALSE(core_->lastEndWasKill()) << "the player quit when asked";
  EXPECT_FALSE(processAlive(pid));
  EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
}  // namespace velmora
