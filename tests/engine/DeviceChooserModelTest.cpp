/*
 * Drives the device chooser together with a real main model, so that a click runs the whole way
 * through both. The main model asks its host to open, switch or close the chooser, and the host
 * here passes these calls straight back to the chooser model. Both work on one in-memory store,
 * where the tests read which device was saved and whether the start-up question is still to be
 * shown. The remaining tests cover stage sizes, captions, the scrolling strip of models and how
 * often listeners are told of a change.
 */
#include "dialogs/DeviceChooserModel.h"

#include <gtest/gtest.h>

#include <set>

#include "core/LangTexts.h"
#include "platform/MemoryStore.h"
#include "tests/support/FakeDialogs.h"

namespace velmora {
namespace {

// The main window's host as the application wires it: the chooser's pages
// and its closing go to the chooser model.
class WiredMainHost final : public MainModelHost {
 public:
  void openDeviceChooser(bool ticked) override { chooser->open(ticked); }
  void openArchosModelPage() override { chooser->showArchosStage(); }
  void closeDeviceChooser() override { chooser->close(); }
  void openHelp(bool) override {}
  void openFileInformation() override {}
  // Stays null until SetUp fills it in; the three forwarding calls above dereference it unchecked.
  DeviceChooserModel* chooser = nullptr;
};

// Keeps the enable and disable calls in order, so a test can check the whole sequence and not just
// the last state.
class FakeChooserHost final : public DeviceChooserHost {
 public:
  void setMainWindowEnabled(bool enabled) override { mainEnabled.push_back(enabled); }
  std::vector<bool> mainEnabled;
};

class DeviceChooserModelTest : public ::testing::Test {
 protected:
  // The host is linked to the chooser before the main model is first driven, since a call
  // forwarded earlier would go through a null pointer. The fixed screen size makes the centred
  // positions predictable.
  void SetUp() override {
    resetLangToEnglish();
    mainHost.chooser = &chooser;
    main.RestoreConfig();
    main.MAJDevice();
    chooser.setScreenSize(1024, 768);
  }
  // The marker text tells a value that was never stored from one stored as empty.
  std::string storedDevice() {
    return store.readString(kVelmoraKey, "Device").value_or("<absent>");
  }

