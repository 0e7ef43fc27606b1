// The encoder wrapper ends an encoder that runs on past its end or stalls
// (core/EncoderWatch.h), with a stand-in MEncoder and small limits, and lets
// a healthy one be, however long it uses no CPU.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <thread>

#include "platform/JobState.h"
#include "platform/MemoryStore.h"
#include "platform/MencoderWrapper.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/Wait.h"

namespace velmora {
namespace {

// A stand-in MEncoder: writes its output and the status lines of a run up to
// 2.0 s, records its process id in FAKE_PID, then as FAKE_THEN says: "spin"
// runs on at full speed deaf to SIGTERM, "spin-term" runs on until SIGTERM,
// "stall" spins at 1.0 s without a further line, "wait" waits without CPU
// until the file FAKE_GO exists and ends well.
constexpr const char* kStandIn = R"sh(#!/bin/sh
echo "$*" >> "$FAKE_LOG"
printf 'header' > "$FAKE_OUTPUT"
printf 'Pos:   1.0s     25f (50%%) 25.40fps Trem:   0min   0mb  A-V:0.000 [0:0]\r'
if [ "$FAKE_THEN" != stall ]; then
  printf 'Pos:   2.0s     50f (100%%) 24.60fps Trem:   0min   0mb  A-V:0.000 [0:0]\r'
  printf '\nVideo stream:  100.000 kbit/s  (12500 B/s)  size: 6 bytes  2.000 secs  50 frames\n'
fi
echo $$ > "$FAKE_PID"
case "$FAKE_THEN" in
  spin|stall) trap '' TERM; while :; do :; done;;
  spin-term) trap 'exit 0' TERM; while :; do :; done;;
  wait) while [ ! -e "$FAKE_GO" ]; do sleep 0.02; done;;
esac
exit 0
)sh";

class EncoderWatchWrapperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::makeTempDir("watch");
    config_.realMencoder = dir_ + "/mencoder";
    test::writeFile(config_.realMencoder, kStandIn);
    ::chmod(config_.realMencoder.c_str(), 0755);
    config_.player = "/bin/false";  // nothing identified: the call's own end counts
    config_.cacheDir = dir_ + "/cache";
    config_.publishInterval = std::chrono::milliseconds(20);
    config_.watchLimits = {0.3, 0.3, 0.6, 0.6, 0.3, 0.3};
    config_.outputFd = ::open((dir_ + "/1.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    config_.errorFd = ::open((dir_ + "/2.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    source_ = dir_ + "/clip.avi";
    test::writeFile(source_, "a source file");
    ::setenv("FAKE_LOG", (dir_ + "/calls").c_str(), 1);
    ::setenv("FAKE_OUTPUT", (dir_ + "/out.avi").c_str(), 1);
    ::setenv("FAKE_PID", (dir_ + "/pid").c_str(), 1);
    ::setenv("FAKE_GO", (dir_ + "/go").c_str(), 1);
  }
  void TearDown() override {
    ::close(config_.outputFd);
    ::close(config_.errorFd);
  }

  int run(const char* then) {
    ::setenv("FAKE_THEN", then, 1);
    return runMencoderWrapper({source_, "-endpos", "2", "-ovc", "lavc", "-o", dir_ + "/out.avi"},
                              store_, config_);
  }
  std::string said() { return test::readFile(dir_ + "/2.txt"); }
  size_t calls() {
    const std::string all = test::readFile(dir_ + "/calls");
    return static_cast<size_t>(std::count(all.begin(), all.end(), '\n'));
  }
  pid_t standIn() { return static_cast<pid_t>(std::stol(test::readFile(dir_ + "/pid"))); }

  std::string dir_, source_;
  MencoderWrapperConfig config_;
  MemoryStore store_;
};

TEST_F(EncoderWatchWrapperTest, AnEncoderRunningOnPastItsEndIsEndedAndItsOutputLeftToTheCheck) {
  struct Case {
    const char* then;
    bool killed;  // SIGTERM was not enough
  };
  for (const Case& c : {Case{"spin", true}, Case{"spin-term", false}}) {
    SCOPED_TRACE(c.then);
    EXPECT_EQ(run(c.then), 0);
    EXPECT_NE(said().find("velmora-mencoder: the encoder was ended (SIGTERM): it had reached the "
                          "end it was asked for (position 2.0 s) and ran on for "),
              std::string::npos)
        << said();
    EXPECT_NE(said().find("; the output check judges what it wrote\n"), std::string::npos);
    EXPECT_EQ(said().find("velmora-mencoder: the encoder did not end on SIGTERM: killed "
                          "(SIGKILL)\n") != std::string::npos,
              c.killed);
    EXPECT_EQ(JobState(store_).takeEncoderFailure(), std::nullopt) << "the check judges";
    EXPECT_EQ(::kill(standIn(), 0), -1) << "the stand-in is gone";
    ASSERT_EQ(::ftruncate(config_.errorFd, 0), 0);
    ::lseek(config_.errorFd, 0, SEEK_SET);
  }
  EXPECT_EQ(calls(), 2u) << "an ended run is not done again";
}

TEST_F(EncoderWatchWrapperTest, AnEncoderWhosePositionStandsStillIsEnded) {
  EXPECT_EQ(run("stall"), 0);
  EXPECT_NE(said().find("velmora-mencoder: the encoder was ended (SIGTERM): its position stood at "
                        "1.0 s for "),
            std::string::npos)
      << said();
}

TEST_F(EncoderWatchWrapperTest, AnEncoderUsingNoCpuIsNeverEndedStoppedOrNot) {
  std::thread user([&] {
    ASSERT_TRUE(test::waitUntil([&] { return test::fileExists(dir_ + "/pid"); }));
    const pid_t standIn = this->standIn();
    ::kill(standIn, SIGSTOP);
    // Stopped past both limits (0.3 s past the end, 0.6 s stalled): what is
    // tested is the time itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(::kill(standIn, 0), 0) << "still there";
    ::kill(standIn, SIGCONT);
    test::writeFile(dir_ + "/go", "");
  });
  EXPECT_EQ(run("wait"), 0);
  user.join();
  EXPECT_EQ(said().find("the encoder was ended"), std::string::npos) << said();
}

}  // namespace
}  // namespace velmora
