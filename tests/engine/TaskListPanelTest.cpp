/*
 * Drives the panel's fold and unfold animation by hand: click() starts a movement, each tick()
 * advances it one step, and animating() turns false once it rests. A fresh panel rests open at top
 * 88, height 316. Folding takes 16 off the height per tick, opening adds 24, and the expected tick
 * counts depend on those steps.
 */
#include "app/TaskListPanel.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Ticks until the animation stops (bounded, so a stuck machine fails).
int tickToRest(TaskListPanel& panel) {
  // A result of 200 means the panel was still moving when the bound ran out.
  int ticks = 0;
  while (panel.animating() && ticks < 200) {
    panel.tick();
    ++ticks;
  }
  return ticks;
}

TEST(TaskListPanelTest, StartsOpenFoldsAndOpensAgain) {
  TaskListPanel panel;
  EXPECT_EQ(panel.top(), 88);
  EXPECT_EQ(panel.height(), 316);
  EXPECT_FALSE(panel.folded());

  panel.click();
  EXPECT_TRUE(panel.folding());
  EXPECT_FALSE(panel.scrollBarsVisible());
  EXPECT_FALSE(panel.buttonHintShown());
  // 18 shrinking ticks (316 -> 28), 6 sliding ticks (88 -> -8), one settling tick.
  EXPECT_EQ(tickToRest(panel), 25);
  EXPECT_EQ(panel.top(), 0);
  EXPECT_EQ(panel.height(), 0);
  EXPECT_TRUE(panel.folded());
  EXPECT_TRUE(panel.buttonHintShown());
  EXPECT_FALSE(panel.titleVisible());
  EXPECT_FALSE(panel.listButtonsVisible());

  panel.click();
  EXPECT_TRUE(panel.opening());
  // 3 sliding ticks (0 -> 72), 12 growing ticks (2 -> 290), one settling tick.
  EXPECT_EQ(tickToRest(panel), 16);
  EXPECT_EQ(panel.top(), 88);
  EXPECT_EQ(panel.height(), 316);
  EXPECT_TRUE(panel.scrollBarsVisible());
  EXPECT_TRUE(panel.titleVisible());
  EXPECT_TRUE(panel.listButtonsVisible());
}

TEST(TaskListPanelTest, TicksTellTheDeviceAreaWhatToShow) {
  TaskListPanel panel;
  panel.click();
  bool choiceShown = false;
  // Keeps only the latest tick, so after the loop it holds the one that ended the folding;
  // choiceShown gathers its flag over the whole run.
  TaskListTick last;
  while (panel.animating()) {
    last = panel.tick();
    choiceShown |= last.showDeviceChoice;
  }
  EXPECT_TRUE(choiceShown);
  EXPECT_TRUE(last.foldingFinished);

  panel.click();
  const TaskListTick first = panel.tick();
  EXPECT_TRUE(first.hideDeviceCaption);
  EXPECT_TRUE(first.redrawList);
}

TEST(TaskListPanelTest, AClickWhileOpeningDoesNotFoldIt) {
  TaskListPanel panel;
  panel.click();
  tickToRest(panel);
  panel.click();  // opens
  while (panel.height() <= 200) panel.tick();
  // Growing from 2 by 24 a tick, the height first passes 200 at 218, so this click lands there.
  panel.click();  // taller than 200: asks to fold, but the opening stops the folding
  EXPECT_TRUE(panel.folding());
  tickToRest(panel);
  EXPECT_EQ(panel.height(), 316);
  EXPECT_EQ(panel.top(), 88);
}

TEST(TaskListPanelTest, AClickWhileFoldingReopensOnceShortEnough) {
  TaskListPanel panel;
  panel.click();
  panel.tick();
  panel.tick();  // 284: still taller than 200
  panel.click();
  EXPECT_FALSE(panel.opening());
  while (panel.height() > 200) panel.tick();
  // Shrinking by 16 a tick, the height first drops to 200 or less at 188, where a click reverses
  // the folding.
  panel.click();
  EXPECT_TRUE(panel.opening());
  tickToRest(panel);
  EXPECT_EQ(panel.height(), 316);
  EXPECT_FALSE(panel.folding());
}

TEST(TaskListPanelTest, OpenOrOpeningReportsWhereThePanelIsGoing) {
  TaskListPanel panel;
  EXPECT_TRUE(panel.openOrOpening());
  panel.click();
  EXPECT_FALSE(panel.openOrOpening());
  tickToRest(panel);
  EXPECT_FALSE(panel.openOrOpening());
  panel.startOpening();
  EXPECT_TRUE(panel.openOrOpening());
}

}  // namespace
}  // namespace velmora
