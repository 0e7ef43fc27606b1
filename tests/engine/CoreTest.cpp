// The player controller's hand-over of recorded player output, and its
// process handling with small stand-in players (shell scripts named
// `mplayer` in the working directory). The real player: tests/e2e.

#include "preview/Core.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "core/Text.h"
#include "tests/support/QtEvents.h"
#include "tests/support/RecordingPlayerWindow.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/Wait.h"

namespace velmora {
namespace {

using Strings = std::vector<std::string>;
using namespace std::chrono_literals;

// What the player printed for a 3 s MPEG-2 clip whose time stamps begin at
// 12 s, asked for its position three times (two identification blocks cut).
const std::string kRecordedOutput =
    "MPlayer UNKNOWN-12 (C) 2000-2023 MPlayer Team\n"
    "\n"
    "Playing off.mpg.\n"
    "libavformat version 59.27.100 (external)\n"
    "ID_VIDEO_ID=0\n"
    "ID_AUDIO_ID=0\n"
    "MPEG-PS file format detected.\n"
    "VIDEO:  MPEG2  160x120  (aspect 2)  25.000 fps    0.0 kbps ( 0.0 kbyte/s)\n"
    "ID_START_TIME=11.99\n"
    "ID_LENGTH=0.00\n"
    "AO: [null] 44100Hz 2ch s16le (2 bytes per sample)\n"
    "ID_AUDIO_CODEC=mpg123\n"
    "Starting playback...\n"
    "Movie-Aspect is undefined - no prescaling applied.\n"
    "VO: [null] 160x120 => 160x120 Planar YV12  [zoom]\n"
    "ANS_PERCENT_POSITION=15\n"
    "ANS_TIME_POSITION=12.0\n"
    "ANS_TIME_POSITION=12.6\n"
    "ANS_PERCENT_POSITION=62\n"
    "ANS_TIME_POSITION=13.9\n"
    "\n"
    "Exiting... (Quit)\n"
    "ID_EXIT=QUIT\n";

// The first time answer, 12.0, fixes the shift at 12. Later times are cut to whole seconds and
// counted from there: 12.6 gives 12 - 12 = 0 and 13.9 gives 13 - 12 = 1.
const Strings kRecordedNews = {"play",       "percent 15", "position 0",
                               "position 0", "percent 62", "position 1"};

// Holds a controller on a fresh working directory and a window that records its news. A test that
// needs a player writes one with writePlayer() before it calls startOn().
class CoreTest : public ::testing::Test {
 protected:
  // The members are built before SetUp() runs, so the application is made sure of here, ahead of
  // the first process.
  void SetUp() override { test::qtApplication(); }

