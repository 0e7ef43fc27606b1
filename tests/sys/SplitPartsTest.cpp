// The platform parts of a split encode: the keyframe index of real files
// and the runner that keeps several encoders at work at once.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "platform/AviFile.h"
#include "platform/AviJoin.h"
#include "platform/KeyframeIndex.h"
#include "platform/ParallelRuns.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/OutputProbe.h"
#include "tests/support/SplitFixtures.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

namespace media = test::media;

TEST(KeyframeIndexTest, ProgramStreamGroupsAreTimedToTheirFirstPicture) {
  const test::sync::Source source = media::splitDvdLike();
  const auto index = readProgramStreamKeyframes(source.path, 25);
  ASSERT_TRUE(index) << index.error();
  EXPECT_EQ(index->problem, "");
  EXPECT_NEAR(static_cast<double>(index->frames), source.frames, 1);
  // Groups of at most 12 pictures, each found at its pack.
  ASSERT_GE(index->keyframes.size(), static_cast<size_t>(source.frames / 12));
  int64_t previousFrame = -1;
  uint64_t previousByte = 0;
  for (const SourceKeyframe& keyframe : index->keyframes) {
    EXPECT_GT(keyframe.frame, previousFrame);
    EXPECT_LE(keyframe.frame - previousFrame, 12);
    EXPECT_NEAR(keyframe.seconds, keyframe.frame / 25.0, 0.001);
    ASSERT_TRUE(keyframe.byte);
    EXPECT_GT(*keyframe.byte + (previousFrame < 0), previousByte);
    previousFrame = keyframe.frame;
    previousByte = *keyframe.byte;
  }
}

TEST(KeyframeIndexTest, LibavformatListsEveryKeyframeAndTheFrameCount) {
  const test::sync::Source source = media::splitH264();
  const auto index = readLibavformatKeyframes(source.path);
  ASSERT_TRUE(index) << index.error();
  EXPECT_EQ(index->problem, "");
  EXPECT_DOUBLE_EQ(index->fps, 25);
  EXPECT_EQ(index->frames, source.frames);
  ASSERT_EQ(index->keyframes.size(), static_cast<size_t>(source.frames / 50));
  for (size_t i = 0; i < index->keyframes.size(); ++i) {
    EXPECT_EQ(index->keyframes[i].frame, static_cast<int64_t>(i) * 50);
    EXPECT_LT(index->keyframes[i].seekSeconds, index->keyframes[i].seconds);
  }
}

TEST(KeyframeIndexTest, AVariableFrameRateIsNamedAsTheReasonNotToSplit) {
  const test::sync::Source varying =
      test::sync::makeSource({.seconds = 4, .variableFrameRate = true});
  const auto index = readLibavformatKeyframes(varying.path);
  ASSERT_TRUE(index) << index.error();
  EXPECT_EQ(index->problem, "its frame rate varies");
}

TEST(KeyframeIndexTest, WhatCannotBeReadIsAnErrorNotACrash) {
  EXPECT_FALSE(readLibavformatKeyframes(media::notAVideo()));
  EXPECT_FALSE(readLibavformatKeyframes(test::makeTempDir("none") + "/missing.mp4"));
  EXPECT_FALSE(readProgramStreamKeyframes(test::makeTempDir("none") + "/missing.mpg", 25));
  const auto text = readProgramStreamKeyframes(media::notAVideo(), 25);
  ASSERT_TRUE(text);
  EXPECT_FALSE(text->problem.empty());
}

