// The bridge between a model and its window, with a real event loop and no
// display: announcements become signals, timer states drive QTimers.

#include "app/ModelBridge.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/MainModel.h"
#include "app/SilentMainModelHost.h"
#include "platform/MemoryStore.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/QtEvents.h"

namespace velmora {
namespace {

class ModelBridgeTest : public ::testing::Test {
 protected:
  ModelBridgeTest() { test::qtApplication(); }
  MemoryStore store;
  SilentMainModelHost host;
  test::FakeDialogs dialogs;
  MainModel model{store, host, dialogs};
};

TEST_F(ModelBridgeTest, EachEditBecomesOneSignalWithItsBits) {
  ModelBridge bridge(model);
  std::vector<unsigned> signalled;
  QObject::connect(&bridge, &ModelBridge::changed,
                   [&](unsigned changes) { signalled.push_back(changes); });
  model.edit(kTaskListChanged).ListBox1().push_back("task");
  model.setSliderPosition(Slider::ScrollBar1, 5);
  EXPECT_EQ(signalled, (std::vector<unsigned>{kTaskListChanged, kControlsChanged}));
}

TEST_F(ModelBridgeTest, TheAnimationTimerRunsWhileAPanelMovesAndTicksTheModel) {
  ModelBridge bridge(model);
  QTimer* timer =
      bridge.driveTimer([&] { return model.animationTimer(); }, [&] { model.tickAnimations(); });
  EXPECT_FALSE(timer->isActive());  // nothing moves at the start
  const int heightBefore = model.taskListPanel().height();
  model.dxButton14Click();  // the task-list panel folds
  ASSERT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), MainModel::kAnimationTickMs);
  // The ticks go on until the panel has folded, then the timer stops.
  EXPECT_TRUE(test::processEventsUntil([&] { return !timer->isActive(); }));
  EXPECT_FALSE(model.animating());
  EXPECT_LT(model.taskListPanel().height(), heightBefore);
}

// Once the bridge is gone the model no longer calls into it.
TEST_F(ModelBridgeTest, ADestroyedBridgeHearsNothing) {
  int signalled = 0;
  {
    ModelBridge bridge(model);
    QObject::connect(&bridge, &ModelBridge::changed, [&](unsigned) { ++signalled; });
    model.setSliderPosition(Slider::ScrollBar1, 4);
  }
  model.setSliderPosition(Slider::ScrollBar1, 6);
  EXPECT_EQ(signalled, 1);
}

}  // namespace
}  // namespace velmora
