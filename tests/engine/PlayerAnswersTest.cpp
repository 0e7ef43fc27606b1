/*
 * Feeds single output lines of the player to handleAnswerLine and compares what they change. The
 * percentage and the time shift belong to the caller and are updated in place, while the returned
 * effects say whether the percentage changed, which position to show and whether playback began.
 * Where the position comes from depends on the source: a short VOB derives it from the percentage,
 * other sources from the time answer less the shift.
 */
#include "preview/PlayerAnswers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace velmora {
namespace {

struct AnswerCase {
  const char* line;
  const char* source;
  int duration;
  // A shift of -1 means that none is known yet; the first usable time answer then sets it.
  int timeShiftBefore;
  // What follows: percent (-1: unchanged from 7), time shift, position, playback.
  int percent;
  int timeShiftAfter;
  // Empty when the line tells no position, which differs from a position of 0.
  std::optional<int> position;
  bool playback;
};

class AnswerLines : public ::testing::TestWithParam<AnswerCase> {};

// The percentage starts at 7, a value no row expects, so a line that wrongly touches it is
// noticed.
TEST_P(AnswerLines, EachLineChangesOnlyWhatItTells) {
  const AnswerCase& a = GetParam();
  int percent = 7;
  int timeShift = a.timeShiftBefore;
  const AnswerEffects effects =
      handleAnswerLine(a.line, {a.source, a.duration}, percent, timeShift);
  const bool percentExpected = a.percent >= 0;
  EXPECT_EQ(percent, percentExpected ? a.percent : 7);
  EXPECT_EQ(effects.percentChanged, percentExpected);
  EXPECT_EQ(timeShift, a.timeShiftAfter);
  EXPECT_EQ(effects.position, a.position);
  EXPECT_EQ(effects.playbackStarted, a.playback);
}

constexpr const char* kMpg = "/films/clip.mpg";
constexpr const char* kVob = "/dvd/VIDEO_TS/VTS_01_1.VOB";

// A time loses its fraction and then the shift: 75.2 with a shift of 12 gives 75 - 12 = 63. A
// negative time becomes 0 first, so with the same shift it gives -12. For the VOB of 300 seconds,
// 50 percent gives 150.
INSTANTIATE_TEST_SUITE_P(
    PlayerAnswers, AnswerLines,
    ::testing::Values(
        AnswerCase{"ANS_PERCENT_POSITION=38", kMpg, 60, -1, 38, -1, std::nullopt, false},
        AnswerCase{"ANS_PERCENT_POSITION=100", kMpg, 60, -1, 100, -1, std::nullopt, false},
        AnswerCase{"ANS_PERCENT_POSITION=0\r", kMpg, 60, -1, 0, -1, std::nullopt, false},
        AnswerCase{"  ANS_PERCENT_POSITION=12\t", kMpg, 60, -1, 12, -1, std::nullopt, false},
        AnswerCase{"ANS_PERCENT_POSITION=101", kMpg, 60, -1, -1, -1, std::nullopt, false},
        AnswerCase{"ANS_PERCENT_POSITION=-3", kMpg, 60, -1, -1, -1, std::nullopt, false},
        AnswerCase{"ANS_PERCENT_POSITION=", kMpg, 60, -1, -1, -1, std::nullopt, false},
        AnswerCase{"ANS_PERCENT_POSITION=4x", kMpg, 60, -1, -1, -1, std::nullopt, false},
        // Only four characters are read: "1000".
        AnswerCase{"ANS_PERCENT_POSITION=10000", kMpg, 60, -1, -1, -1, std::nullopt, false},
        // The first time answer after an identification is the start of the media.
        AnswerCase{"ANS_TIME_POSITION=12.8", kMpg, 60, -1, -1, 12, 0, false},
        AnswerCase{"ANS_TIME_POSITION=75.2", kMpg, 60, 12, -1, 12, 63, false},
        AnswerCase{"ANS_TIME_POSITION=42", kMpg, 60, 0, -1, 0, 42, false},
        // A negative time counts as 0, also as the first answer.
        AnswerCase{"ANS_TIME_POSITION=-3.0", kMpg, 60, 12, -1, 12, -12, false},
        AnswerCase{"ANS_TIME_POSITION=-1.5", kMpg, 60, -1, -1, 0, 0, false},
        AnswerCase{"ANS_TIME_POSITION=abc", kMpg, 60, 12, -1, 12, std::nullopt, false},
        // A short title-set part takes its seconds from the percentage only.
        AnswerCase{"ANS_PERCENT_POSITION=50", kVob, 300, -1, 50, -1, 150, false},
        AnswerCase{"ANS_TIME_POSITION=75.2", kVob, 300, -1, -1, -1, std::nullopt, false},
        AnswerCase{"ANS_TIME_POSITION=75.2", kVob, 600, 12, -1, 12, 63, false},
        AnswerCase{"ANS_PERCENT_POSITION=50", kVob, 600, -1, 50, -1, std::nullopt, false},
        AnswerCase{"Starting playback...", kMpg, 60, -1, -1, -1, std::nullopt, true},
        AnswerCase{"Starting playback...\r", kMpg, 60, -1, -1, -1, std::nullopt, true},
        AnswerCase{"Starting playback... later", kMpg, 60, -1, -1, -1, std::nullopt, false},
        AnswerCase{"ID_LENGTH=12.00", kMpg, 60, -1, -1, -1, std::nullopt, false},
        AnswerCase{"", kMpg, 60, -1, -1, -1, std::nullopt, false}));

// The limit is exclusive: 599 seconds still count as short, 600 do not. The extension is compared
// without regard to case and needs its dot, so a file named just "vob" does not match.
TEST(AnswerSourceTest, OnlyAShortVobTakesItsPositionFromThePercentage) {
  EXPECT_TRUE(positionFromPercent({"/dvd/vts_01_1.vob", 599}));
  EXPECT_TRUE(positionFromPercent({"/dvd/VTS_01_1.VoB", 0}));
  EXPECT_FALSE(positionFromPercent({"/dvd/VTS_01_1.VOB", 600}));
  EXPECT_FALSE(positionFromPercent({"/films/clip.mpg", 10}));
  EXPECT_FALSE(positionFromPercent({"/films/vob", 10}));
}

}  // namespace
}  // namespace velmora