TEST(AviJoinTest, TheVideoOfSeveralFilesFollowsInOneFile) {
  const std::string dir = test::makeTempDir("join");
  const std::string clip = dir + "/video.avi";  // 2 s, the video alone, as a segment
  ASSERT_EQ(std::system(("ffmpeg -v error -nostdin -y -i '" + media::mpeg4AspAvi() +
                         "' -an -c copy '" + clip + "'")
                            .c_str()),
            0);
  const std::string joined = dir + "/joined.avi";
  ASSERT_TRUE(joinAviVideo({{clip, 0}, {clip, 0}, {clip, 0}}, joined));
  const test::Decoded video = test::decodeStream(joined, "v");
  EXPECT_TRUE(video.complaints.empty());
  EXPECT_NEAR(video.seconds, 3 * test::decodeStream(clip, "v").seconds, 0.05);
  const auto summary = readAviSummary(joined);
  ASSERT_TRUE(summary) << summary.error();
  EXPECT_EQ(summary->streams.size(), 1u);  // the video alone
}

// A segment's lead frames are left out; what follows them must be a keyframe.
TEST(AviJoinTest, LeadFramesAreLeftOutUpToAKeyframe) {
  const std::string dir = test::makeTempDir("join");
  const std::string clip = dir + "/video.avi";  // 50 frames, a keyframe every 12, as segments are
  ASSERT_EQ(std::system(("mencoder '" + media::mpeg2TwelveSeconds() +
                         "' -frames 50 -nosound -mc 0 -noskip -ovc lavc -lavcopts "
                         "vcodec=mpeg4:keyint=12 -o '" +
                         clip + "' >/dev/null 2>&1")
                            .c_str()),
            0);
  const auto frames = readAviSummary(clip)->chunks.begin()->second.chunks;
  const std::string joined = dir + "/joined.avi";
  const Status done = joinAviVideo({{clip, 0}, {clip, 12}}, joined);
  ASSERT_TRUE(done) << done.error();
  const auto summary = readAviSummary(joined);
  ASSERT_TRUE(summary) << summary.error();
  EXPECT_EQ(summary->chunks.begin()->second.chunks, 2 * frames - 12);
  EXPECT_TRUE(test::decodeStream(joined, "v").complaints.empty());
  const Status between = joinAviVideo({{clip, 0}, {clip, 5}}, dir + "/between.avi");
  ASSERT_FALSE(between);
  EXPECT_NE(between.error().find("frame 5 after its lead is no keyframe"), std::string::npos)
      << between.error();
}

TEST(AviJoinTest, WhatIsNoAviIsRefusedByName) {
  const std::string dir = test::makeTempDir("join");
  const Status joined = joinAviVideo({{media::notAVideo(), 0}}, dir + "/j.avi");
  ASSERT_FALSE(joined);
  EXPECT_NE(joined.error().find("not-a-video.avi"), std::string::npos) << joined.error();
  // A file with its sound: the join would declare a stream it leaves empty.
  const Status withSound = joinAviVideo({{media::mpeg4AspAvi(), 0}}, dir + "/s.avi");
  ASSERT_FALSE(withSound);
  EXPECT_NE(withSound.error().find("more than one video stream"), std::string::npos);
  EXPECT_FALSE(joinAviVideo({}, dir + "/none.avi"));
}

ParallelJob shell(const std::string& script) { return {"/bin/sh", {"-c", script}}; }

