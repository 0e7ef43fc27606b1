// The sync and frame measurement of tests/support/SyncMarks.h, tried on
// outputs whose offset and frames are known because ffmpeg made them from a
// marked source: remuxed with the sound or the picture delayed, re-encoded
// small and at a low rate, cut, scaled, cropped, framed, turned, at other
// frame rates. A measurement that is wrong here would let faulty outputs
// pass every row that relies on it.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/MediaFixtures.h"
#include "tests/support/SyncMarks.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

namespace sync = test::sync;
using Args = std::vector<std::string>;

// `out` made by ffmpeg from `args` (inputs and options).
std::string ffmpegMakes(const std::string& out, const Args& args) {
  Args argv = {"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y"};
  argv.insert(argv.end(), args.begin(), args.end());
  argv.push_back(out);
  test::media::runFixtureTool(argv, out + ".log");
  return out;
}

// The marked source the cases share: 6 s, so marks at the start, the middle
// and the end remain after a cut.
const sync::Source& source() {
  static const sync::Source made = sync::makeSource({.seconds = 6});
  return made;
}

// The source remuxed with its sound `delay` seconds late (early when
// negative): the picture and the sound are the source's own bytes.
std::string remuxedWithDelay(const std::string& dir, double delay) {
  const std::string offset = std::to_string(std::abs(delay));
  const bool soundLate = delay > 0;
  return ffmpegMakes(dir + "/delayed.mkv",
                     {"-i", source().path, "-itsoffset", offset, "-i", source().path, "-map",
                      soundLate ? "0:v" : "1:v", "-map", soundLate ? "1:a" : "0:a", "-c", "copy"});
}

TEST(SyncMarksTest, TheSourceItselfIsInSyncFrameByFrame) {
  const sync::Report r = sync::expectInSync(source().path, source(), 0.005);
  EXPECT_EQ(r.pairedMarks(), static_cast<int>(source().marks.size())) << r.describe();
  EXPECT_EQ(r.pictures.size(), 150u);
  EXPECT_EQ(r.firstSourceFrame(), 0);
  EXPECT_EQ(r.lastSourceFrame(), 149);
  EXPECT_EQ(r.unreadablePictures(), 0);
  EXPECT_EQ(r.repeatedPictures() + r.skippedFrames() + r.backwardSteps(), 0) << r.describe();
  EXPECT_EQ(r.orientation, 0);
  EXPECT_EQ(r.heardTrack(), 0);
}

TEST(SyncMarksTest, AKnownDelayIsMeasuredWithinAFrameAtEveryMark) {
  const double frame = source().frameSeconds();
  // 0.9 s is more than the closest marks are apart: the beeps' spacing still
  // tells which flash each belongs to.
  for (double delay : {0.3, -0.3, 0.9, -0.9}) {
    SCOPED_TRACE(delay);
    const std::string dir = test::makeTempDir("delay");
    const sync::Report r = sync::measure(remuxedWithDelay(dir, delay), source());
    ASSERT_TRUE(r.startOffset() && r.middleOffset() && r.endOffset()) << r.describe();
    EXPECT_NEAR(*r.startOffset(), delay, frame) << r.describe();
    EXPECT_NEAR(*r.middleOffset(), delay, frame) << r.describe();
    EXPECT_NEAR(*r.endOffset(), delay, frame) << r.describe();
    EXPECT_TRUE(r.strayBeeps.empty()) << r.describe();
  }
}

TEST(SyncMarksTest, AnOutputOutOfSyncFailsWithItsOffsets) {
  const std::string dir = test::makeTempDir("late");
  const std::string late = remuxedWithDelay(dir, 0.3);
  EXPECT_NONFATAL_FAILURE(sync::expectInSync(late, source()), "sound +0.300 s from the picture");
  // A soundtrack without its beeps: every mark is missing from the sound.
  const std::string silent =
      ffmpegMakes(dir + "/silent.mkv",
                  {"-i", source().path, "-f", "lavfi", "-i", "anullsrc=r=48000:cl=stereo", "-map",
                   "0:v", "-map", "1:a", "-t", "6", "-c:v", "copy", "-c:a", "aac"});
  EXPECT_NONFATAL_FAILURE(sync::expectInSync(silent, source()), "no beep in the sound");
}

TEST(SyncMarksTest, ASmallLowRateReEncodeIsInSyncAndReadFrameByFrame) {
  // MPEG-4 at 250 kb/s and MP3 in AVI, 160x120, a display aspect of 16:9,
  // as a small device gets it.
  const std::string dir = test::makeTempDir("small");
  const std::string out = ffmpegMakes(
      dir + "/small.avi", {"-i", source().path, "-s", "160x120", "-aspect", "16:9", "-c:v", "mpeg4",
                           "-b:v", "250k", "-c:a", "libmp3lame", "-b:a", "64k", "-ar", "44100"});
  const sync::Report r = sync::expectInSync(out, source(), 0.04);
  EXPECT_EQ(r.unreadablePictures(), 0) << r.describe();
  EXPECT_EQ(r.repeatedPictures() + r.skippedFrames() + r.backwardSteps(), 0) << r.describe();
}

