#include "core/PartEnd.h"

#include <gtest/gtest.h>

#include "core/MencoderRewrite.h"
#include "tests/support/EncoderTestText.h"

namespace velmora {
namespace {

using test::joined;
using test::words;

SourceDescription tenSeconds(double fps) {
  SourceDescription s;
  s.demuxer = "lavfpref";
  s.videoCodec = "ffh264";
  s.fps = fps;
  s.lengthSeconds = 10.0;
  return s;
}

TEST(PartEndTest, TheMarginCoversTheFramesTheDecoderHoldsBack) {
  EXPECT_DOUBLE_EQ(partEndMargin(1, 25), kPartEndMarginSeconds);
  EXPECT_DOUBLE_EQ(partEndMargin(15, 25), 17 / 25.0);  // 14 held back, 3 more
  EXPECT_DOUBLE_EQ(partEndMargin(15, 60), kPartEndMarginSeconds);
  EXPECT_DOUBLE_EQ(partEndMargin(4, 0), kPartEndMarginSeconds);  // rate unknown
}

TEST(PartEndTest, APartReachesTheEndWithinTheMarginOrAfterIt) {
  SourceDescription source = tenSeconds(25);
  struct Case {
    const char* what;
    const char* call;
    double start;
    int threads;
    bool reaches;
  };
  const Case cases[] = {
      {"a preview of the whole file", "in -ss 0 -endpos 10 -o o", 0, 1, true},
      {"a part past the end", "in -ss 0 -endpos 600 -o o", 0, 1, true},
      {"within half a second", "in -ss 5 -endpos 4.6 -o o", 5, 1, true},
      {"earlier", "in -ss 5 -endpos 4.4 -o o", 5, 1, false},
      {"earlier, but within a threaded decoder's frames", "in -ss 5 -endpos 4.4 -o o", 5, 15, true},
      {"from the byte's time", "in -sb 1000 -endpos 4 -o o", 6, 1, true},
      {"a count of frames at the source's rate", "in -ss 2 -frames 200 -o o", 2, 1, true},
      {"a shorter count", "in -ss 2 -frames 100 -o o", 2, 1, false},
      {"the whole file is no part", "in -o o", 0, 1, false},
      {"an end given as a size", "in -endpos 10mb -o o", 0, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(partReachesFileEnd(MencoderCommand(words(c.call)), source, c.start, c.threads),
              c.reaches);
  }
  source.lengthSeconds = 0;
  EXPECT_FALSE(partReachesFileEnd(MencoderCommand(words("in -endpos 10 -o o")), source, 0, 1))
      << "a file of unknown length";
  source.stream.seconds = 9.5;  // the container's length comes first
  EXPECT_TRUE(partReachesFileEnd(MencoderCommand(words("in -endpos 9 -o o")), source, 0, 1));
}

TEST(PartEndTest, APartAtTheEndCountsFramesItCannotReachBeforeItsEnd) {
  struct Case {
    const char* what;
    const char* before;
    double fps;
    const char* after;
  };
  const Case cases[] = {
      {"the preview of a ten-second file", "in -ss 0 -endpos 10 -ovc lavc -o o", 25,
       "-frames 525 in -ss 0 -endpos 10 -ovc lavc -o o"},
      {"a copy", "in -ss 7 -endpos 3 -ovc copy -o o", 30,
       "-frames 210 in -ss 7 -endpos 3 -ovc copy -o o"},
      {"a part ending earlier is left as it is", "in -ss 2 -endpos 3 -ovc lavc -o o", 25,
       "in -ss 2 -endpos 3 -ovc lavc -o o"},
      {"a call counting its frames is left as it is", "in -ss 2 -frames 200 -o o", 25,
       "in -ss 2 -frames 200 -o o"},
      {"a source of unknown rate runs to the end", "in -ss 5 -endpos 5 -ovc lavc -o o", 0,
       "in -ss 5 -ovc lavc -o o"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MencoderCommand command(words(c.before));
    const auto change = endPartSurely(command, tenSeconds(c.fps), cutStart(command).value_or(0));
    EXPECT_EQ(joined(command.args()), c.after);
    EXPECT_EQ(change.has_value(), std::string(c.before) != c.after);
  }
  MencoderCommand unidentified(words("in -ss 0 -endpos 10 -o o"));
  EXPECT_FALSE(endPartSurely(unidentified, SourceDescription{}, 0));
}

TEST(PartEndTest, TheCountIsTwiceThePartAndASecondMore) {
  EXPECT_EQ(partFrameBound(10, 25), 525);
  EXPECT_EQ(partFrameBound(3, 29.97), 210);  // rounded up
  EXPECT_EQ(partFrameBound(0, 25), 25);
  EXPECT_FALSE(partFrameBound(10, 0));
}

TEST(PartEndTest, APartAtTheEndIsNotDecodedOnThreads) {
  SourceDescription source = tenSeconds(25);
  const auto threads = [&](const char* call) {
    return decideFixes(MencoderCommand(words(call)), source, 15).decoderThreads;
  };
  EXPECT_EQ(threads("in -oac mp3lame -ovc lavc -o o.avi"), 15) << "the whole file";
  EXPECT_EQ(threads("in -ss 2 -endpos 3 -oac mp3lame -ovc lavc -o o.avi"), 15);
  EXPECT_EQ(threads("in -ss 2 -endpos 8 -oac mp3lame -ovc lavc -o o.avi"), 0);
  EXPECT_EQ(threads("in -ss 2 -endpos 7.4 -oac mp3lame -ovc lavc -o o.avi"), 0)
      << "within the frames 15 threads hold back";
}

}  // namespace
}  // namespace velmora