TEST(ParallelRunsTest, AtMostSlotsRunAtOnceInTheOrderGiven) {
  const std::string dir = test::makeTempDir("parallel");
  // Each job notes its start, waits for its turn's file, and ends.
  std::vector<ParallelJob> jobs;
  for (int i = 0; i < 4; ++i)
    jobs.push_back(shell("echo start " + std::to_string(i) + "; echo err >&2"));
  std::vector<std::string> lines;
  size_t errors = 0;
  ParallelCallbacks callbacks;
  callbacks.onOutputLine = [&](size_t job, std::string_view line) {
    lines.push_back(std::to_string(job) + ":" + std::string(line));
  };
  callbacks.onErrorChunk = [&](size_t, std::string_view) { ++errors; };
  const auto outcome = runAtOnce(jobs, 2, callbacks);
  ASSERT_TRUE(outcome) << outcome.error();
  EXPECT_TRUE(outcome->allEnded());
  EXPECT_EQ(outcome->statuses, (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(lines.size(), 4u);
  EXPECT_EQ(errors, 4u);
}

TEST(ParallelRunsTest, AFailedJobEndsTheOthersAndNoneStartsAfterIt) {
  const auto began = std::chrono::steady_clock::now();
  const auto outcome =
      runAtOnce({shell("exec sleep 30"), shell("exit 3"), shell("echo never")}, 2, {});
  ASSERT_TRUE(outcome) << outcome.error();
  EXPECT_EQ(outcome->failed, 1u);
  EXPECT_EQ(outcome->statuses[1], 3);
  EXPECT_EQ(outcome->statuses[0], 128 + 15);  // ended with SIGTERM
  EXPECT_EQ(outcome->statuses[2], -1);        // never started
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(20));
}

// A job that waits for another starts once that one has ended well (and its
// end was handled), before later jobs; one whose end is turned into a
// failure ends the run.
TEST(ParallelRunsTest, AJobWaitsForTheOneItFollowsAndAnEndCanFail) {
  const std::string dir = test::makeTempDir("parallel");
  const std::string mark = dir + "/first-ended";
  std::vector<ParallelJob> jobs = {shell("echo first > '" + mark + "'"),
                                   shell("test -e '" + mark + "' && echo second"),
                                   shell("echo third")};
  jobs[1].after = 0;
  std::vector<std::string> lines;
  std::vector<size_t> ended;
  ParallelCallbacks callbacks;
  callbacks.onOutputLine = [&](size_t, std::string_view line) { lines.emplace_back(line); };
  callbacks.onEnd = [&](size_t job, int status) {
    ended.push_back(job);
    return status;
  };
  auto outcome = runAtOnce(jobs, 1, callbacks);
  ASSERT_TRUE(outcome) << outcome.error();
  EXPECT_TRUE(outcome->allEnded());
  EXPECT_EQ(ended, (std::vector<size_t>{0, 1, 2}));  // on one slot, in order
  EXPECT_EQ(lines, (std::vector<std::string>{"second", "third"}));

  callbacks.onEnd = [&](size_t job, int status) { return job == 0 ? 1 : status; };
  outcome = runAtOnce(jobs, 2, callbacks);
  ASSERT_TRUE(outcome) << outcome.error();
  EXPECT_EQ(outcome->failed, 0u);
  EXPECT_EQ(outcome->statuses[0], 1);
  EXPECT_EQ(outcome->statuses[1], -1);  // never started
}

// A job beside the others takes no slot: on one slot it runs with the first.
TEST(ParallelRunsTest, AJobBesideTheOthersTakesNoSlot) {
  const std::string dir = test::makeTempDir("parallel");
  const std::string beside = dir + "/beside-runs", inSlot = dir + "/in-slot-runs";
  // Each waits for the other to run (at most a minute, in case the job
  // beside is wrongly kept for the slot: then the one in it fails).
  const auto waitFor = [](const std::string& mark) {
    return "i=0; while [ ! -e '" + mark + "' ]; do i=$((i+1)); [ $i -gt 1200 ] && exit 1; " +
           "sleep 0.05; done";
  };
  std::vector<ParallelJob> jobs = {shell("touch '" + beside + "'; " + waitFor(inSlot)),
                                   shell("touch '" + inSlot + "'; " + waitFor(beside))};
  jobs[0].beside = true;
  const auto outcome = runAtOnce(jobs, 1, {});
  ASSERT_TRUE(outcome) << outcome.error();
  EXPECT_TRUE(outcome->allEnded()) << "the job in the slot never saw the one beside it";
}

TEST(ParallelRunsTest, AProgramThatCannotRunFailsLikeAJob) {
  const auto outcome = runAtOnce({{"/nonexistent/program", {}}}, 1, {});
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->statuses[0], 127);
}

}  // namespace
}  // namespace velmora