  // Writes the stand-in player: a shell script run with the player's arguments.
  void writePlayer(const std::string& body) {
    // The controller runs the player of this name in its working directory. A second call replaces
    // the script for the next Start().
    const std::string path = workDir + "/mplayer";
    test::writeFile(path, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
  }

  // Returns without waiting for the player. Its output and its end come through the event loop, so
  // a test has to process events to see them.
  void startOn(Strings media) {
    core.setMediaURL(std::move(media));
    core.Start();
  }

  // False means that the player was still running when the wait gave up.
  bool runUntilStopped() {
    return test::processEventsUntil([&] { return !core.Running(); });
  }

  // The order of these members matters: core is built on workDir and window on core, and they are
  // destroyed in reverse.
  std::string workDir = test::makeTempDir("work");
  Core core{workDir};
  test::RecordingPlayerWindow window{core};
};

// ---- Output hand-over -------------------------------------------------------

TEST_F(CoreTest, RecordedOutputGivesTheSameNewsWhateverItsChunks) {
  // From all the output at once down to single bytes, which cut every keyword and number.
  for (size_t chunk : {kRecordedOutput.size(), size_t{1}, size_t{7}, size_t{64}}) {
    // A new controller and window for each size, so that no half line or learnt time shift carries
    // over.
    Core fresh{workDir};
    test::RecordingPlayerWindow news{fresh};
    for (size_t at = 0; at < kRecordedOutput.size(); at += chunk)
      fresh.handleOutput(std::string_view(kRecordedOutput).substr(at, chunk));
    EXPECT_EQ(news.news, kRecordedNews) << "chunks of " << chunk;
    EXPECT_EQ(news.media.dsMediaTimeShift, 12);
    EXPECT_EQ(fresh.PercentPos(), 62);
  }
}

TEST_F(CoreTest, ALineCutByTheChunkBoundaryWaitsForItsEnd) {
  core.handleOutput("ANS_PERCENT_POS");
  core.handleOutput("ITION=4");
  // The line so far reads ANS_PERCENT_POSITION=4; passing it on now would report 4 percent instead
  // of 42.
  EXPECT_TRUE(window.news.empty());
  // The carriage return belongs to the line end and must not spoil the number. The start of the
  // next line is held back in turn.
  core.handleOutput("2\r\nANS_TIME_");
  EXPECT_EQ(window.news, Strings{"percent 42"});
  core.handleOutput("POSITION=3.0\n");
  EXPECT_EQ(window.news, (Strings{"percent 42", "position 0"}));
}

TEST_F(CoreTest, TheTimeShiftBelongsToTheMediaRecordUntilTheNextIdentification) {
  window.media.dsMediaTimeShift = 5;  // learnt by an earlier preview of this source
  core.handleOutput("ANS_TIME_POSITION=7.4\n");
  // 7.4 is cut to 7, and 7 - 5 = 2.
  EXPECT_EQ(window.news, Strings{"position 2"});
  window.media.dsMediaTimeShift = -1;  // a new identification
  // With -1 the shift counts as unknown, so this answer sets it to 7 and the position becomes 7 -
  // 7 = 0.
  core.handleOutput("ANS_TIME_POSITION=7.4\n");
  EXPECT_EQ(window.media.dsMediaTimeShift, 7);
  EXPECT_EQ(window.lastPosition, 0);
}

TEST(CoreTimeTest, SecondsReadAsHoursMinutesAndSeconds) {
  EXPECT_EQ(Core::SecondsToString(3725), "01:02:05");
  // Hours are neither turned into days nor cut to two digits: 360000 / 3600 = 100.
  EXPECT_EQ(Core::SecondsToString(360000), "100:00:00");
  EXPECT_EQ(Core::SecondsToString(0), "00:00:00");
}

// ---- Processes ----------------------------------------------------------------

TEST_F(CoreTest, APlayerThatDiesIsReportedWithEverythingItSaidBefore) {
  // Backslashes are doubled so that the script's own printf gets \n. The output breaks off in the
  // middle of a line.
  writePlayer(
      "printf 'Starting playback...\\nANS_PERCENT_POSITION=15\\nANS_TIME_POSITION=12.0\\n'\n"
      "printf 'ANS_TIME_POSITION=14.2\\nANS_PERCENT_POS'\n"
      "exit 3\n");
  startOn({"/films/clip.mpg"});
  EXPECT_TRUE(core.Running());
  ASSERT_TRUE(runUntilStopped());
  EXPECT_EQ(window.news,
            (Strings{"start", "play", "percent 15", "position 0", "position 2", "stop"}))
      << "an unfinished last line is dropped";
  // Ending by itself does not count as a kill, even with exit code 3.
  EXPECT_FALSE(core.lastEndWasKill());
  EXPECT_EQ(core.processId(), 0);

  // Started again, it begins from 0 percent with nothing left of the old output.
  writePlayer("printf 'ANS_TIME_POSITION=20.0\\n'\n");
  core.Start();
  EXPECT_EQ(core.PercentPos(), 0);
  ASSERT_TRUE(runUntilStopped());
  // The shift of 12 outlives the first run, so 20 - 12 = 8. A leftover ANS_PERCENT_POS would have
  // joined this run's only line and hidden it.
  EXPECT_EQ(window.lastPosition, 8);
}

TEST_F(CoreTest, ThePlayerGetsItsArgumentsWordForWordInTheWorkingDirectory) {
  // Arguments are separated by NUL because one of them contains a line break.
  writePlayer("pwd > where.txt\nprintf '%s\\0' \"$@\" > args.txt\n");
  const std::string odd = "/films/-x $(touch pwned) 'q\" `y`\nz.avi";
  window.settings = {.volume = 40, .noSound = true};
  core.setOutputs({.windowId = 77, .videoOutputs = "null", .audioOutputs = "null"});
  startOn({odd, "/films/b c.vob"});
  ASSERT_TRUE(runUntilStopped());
  EXPECT_EQ(trim(test::readFile(workDir + "/where.txt")), workDir);
  const Strings received = split(test::readFile(workDir + "/args.txt"), '\0');
  // The first entry of commandLine() is the program, which "$@" leaves out.
  Strings expected(core.commandLine().begin() + 1, core.commandLine().end());
  expected.push_back("");  // after the last NUL
  EXPECT_EQ(received, expected);
  // The last three entries are this name, the second file and the empty piece after the last NUL.
  EXPECT_EQ(received[received.size() - 3], odd);
  // A shell that interpreted the name would have created this file.
  EXPECT_FALSE(test::fileExists(workDir + "/pwned"));
  EXPECT_NE(std::find(received.begin(), received.end(), "-nosound"), received.end());
  EXPECT_NE(std::find(received.begin(), received.end(), "77"), received.end());
}

TEST_F(CoreTest, ACommandReachesThePlayerAsOneLineAndLineBreaksAreRefused) {
  // Logs each command, then answers with the running count as a percentage; quit ends it with code
  // 0.
  writePlayer(
      "n=0\n"
      "while read -r line; do\n"
      "  [ \"$line\" = quit ] && exit 0\n"
      "  echo \"$line\" >> commands.txt; n=$((n + 1)); echo \"ANS_PERCENT_POSITION=$n\"\n"
      "done\n");
  startOn({"/films/clip.mpg"});
  core.SendCommand("seek 8");
  // Passed on, this would reach the player as two lines, and the second would end it.
  core.SendCommand("seek 8\nquit");
  core.SendCommand("pausing_keep_force get_percent_pos");
  // The refused command is not counted, so the third call is answered with 2. The script logs
  // before it answers, so both lines are in the file by then.
  ASSERT_TRUE(test::processEventsUntil([&] { return window.heard("percent 2"); }));
  EXPECT_EQ(test::readFile(workDir + "/commands.txt"),
            "seek 8\npausing_keep_force get_percent_pos\n");
  core.ForceStop();
  ASSERT_TRUE(runUntilStopped());
  EXPECT_FALSE(core.lastEndWasKill()) << "it quit when asked";
  core.SendCommand("seek 8");  // no player: nothing happens
}

TEST_F(CoreTest, APlayerThatIgnoresQuitIsKilledAfterItsGracePeriod) {
  // sleep never reads its input, so quit goes unanswered. exec puts it in the shell's place, so
  // the kill ends the sleeping process itself.
  writePlayer("echo 'Starting playback...'\nexec sleep 60\n");
  startOn({"/films/clip.mpg"});
  ASSERT_TRUE(test::processEventsUntil([&] { return window.heard("play"); }));
  core.ForceStop();
  EXPECT_TRUE(core.Running()) << "a stop never waits on the interface thread";
  ASSERT_TRUE(runUntilStopped());
  EXPECT_TRUE(core.lastEndWasKill());
  EXPECT_EQ(window.news.back(), "stop");
}

TEST_F(CoreTest, ASecondStopKillsAtOnce) {
  writePlayer("echo 'Starting playback...'\nexec sleep 60\n");
  startOn({"/films/clip.mpg"});
  ASSERT_TRUE(test::processEventsUntil([&] { return core.processId() != 0; }));
  const long long pid = core.processId();
  core.ForceStop();
  core.ForceStop();
  // Without the event loop the grace timer cannot fire: only the second
  // stop can have ended it (it stays a zombie until the loop reaps it).
  const auto state = [pid] {
    const std::string stat = test::readFile("/proc/" + std::to_string(pid) + "/stat");
    // The state letter follows the program name, which stands in brackets and may itself contain
    // one; hence the search from the end.
    const size_t close = stat.rfind(')');
    return close == std::string::npos ? 'X' : stat[close + 2];
  };
  // waitUntil() is used because processEventsUntil() would run the loop and let the grace timer
  // fire.
  EXPECT_TRUE(test::waitUntil([&] { return state() == 'Z' || state() == 'X'; }));
  ASSERT_TRUE(runUntilStopped());
  EXPECT_TRUE(core.lastEndWasKill());
}

TEST_F(CoreTest, APlayerThatCannotStartEndsFromTheEventLoop) {
  startOn({"/films/clip.mpg"});  // no player in the working directory
  EXPECT_TRUE(core.Running());
  // Start() does not report the failure itself; stop follows from the event loop, in the same
  // order as for a player that ran.
  EXPECT_EQ(window.news, Strings{"start"});
  ASSERT_TRUE(runUntilStopped());
  EXPECT_EQ(window.news, (Strings{"start", "stop"}));
  EXPECT_FALSE(core.lastEndWasKill());
}

TEST_F(CoreTest, NothingStartsWithoutMediaOrWhileAPlayerRuns) {
  core.Start();
  EXPECT_FALSE(core.Running());
  writePlayer("exec sleep 60\n");
  startOn({"/films/clip.mpg"});
  core.Start();
  EXPECT_EQ(window.count("start"), 1);
  // The second stop spares the test the grace period, since this player ignores quit.
  core.ForceStop();
  core.ForceStop();
  ASSERT_TRUE(runUntilStopped());
}

}  // namespace
}  // namespace velmora
