// "Add to the list" refuses a cut that starts after the end of the source,
// with the words the command line prints for the same cut.

#include <gtest/gtest.h>

#include "app/MainModel.h"
#include "core/LangTexts.h"
#include "platform/MemoryStore.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeMainModelHost.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

TEST(CutPastTheEndTest, AddToTheListRefusesItAndKeepsTheFields) {
  resetLangToEnglish();
  MemoryStore store;
  test::FakeMainModelHost host;
  test::FakeDialogs dialogs;
  MainModel model{store, host, dialogs};
  model.setDevice("PDA");
  model.MAJDevice();
  const std::string dir = test::makeTempDir("cut");
  {
    MainModel::Edit edit = model.edit();
    JobSettings& s = edit.settings();
    s.Edit1 = dir + "/two-seconds.mpg";
    s.Edit2 = dir + "/two-seconds_PocketPC.avi";
    s.VidL = "160";
    s.VidH = "120";
    s.Vidsize = 2000;
    s.sourceSeconds = 2.04;
    s.Coup1 = "600";
    s.Coup2 = "10";
  }
  EXPECT_FALSE(model.dxButton3Click());
  EXPECT_EQ(dialogs.messages,
            std::vector<std::string>{"The cut starts at 600 s, after the end of the video (2 s)."});
  EXPECT_TRUE(model.ListBox1().empty());
  EXPECT_EQ(model.settings().Edit1, dir + "/two-seconds.mpg");

  model.edit().settings().Coup1 = "1";
  EXPECT_TRUE(model.dxButton3Click()) << dialogs.messages.back();
  EXPECT_EQ(model.ListBox1().size(), 1u);
}

}  // namespace
}  // namespace velmora
