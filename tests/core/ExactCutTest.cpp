/*
 * Checks how a cut that starts between keyframes is made frame-exact. planCut turns times into
 * frame counts, and whyCutIsNotMadeExact tells which calls qualify. The plan then shapes three
 * commands: one encodes the picture from the keyframe, one decodes the sound to a file, and one
 * copies the picture from the cut's start and joins the sound to it. Command lines are compared
 * whole, so the order of options counts too.
 */
#include "core/ExactCut.h"

#include <gtest/gtest.h>

#include "tests/support/EncoderTestText.h"

namespace velmora {
namespace {

using test::joined;
using test::words;

// Holds picture, sound and container options together, so the tests can see which of them each
// derived command keeps, drops or rewrites.
constexpr const char* kCut =
    "in.mkv -audio-preload 0.8 -af volnorm -srate 22050 -oac mp3lame -lameopts mode=3:cbr:br=24 "
    "-ss 6 -endpos 3 -noodml -vf scale=320:240,harddup,fixpts -ovc lavc -lavcopts "
    "vcodec=mpeg4:vbitrate=248 -ffourcc DX50 -o out.avi";

TEST(ExactCutTest, CountsTheFramesFromTheKeyframe) {
  // Keyframe at 4.0 s, start at 5.4 s, 3 s long at 25 fps: 1.4 * 25 = 35 frames to drop and 3 * 25
  // = 75 to keep.
  const CutPlan plan = planCut(4.0, 5.4, 3.0, 25);
  EXPECT_EQ(plan.dropFrames, 35);
  EXPECT_EQ(plan.keepFrames, 75);
  EXPECT_EQ(planCut(6.0, 6.0, std::nullopt, 25).dropFrames, 0);
  EXPECT_EQ(planCut(6.0, 6.0, std::nullopt, 25).keepFrames, 0);  // to the end
  // 2 s at 29.97 fps are 59.94 frames, which round to 60.
  EXPECT_EQ(planCut(0, 2.0, 1.0, 30000.0 / 1001).dropFrames, 60);
  EXPECT_NE(exactCutNotice(planCut(20.0, 20.0, 10.0, 25), "20").find("20 s, a keyframe"),
            std::string::npos);
}

TEST(ExactCutTest, MakesExactTheCutsItCan) {
  const struct {
    std::string options;
    bool exact;
  } cases[] = {
      {kCut, true},
      {"in -ss 0 -endpos 3 -ovc lavc -o o", false},
      {"in -endpos 3 -ovc lavc -o o", false},
      {"in -ss 6 -ovc copy -oac copy -o o", false},
      {"in -ss 6 -oac copy -ovc lavc -o o", false},
      {"in -ss 6 -ofps 23.976 -ovc lavc -o o", false},
      {"in -ss 6 -endpos 10mb -ovc lavc -o o", false},
      {"in -ss 6 -ovc lavc -lavcopts vcodec=mpeg4:vpass=3 -o o", false},
      {"in -ss 6 -nosound -ovc lavc -lavcopts vcodec=mpeg4:vpass=1 -o o", true},
  };
  // An empty reason means that the cut can be made exact.
  for (const auto& c : cases)
    EXPECT_EQ(whyCutIsNotMadeExact(MencoderCommand(words(c.options))).empty(), c.exact)
        << c.options;
  EXPECT_TRUE(isFirstPass(MencoderCommand(words("in -ovc xvid -xvidencopts bitrate=9:pass=1"))));
  EXPECT_FALSE(isFirstPass(MencoderCommand(words(kCut))));
}

TEST(ExactCutTest, ReadsThePictureFromTheKeyframeAndForcesOneAtTheStart) {
  CutPlan plan = planCut(4.0, 5.4, 3.0, 25);
  plan.keyframeSeconds = 4.0;
  plan.askSeconds = 3.98;
  // -frames is 35 + 75 = 110. The cut starts at 35 / 25 = 1.4 s of the new file, and the keyframe
  // is forced half a frame earlier, at 1.380.
  EXPECT_EQ(joined(pictureCommand(MencoderCommand(words(kCut)), plan, "p.avi").args()),
            "-force-key-frames 1.380 -noskip -mc 0 -nosound -frames 110 -ss 3.980 in.mkv "
            "-audio-preload 0.8 -af volnorm -srate 22050 -oac mp3lame -lameopts mode=3:cbr:br=24 "
            "-noodml -vf scale=320:240,harddup,fixpts=fps=25.000000:start=0 -ovc lavc -lavcopts "
            "vcodec=mpeg4:vbitrate=248 -ffourcc DX50 -o p.avi");
  // From the file's start: no seek.
  plan.fromFileStart = true;
  const auto fromStart = pictureCommand(MencoderCommand(words(kCut)), plan, "p.avi");
  EXPECT_FALSE(fromStart.hasOption("-ss"));
}

TEST(ExactCutTest, CopiesThePictureFromTheStartWithTheSoundDecodedApart) {
  CutPlan plan = planCut(4.0, 5.4, 3.0, 25);
  plan.keyframeSeconds = 4.021;
  // The seek lies 0.01 s past the forced keyframe at 1.4 s.
  EXPECT_EQ(joined(cutCommand(MencoderCommand(words(kCut)), plan, "p.avi", "s.wav").args()),
            "p.avi -ss 1.410 -ovc copy -mc 0 -noskip -noodml -oac mp3lame -lameopts "
            "mode=3:cbr:br=24 -af volnorm -srate 22050 -audio-preload 0.8 -ffourcc DX50 "
            "-audiofile s.wav -o out.avi");
  // With -nosound the sound file's name is empty, and -audiofile goes along with the sound
  // options.
  EXPECT_EQ(
      joined(cutCommand(MencoderCommand(words(std::string(kCut) + " -nosound")), plan, "p.avi", "")
                 .args()),
      "p.avi -ss 1.410 -ovc copy -mc 0 -noskip -noodml -ffourcc DX50 -nosound -o out.avi");

  // The sound is read from the keyframe for 1.4 + 3.0 = 4.4 s. %10% gives the length of the file
  // name, so its comma does not end the suboption.
  EXPECT_EQ(
      joined(soundDumpArguments(MencoderCommand(words("-demuxer lavf -aid 1 " + std::string(kCut))),
                                plan, "/v/a b.mkv", "/t/s,1.wav")),
      "-noconfig all -really-quiet -vo null -novideo -demuxer lavf -aid 1 -ss 4.021 "
      "-endpos 4.400 -ao pcm:fast:file=%10%/t/s,1.wav -- /v/a b.mkv");
  // A stream read from its start: the sound too, to the end on the file's clock.
  plan.fromFileStart = true;
  // The file's clock begins at 1.4, so the end becomes 4.4 + 1.4 = 5.8, and there is no -ss.
  plan.fileStart = 1.4;
  plan.soundReader = "lavf";
  EXPECT_EQ(joined(soundDumpArguments(MencoderCommand(words(kCut)), plan, "in.ts", "s.wav")),
            "-noconfig all -really-quiet -vo null -novideo -demuxer lavf -endpos 5.800 "
            "-ao pcm:fast:file=%5%s.wav -- in.ts");
}

}  // namespace
}  // namespace velmora
