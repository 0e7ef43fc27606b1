#include "core/EncodeTiming.h"

#include <gtest/gtest.h>

#include "tests/support/EncoderTestText.h"

namespace velmora {
namespace {

using test::words;

TEST(EncodeTimingTest, KeepsEveryFrameUnlessTheCallNeedsFramesSkippedOrRepeated) {
  struct Case {
    const char* options;
    bool mayKeep;
  };
  const Case cases[] = {
      {"in -vf scale=320:240,harddup -ovc lavc -o o.avi", true},
      {"in -vf pp=lb,rotate=1,scale=320:240,harddup -ovc xvid -o o.avi", true},
      {"in -vf yadif=0,scale=320:240 -ovc lavc -o o.avi", true},
      // Reached by skipping and repeating frames.
      {"in -ofps 23.976 -vf scale=320:240,harddup -ovc lavc -o o.avi", false},
      {"in -vf pullup,softskip,scale=320:240,harddup -ovc lavc -o o.avi", false},
      {"in -vf yadif=1,scale=320:240 -ovc lavc -o o.avi", false},
      {"in -vf framestep=2 -ovc lavc -o o.avi", false},
      // The call decides itself.
      {"in -mc 0 -vf harddup -ovc lavc -o o.avi", false},
      {"in -noskip -vf harddup -ovc lavc -o o.avi", false},
      // No video encoded.
      {"in -ovc copy -oac copy -o o.avi", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(mayKeepEveryFrame(MencoderCommand(words(c.options))), c.mayKeep) << c.options;
  EXPECT_TRUE(keepsEveryFrame(MencoderCommand(words("in -mc 0 -noskip -o o"))));
  EXPECT_FALSE(keepsEveryFrame(MencoderCommand(words("in -mc 0 -o o"))));
  EXPECT_FALSE(keepsEveryFrame(MencoderCommand(words("in -mc 0.1 -noskip -o o"))));
}

TEST(EncodeTimingTest, StartsTheEncodersClockAtZeroOnce) {
  EXPECT_EQ(withClockFromZero("scale=320:240,harddup"), "scale=320:240,harddup,fixpts");
  EXPECT_EQ(withClockFromZero(""), "fixpts");
  EXPECT_EQ(withClockFromZero("harddup,fixpts"), std::nullopt);
  // A fixpts earlier in the chain (timing subtitles) leaves the clock as it was.
  EXPECT_EQ(withClockFromZero("fixpts=fps=25,scale=320:240"), "fixpts=fps=25,scale=320:240,fixpts");
}

TEST(EncodeTimingTest, GivesAPartARateToleranceOfItsOwnSize) {
  struct Case {
    const char* lavc;
    double part, source;
    std::optional<std::string> after;
  };
  const Case cases[] = {
      // 5 % of a ten-second part's 2480 kbit.
      {"vcodec=mpeg4:vbitrate=248", 10, 600, "vcodec=mpeg4:vbitrate=248:vratetol=124"},
      {"vcodec=mpeg4:vratetol=4000:vbitrate=1200", 10, 0,
       "vcodec=mpeg4:vratetol=600:vbitrate=1200"},
      // At least a quarter of a second's bits; a bitrate given in bit/s.
      {"vcodec=mpeg4:vbitrate=248", 1, 600, "vcodec=mpeg4:vbitrate=248:vratetol=62"},
      {"vcodec=mpeg4:vbitrate=1200000", 10, 600, "vcodec=mpeg4:vbitrate=1200000:vratetol=600"},
      // A long part keeps the call's tolerance; so do the whole source and more.
      {"vcodec=mpeg4:vbitrate=1200", 3000, 6000, std::nullopt},
      {"vcodec=mpeg4:vbitrate=1200", 600, 600, std::nullopt},
      {"vcodec=mpeg4:vbitrate=1200", 700, 600, std::nullopt},
      // A constant quantizer has no bitrate to keep.
      {"vcodec=mpeg4:vqscale=3", 10, 600, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(partRateTolerance(c.lavc, c.part, c.source), c.after) << c.lavc << " " << c.part;
  EXPECT_EQ(partSeconds(MencoderCommand(words("in -ss 60 -endpos 10 -o o"))), 10.0);
  EXPECT_EQ(partSeconds(MencoderCommand(words("in -endpos 1:30 -o o"))), 90.0);
  EXPECT_EQ(partSeconds(MencoderCommand(words("in -endpos 10mb -o o"))), std::nullopt);
  EXPECT_EQ(partSeconds(MencoderCommand(words("in -ss 60 -o o"))), std::nullopt);
}

}  // namespace
}  // namespace velmora
