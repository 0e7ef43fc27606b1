// The cores choice of the advanced options: it lists the machine's cores,
// starts on the saved setting (all when none is saved) and saves a choice at
// once, the last entry as "all" so a later, larger machine uses all of its
// cores.

#include <gtest/gtest.h>

#include "app/MainModel.h"
#include "platform/CoresSetting.h"
#include "platform/MemoryStore.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeMainModelHost.h"

namespace velmora {
namespace {

struct Models {
  MemoryStore store;
  test::FakeMainModelHost host;
  test::FakeDialogs dialogs;
};

TEST(CoresChoiceTest, ListsTheCoresAndStartsOnAllOrOnTheSavedChoice) {
  const int usable = usableCores();
  Models m;
  {
    const MainModel model(m.store, m.host, m.dialogs);
    ASSERT_EQ(model.controls().ComboBox2Items.size(), static_cast<size_t>(usable));
    EXPECT_EQ(model.controls().ComboBox2Items.front(), "1");
    EXPECT_EQ(model.controls().ComboBox2Index, usable - 1);
  }
  if (usable < 2) GTEST_SKIP() << "one core: nothing to choose";
  m.store.writeInt(kVelmoraKey, kCoresSetting, 1);
  EXPECT_EQ(MainModel(m.store, m.host, m.dialogs).controls().ComboBox2Index, 0);
  m.store.writeInt(kVelmoraKey, kCoresSetting, usable + 8);  // saved on a larger machine
  EXPECT_EQ(MainModel(m.store, m.host, m.dialogs).controls().ComboBox2Index, usable - 1);
}

TEST(CoresChoiceTest, AChoiceIsSavedAtOnceAndTheLastMeansAll) {
  Models m;
  MainModel model(m.store, m.host, m.dialogs);
  const int last = static_cast<int>(model.controls().ComboBox2Items.size()) - 1;
  model.ComboBox2Change(0);
  EXPECT_EQ(m.store.readInt(kVelmoraKey, kCoresSetting), 1);
  EXPECT_EQ(coresForRun(usableCores(), m.store), 1);
  model.ComboBox2Change(last);
  EXPECT_EQ(m.store.readInt(kVelmoraKey, kCoresSetting), 0);
  EXPECT_EQ(model.controls().ComboBox2Index, last);
  EXPECT_EQ(coresForRun(usableCores(), m.store), usableCores());
  model.ComboBox2Change(last + 1);  // no such entry: nothing changes
  EXPECT_EQ(model.controls().ComboBox2Index, last);
}

TEST(CoresChoiceTest, TheCommandLinesCoresWinOverTheSavedSetting) {
  MemoryStore store;
  store.writeInt(kVelmoraKey, kCoresSetting, 1);
  ::setenv(kCoresVariable, "2", 1);
  EXPECT_EQ(coresForRun(8, store), 2);
  EXPECT_EQ(coresForRun(1, store), 1);  // never more than the process may use
  ::setenv(kCoresVariable, "zero", 1);
  EXPECT_EQ(coresForRun(8, store), 1);
  ::unsetenv(kCoresVariable);
  EXPECT_EQ(coresForRun(8, store), 1);
}

}  // namespace
}  // namespace velmora
