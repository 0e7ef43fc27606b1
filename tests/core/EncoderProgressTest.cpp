/*
 * Turns encoder status lines into values for a progress display and checks when a value is written
 * at all. The rule remembers the last position, so the result for a line depends on the lines
 * before it, and a field left unset means there is nothing new to write.
 */
#include "core/EncoderProgress.h"

#include <gtest/gtest.h>

#include "tests/support/EncoderTestText.h"

namespace velmora {
namespace {

using test::status;

TEST(EncoderProgressTest, ResetSetsAllFourValuesToZero) {
  const auto w = EncoderProgressRule::reset();
  EXPECT_EQ(w.pos, 0);
  EXPECT_EQ(w.trem, 0);
  EXPECT_EQ(w.size, 0);
  EXPECT_EQ(w.speed, 0);
}

TEST(EncoderProgressTest, ValuesCarryTheStatusFiguresInTheirUnits) {
  // Positions are hundredths of a percent, held between 0 and 10000, so 102 % gives 10000 and -3 %
  // gives 0.
  EXPECT_EQ(EncoderProgressRule::positionValue(status(41, 0, 0, 0)), 4100);
  EXPECT_EQ(EncoderProgressRule::positionValue(status(102, 0, 0, 0)), 10000);
  EXPECT_EQ(EncoderProgressRule::positionValue(status(-3, 0, 0, 0)), 0);
  EXPECT_EQ(EncoderProgressRule::speedValue(status(0, 24.49, 0, 0)), 24);
  EXPECT_EQ(EncoderProgressRule::speedValue(status(0, 24.5, 0, 0)), 25);
  EXPECT_EQ(EncoderProgressRule::speedValue(status(0, 0, 0, 0)), 0);
}

TEST(EncoderProgressTest, WritesOnlyWhenThePositionMovesOrIsZero) {
  EncoderProgressRule rule;
  // The remembered position starts at 1 %: a first line at 1 % writes nothing.
  EXPECT_TRUE(rule.onStatus(status(1, 20, 9, 300)).empty());

  auto moved = rule.onStatus(status(2, 21, 8, 310));
  EXPECT_EQ(moved.pos, 200);
  EXPECT_EQ(moved.trem, 8);
  EXPECT_EQ(moved.size, 310);
  EXPECT_EQ(moved.speed, 21);

  // Speed, time and size have changed, but the position is still 2 %, so nothing is written.
  EXPECT_TRUE(rule.onStatus(status(2, 30, 7, 320)).empty());

  // At 0 % the time, size and speed are written on every line, the position never.
  for (double fps : {5.0, 6.0}) {
    auto zero = rule.onStatus(status(0, fps, 0, 0));
    EXPECT_FALSE(zero.pos);
    EXPECT_EQ(zero.speed, static_cast<int>(fps));
    EXPECT_EQ(zero.trem, 0);
  }
}

TEST(EncoderProgressTest, MergedWritesKeepTheLatestOfEachValue) {
  EncoderProgressWrites a{100, 5, 50, 20};
  // The missing position leaves 100 in place; the other three values replace the older ones.
  a.merge(EncoderProgressWrites{std::nullopt, 4, 51, 21});
  EXPECT_EQ(a.pos, 100);
  EXPECT_EQ(a.trem, 4);
  EXPECT_EQ(a.size, 51);
  EXPECT_EQ(a.speed, 21);
}

}  // namespace
}  // namespace velmora