TEST(SyncMarksTest, ACutShowsTheSourceFrameItStartsAtAndKeepsTheMarksOfThePart) {
  // Decoded from the start and cut exactly at frame 37 (1.48 s), for 3.6 s:
  // the marks at 2.0, 3.32 and 4.92 s are in it.
  const std::string dir = test::makeTempDir("cut");
  const std::string cut =
      ffmpegMakes(dir + "/cut.mp4", {"-i", source().path, "-ss", "1.48", "-t", "3.6", "-c:v",
                                     "libx264", "-preset", "ultrafast", "-c:a", "aac"});
  const sync::Part part{.start = 1.48, .length = 3.6};
  const sync::Report r = sync::expectInSync(cut, source(), 0.04, part);
  EXPECT_EQ(r.firstSourceFrame(), 37) << r.describe();
  EXPECT_NEAR(r.firstPictureSeconds(source()).value_or(0), 1.48, 0.001);
  EXPECT_NEAR(r.lastSourceFrame().value_or(0), 126, 1);
  EXPECT_EQ(r.expectedMarks(), 3) << r.describe();
  EXPECT_EQ(r.skippedFrames() + r.backwardSteps(), 0) << r.describe();
}

struct Changed {
  const char* what;
  Args options;
  int orientation;
};

TEST(SyncMarksTest, TheCodeIsReadThroughScalingCropsBordersAndTurns) {
  const Changed cases[] = {
      {"128x96", {"-vf", "scale=128:96"}, 0},
      {"squeezed to 16:9", {"-vf", "scale=320:180"}, 0},
      {"cropped 4 % on each side", {"-vf", "crop=iw*0.92:ih*0.92"}, 0},
      {"cropped 3 % on one side", {"-vf", "crop=iw*0.97:ih*0.97:0:0"}, 0},
      {"letterboxed in 16:9", {"-vf", "pad=426:240:53:0"}, 0},
      {"pillarboxed and scaled", {"-vf", "pad=320:300:0:30,scale=160:120"}, 0},
      {"turned clockwise", {"-vf", "transpose=clock"}, 90},
      {"upside down", {"-vf", "hflip,vflip"}, 180},
      {"turned anticlockwise", {"-vf", "transpose=cclock"}, 270},
  };
  for (const Changed& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = test::makeTempDir("changed");
    Args args = {"-i", source().path};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.insert(args.end(), {"-c:v", "mpeg4", "-b:v", "250k", "-c:a", "copy"});
    const sync::Report r =
        sync::expectInSync(ffmpegMakes(dir + "/changed.mkv", args), source(), 0.005);
    EXPECT_EQ(r.orientation, c.orientation);
    EXPECT_EQ(r.unreadablePictures(), 0) << r.describe();
    EXPECT_EQ(r.firstSourceFrame(), 0);
    EXPECT_EQ(r.lastSourceFrame(), 149);
  }
}

TEST(SyncMarksTest, FramesDroppedAndRepeatedAreCounted) {
  // Frame 30 taken out and its place filled by frame 29 again.
  const std::string dir = test::makeTempDir("dropped");
  const std::string out =
      ffmpegMakes(dir + "/dropped.mp4",
                  {"-i", source().path, "-vf", "select='not(eq(n,30))'", "-fps_mode", "cfr", "-r",
                   "25", "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "copy"});
  const sync::Report r = sync::measure(out, source());
  EXPECT_EQ(r.repeatedPictures(), 1) << r.describe();
  EXPECT_EQ(r.skippedFrames(), 1) << r.describe();
  EXPECT_EQ(r.backwardSteps(), 0);
}

TEST(SyncMarksTest, SourcesFollowTheirSpec) {
  struct Kind {
    const char* what;
    sync::SourceSpec spec;
    int frames;
  };
  const Kind kinds[] = {
      {"film rate in Matroska", {.seconds = 3, .frameRate = "24000/1001", .extension = "mkv"}, 72},
      {"NTSC MPEG-2 with AC-3 in a transport stream",
       {.seconds = 3,
        .width = 720,
        .height = 480,
        .frameRate = "30000/1001",
        .output = {"-c:v", "mpeg2video", "-b:v", "3M", "-c:a", "ac3"},
        .extension = "ts"},
       90},
      {"variable frame rate", {.seconds = 3, .variableFrameRate = true}, 0},
      {"two 5.1 AC-3 tracks",
       {.seconds = 3,
        .audioTracks = 2,
        .channels = 6,
        .output = {"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "ac3"},
        .extension = "mkv"},
       75},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.what);
    const sync::Source made = sync::makeSource(kind.spec);
    const sync::Report r = sync::expectInSync(made.path, made, 0.02);
    EXPECT_EQ(r.firstSourceFrame(), 0);
    EXPECT_EQ(r.lastSourceFrame(), made.frames - 1);
    if (kind.frames > 0) {
      EXPECT_EQ(static_cast<int>(r.pictures.size()), kind.frames) << r.describe();
      EXPECT_EQ(r.skippedFrames(), 0) << r.describe();
    } else {
      EXPECT_GT(r.skippedFrames(), made.frames / 4) << r.describe();
    }
    EXPECT_EQ(r.repeatedPictures(), 0) << r.describe();
  }
  // The second track of the two-track source beeps at its own tone.
  const sync::Source twoTracks = sync::makeSource(kinds[3].spec);
  EXPECT_EQ(sync::measure(twoTracks.path, twoTracks, {}, 1).heardTrack(), 1);
}

}  // namespace
}  // namespace velmora
