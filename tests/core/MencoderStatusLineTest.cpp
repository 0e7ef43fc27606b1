/*
 * Checks that one status line of a MEncoder run is split into its figures, and that a line which
 * is cut off or of another kind yields no result instead of a partly filled one.
 */
#include "core/MencoderStatusLine.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Lines as the installed MEncoder printed them (the first ones of a run show
// 0 fps: the speed is only computed after the first second).
TEST(MencoderStatusLineTest, ReadsTheFiguresOfRealStatusLines) {
  struct Case {
    const char* line;
    double seconds;
    long long frames;
    int percent;
    double fps;
    int minutes;
    int megabytes;
  };
  // The percentage may pass 100, as the 102% row shows, and must not be clamped. Padding varies
  // too: in the last row Pos: runs straight into 4321.0s, so the parser cannot count on a space
  // there.
  const Case cases[] = {
      {"Pos:   0.0s      1f ( 2%)  0.00fps Trem:   0min   1mb  A-V:0.000 [0:0]", 0.0, 1, 2, 0, 0,
       1},
      {"Pos:  16.8s    421f (58%) 386.59fps Trem:   0min   5mb  A-V:0.075 [1557:93]", 16.8, 421, 58,
       386.59, 0, 5},
      {"Pos:   3.1s     77f (102%)  0.00fps Trem:   0min   0mb  A-V:-0.042 [18:0]", 3.1, 77, 102, 0,
       0, 0},
      {"Pos:4321.0s 108025f (73%) 24.97fps Trem:  26min 1405mb  A-V:0.012 [1200:128]", 4321.0,
       108025, 73, 24.97, 26, 1405},
  };
  for (const auto& c : cases) {
    const auto s = parseMencoderStatusLine(c.line);
    ASSERT_TRUE(s) << c.line;
    EXPECT_DOUBLE_EQ(s->positionSeconds, c.seconds) << c.line;
    EXPECT_EQ(s->frames, c.frames) << c.line;
    EXPECT_EQ(s->percent, c.percent) << c.line;
    EXPECT_DOUBLE_EQ(s->fps, c.fps) << c.line;
    EXPECT_EQ(s->remainingMinutes, c.minutes) << c.line;
    EXPECT_EQ(s->projectedMegabytes, c.megabytes) << c.line;
  }
}

TEST(MencoderStatusLineTest, OtherLinesAreNotStatusLines) {
  // The last line is complete up to Trem: and lacks the minutes and what follows, which is enough
  // to refuse it.
  for (const char* line : {"", "Video stream:  103.818 kbit/s  (12977 B/s)  3.120 secs  77 frames",
                           "Pos:", "Pos:   1.0s     25f (", "Pos: abc", "1 duplicate frame(s)!",
                           "Pos:   0.0s      1f ( 2%)  0.00fps Trem:"})
    EXPECT_FALSE(parseMencoderStatusLine(line)) << line;
}

}  // namespace
}  // namespace velmora
