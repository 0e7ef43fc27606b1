/*
 * Drives the panel by hand, one tick() at a time, and checks its position and labels once it is at
 * rest. Folded it rests at left -346 and unfolded at 0; click() starts the move to the other end.
 */
#include "app/AudioPanel.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The limit of 100 keeps a panel that never rests from hanging the test.
int tickToRest(AudioPanel& panel) {
  int ticks = 0;
  while (panel.animating() && ticks < 100) {
    panel.tick();
    ++ticks;
  }
  return ticks;
}

TEST(AudioPanelTest, UnfoldsAndFoldsInThirtySixPixelSteps) {
  AudioPanel panel;
  EXPECT_EQ(panel.left(), -346);
  EXPECT_EQ(panel.label30Text(), ">");
  EXPECT_EQ(panel.label30Left(), 346);
  EXPECT_EQ(panel.label8Top(), 198);

  panel.click();
  // -346 + 9 x 36 = -22, then it settles at 0.
  EXPECT_EQ(tickToRest(panel), 10);
  EXPECT_EQ(panel.left(), 0);
  EXPECT_EQ(panel.label30Text(), "<");
  EXPECT_EQ(panel.label30Left(), 0);
  EXPECT_EQ(panel.label8Top(), 186);

  panel.click();
  // 0 - 9 x 36 = -324, then it settles at -346.
  EXPECT_EQ(tickToRest(panel), 10);
  EXPECT_EQ(panel.left(), -346);
  EXPECT_EQ(panel.label30Text(), ">");
  EXPECT_EQ(panel.label8Top(), 198);
}

TEST(AudioPanelTest, EachAnimationStopsTheOtherWhenItTicks) {
  AudioPanel panel;
  panel.startUnfolding();
  panel.tick();
  panel.startFolding();
  panel.tick();  // the unfolding ticks first and stops the folding
  EXPECT_FALSE(panel.foldingAnimation());
  EXPECT_TRUE(panel.unfolding());
}

TEST(AudioPanelTest, FoldNowStopsARunningUnfold) {
  AudioPanel panel;
  panel.click();
  panel.tick();
  // One tick has moved the panel to -346 + 36 = -310, so the position below shows that foldNow()
  // jumps back without further ticks.
  panel.foldNow();
  EXPECT_FALSE(panel.animating());
  EXPECT_EQ(panel.left(), -346);
  EXPECT_EQ(panel.label30Text(), ">");
}

}  // namespace
}  // namespace velmora