  // Members are built in this order and destroyed in reverse: the main model needs the store, host
  // and dialogs, and the chooser needs the main model. Reordering them would hand out objects not
  // yet built.
  MemoryStore store;
  WiredMainHost mainHost;
  test::FakeDialogs dialogs;
  MainModel main{store, mainHost, dialogs};
  FakeChooserHost host;
  DeviceChooserModel chooser{main, host};
};

TEST_F(DeviceChooserModelTest, EveryKindPictureChoosesItsDeviceAndCloses) {
  // Indexed like the kind pictures. The gap at 5 is the Archos picture, which leads to a second
  // page instead of choosing a device; StagesHaveTheirSizes covers it.
  const char* expected[] = {
      "Smartphone", "PDA",         "Palm Tungsten", "PC",         "VGA (e800)",
      nullptr,      "iRiver H340", "iRiver PMP100", "HomeCinema", "High Definition TV"};
  const auto& pictures = DeviceChooserModel::kindPictures();
  for (int i = 0; i < 10; ++i) {
    if (!expected[i]) continue;
    SCOPED_TRACE(pictures[i].objectName);
    // Filled again in each round, because choosing a device empties both fields and the checks
    // below would otherwise pass without proving anything.
    main.edit().settings().Edit1 = "/films/clip.mpg";
    main.edit().settings().Edit2 = "/films/clip_x.avi";
    main.futureImage11Click();  // the main window's device picture
    ASSERT_TRUE(chooser.visible());
    chooser.kindPictureClick(i);
    EXPECT_EQ(storedDevice(), expected[i]);
    EXPECT_EQ(main.Device(), expected[i]);
    EXPECT_FALSE(chooser.visible());
    EXPECT_TRUE(main.settings().Edit1.empty()) << "choosing empties the source";
    EXPECT_TRUE(main.settings().Edit2.empty());
  }
  EXPECT_EQ(std::string(pictures[9].objectName), "futureImage17");
  // The hover text and the stored name differ in letter case: "VGA (E800)" is shown, "VGA (e800)"
  // is saved.
  EXPECT_EQ(std::string(pictures[4].hoverName), "VGA (E800)");
}

TEST_F(DeviceChooserModelTest, HoverCaptionsNameTheDevice) {
  chooser.open(false);
  EXPECT_EQ(chooser.caption(), "Select your target device :");
  chooser.kindPictureMouseMove(4);
  EXPECT_EQ(chooser.caption(), "Select your target device : VGA (E800)");
  EXPECT_EQ(chooser.hovered(), 4);
  chooser.kindPictureMouseMove(9);
  EXPECT_EQ(chooser.caption(), "Select your target device : High Definition TV");
  chooser.kindPictureMouseMove(10);  // no such picture: nothing changes
  EXPECT_EQ(chooser.hovered(), 9);

  WindowTexts french;
  french.caption = "Choisissez votre appareil :";
  chooser.applyLanguage(french);
  chooser.open(false);
  EXPECT_EQ(chooser.caption(), "Choisissez votre appareil :");
}

TEST_F(DeviceChooserModelTest, StagesHaveTheirSizes) {
  chooser.open(true);
  EXPECT_EQ(chooser.stage(), ChooserStage::Kinds);
  EXPECT_EQ(chooser.width(), 673);
  EXPECT_EQ(chooser.height(), 163);
  EXPECT_EQ(chooser.checkBoxTop(), 97);
  EXPECT_TRUE(chooser.dontShowAgain());
  EXPECT_FALSE(chooser.left().has_value()) << "the window centres itself";

  main.edit().settings().Edit1 = "/films/clip.mpg";
  chooser.kindPictureClick(5);  // Archos
  EXPECT_TRUE(chooser.visible());
  EXPECT_EQ(chooser.stage(), ChooserStage::ArchosModels);
  EXPECT_EQ(chooser.width(), 440);
  EXPECT_EQ(chooser.height(), 306);
  EXPECT_EQ(chooser.checkBoxTop(), 241);
  // Changing to the model page sets an explicit position, centred on the 1024 x 768 screen: left
  // 292, top 231.
  EXPECT_EQ(chooser.left(), (1024 - 440) / 2);
  EXPECT_EQ(chooser.top(), (768 - 306) / 2);
  EXPECT_EQ(chooser.stripLeft(), -264);
  EXPECT_TRUE(chooser.modelPicturesLoaded());
  EXPECT_EQ(storedDevice(), "Archos AV100/AV300 series") << "stored before any model is clicked";
  EXPECT_EQ(main.settings().Edit1, "/films/clip.mpg") << "the profile waits for the model";
  EXPECT_FALSE(main.controls().futureImage17.visible);

  // Only this second click completes the choice: the series name stored a moment ago is replaced,
  // the source is emptied and the chooser closes.
  chooser.modelPictureClick(2);
  EXPECT_EQ(main.Device(), "Archos Gmini400");
  EXPECT_EQ(storedDevice(), "Archos Gmini400");
  EXPECT_TRUE(main.settings().Edit1.empty());
  EXPECT_FALSE(chooser.visible());

  chooser.open(false);  // set up anew on each opening
  EXPECT_EQ(chooser.stage(), ChooserStage::Kinds);
  EXPECT_EQ(chooser.width(), 673);
}

TEST_F(DeviceChooserModelTest, TheStripFollowsTheMouse) {
  chooser.open(false);
  chooser.kindPictureClick(5);
  // The strip moves left by 6/7 of the mouse's position on it: 700 x 6 / 7 = 600.
  chooser.Panel1MouseMove(700);
  EXPECT_EQ(chooser.stripLeft(), -600);
  chooser.modelPictureMouseMove(1, 10);  // over the AV400 at 10: strip position 530
  // Integer division drops the fraction: 530 x 6 / 7 gives 454, so the strip stands at -454.
  EXPECT_EQ(chooser.stripLeft(), -(530 * 6 / 7));
  EXPECT_EQ(chooser.caption(), "Select your target device : Archos AV400/PMA400 series");

  // A mouse sweeping the viewport from left to right brings every model
  // wholly into view on the way.
  std::set<int> seen;
  for (int x = 0; x <= 400; ++x) {
    // Each move shifts the strip under the mouse and so changes the strip position the next move
    // sees. Repeating it lets the strip come close to rest before the mouse goes on.
    for (int settle = 0; settle < 20; ++settle) chooser.viewportMouseMove(x, 100);
    for (int i = 0; i < 8; ++i) {
      const ChooserPicture& p = DeviceChooserModel::modelPictures()[i];
      // Picture positions are relative to the strip; adding the strip's own left gives the place
      // in the viewport.
      const int left = p.left + chooser.stripLeft();
      if (left >= 0 && left + p.size <= DeviceChooserModel::kViewportWidth) seen.insert(i);
    }
  }
  EXPECT_EQ(seen.size(), 8u);
  // A still mouse settles where the strip's left is about -6 times its position.
  for (int i = 0; i < 200; ++i) chooser.viewportMouseMove(300, 210);
  // At rest the offset s satisfies s = (300 + s) x 6 / 7, which gives 1800. Integer division can
  // stop a rising offset up to 6 short, at 1794, hence the tolerance of 7.
  EXPECT_NEAR(chooser.stripLeft(), -1800, 7);
  // Back at the left edge, the first model is in view again.
  for (int i = 0; i < 200; ++i) chooser.viewportMouseMove(0, 100);
  EXPECT_GE(DeviceChooserModel::modelPictures()[0].left + chooser.stripLeft(), 0);
}

TEST_F(DeviceChooserModelTest, TheBoxIsRememberedOnClose) {
  // The second argument is a file path: a .vlms file keeps the chooser from opening at the start,
  // while no file or tasks.vl~ does not.
  EXPECT_TRUE(DeviceChooserModel::opensAtStart(main.settingsStore(), ""));
  EXPECT_FALSE(DeviceChooserModel::opensAtStart(main.settingsStore(), "/home/u/mine.vlms"));
  EXPECT_TRUE(DeviceChooserModel::opensAtStart(main.settingsStore(), "/home/u/tasks.vl~"));

  chooser.openAtStart();
  EXPECT_EQ(host.mainEnabled, std::vector<bool>{false});
  EXPECT_FALSE(chooser.dontShowAgain());
  chooser.setDontShowAgain(true);
  chooser.close();
  EXPECT_EQ(host.mainEnabled, (std::vector<bool>{false, true}));
  EXPECT_EQ(store.readInt(kVelmoraKey, "SeenDeviceWarning"), 1);
  EXPECT_FALSE(DeviceChooserModel::opensAtStart(main.settingsStore(), ""));

  main.futureImage11Click();
  EXPECT_TRUE(chooser.dontShowAgain()) << "opened through the main window: the box shows ticked";
  chooser.setDontShowAgain(false);
  chooser.close();
  // Clearing the box removes the stored value rather than writing 0.
  EXPECT_FALSE(main.settingsStore().SeenDeviceWarningExists());
  EXPECT_TRUE(DeviceChooserModel::opensAtStart(main.settingsStore(), ""));

  // While the application closes, nothing is written.
  main.futureImage11Click();
  chooser.setDontShowAgain(true);
  // The main window's caption is what marks the application as closing. The value was removed
  // above, so its absence afterwards shows that the ticked box was not saved.
  main.edit().controls().Caption = "Fermer";
  chooser.close();
  EXPECT_FALSE(main.settingsStore().SeenDeviceWarningExists());
}

TEST_F(DeviceChooserModelTest, TheArchosEditionOpensOnTheModelPage) {
  chooser.open(false);
  chooser.FormActivate("/opt/velmora/velmora");
  EXPECT_EQ(chooser.stage(), ChooserStage::Kinds);
  EXPECT_TRUE(chooser.kindPicturesLoaded());
  EXPECT_EQ(main.controls().Caption, "Velmora");

  chooser.FormActivate("/opt/archos/velmora");  // letter case counts
  EXPECT_EQ(chooser.stage(), ChooserStage::Kinds);

  chooser.FormActivate("/opt/Archos/velmora");
  EXPECT_EQ(chooser.stage(), ChooserStage::ArchosModels);
  EXPECT_EQ(main.controls().Caption, DeviceChooserModel::kArchosEditionTitle);
  // The same series name is stored as after a click on the Archos picture, before any model is
  // chosen.
  EXPECT_EQ(storedDevice(), "Archos AV100/AV300 series");
}

TEST_F(DeviceChooserModelTest, ListenersHearOncePerHandler) {
  int calls = 0;
  chooser.addListener([&](unsigned) { ++calls; });
  chooser.open(false);
  chooser.kindPictureClick(5);  // nested stage change inside the click
  chooser.Panel1MouseMove(10);
  // One call each for opening, the click and the mouse move. The click reaches the chooser a
  // second time through the main model and its host, yet listeners hear of it once.
  EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace velmora
