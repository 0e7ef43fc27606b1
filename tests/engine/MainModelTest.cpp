/*
 * Drives the main window's model without a window, through the same click, slider and text
 * handlers, and checks the control states, stored settings, job lines and notifications that
 * result. A memory store, a fake host and fake dialogs stand around the model and record what it
 * asks of them. Most tests first restore the settings and then apply the device profile, since the
 * profile sets sliders and dimensions from the restored device. Animated panels reach their final
 * state through ticks, so tests that look at the controls they cover run the animation to its end
 * first.
 */
#include "app/MainModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LangTexts.h"
#include "platform/MemoryStore.h"
#include "platform/SqliteStore.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeMainModelHost.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

// Runs every running animation to its end, as the 36 ms timer would.
void tickToRest(MainModel& model) {
  // The limit of 200 ticks turns an animation that never settles into a failed test instead of an
  // endless loop. The assertion below leaves just this helper, not the test that called it.
  for (int i = 0; model.animating() && i < 200; ++i) model.tickAnimations();
  ASSERT_FALSE(model.animating());
}

// The button is a toggle and the list starts open, so the first call folds it; a second call in
// the same test would open it again.
void foldTaskList(MainModel& model) {
  model.dxButton14Click();
  tickToRest(model);
}

class MainModelTest : public ::testing::Test {
 protected:
  // The texts are shared by the whole process, so each test starts from English whatever ran
  // before it.
  void SetUp() override { resetLangToEnglish(); }

  // The first activation: settings restored, then the device profile applied.
  void startUp() {
    // The order matters: the profile is applied to the device and orientation that the restore has
    // just read.
    model.RestoreConfig();
    model.MAJDevice();
  }

  // The marker for a missing value keeps it apart from a value stored as an empty string.
  std::string stored(const char* name) {
    return store.readString(kVelmoraKey, name).value_or("<absent>");
  }

  MemoryStore store;
  test::FakeMainModelHost host;
  test::FakeDialogs dialogs;
  // Declared last because it takes the three objects above by reference: they are built before it
  // and destroyed after it.
  MainModel model{store, host, dialogs};
};

// ---- Start-up and settings ------------------------------------------------

TEST_F(MainModelTest, FirstStartTakesTheDefaultDeviceAndItsProfile) {
  startUp();
  EXPECT_EQ(model.Device(), "Archos AV100/AV300 series");
  EXPECT_EQ(model.Orientation(), "Normal");
  EXPECT_EQ(model.ArchosScreen(), 0);
  EXPECT_FALSE(store.keyExists(kVelmoraKey)) << "restoring must not create the key";
  EXPECT_FALSE(model.settingsStore().SeenDeviceWarningExists());  // the chooser opens by itself

  // The tests rely on this being the model's live state: they keep the reference and read later
  // changes through it instead of asking again.
  const auto& c = model.controls();
  EXPECT_EQ(c.ScrollBar1.max, 80);
  EXPECT_EQ(c.ScrollBar1.position, 36);
  EXPECT_EQ(model.settings().controls.label5, "36");
  EXPECT_EQ(c.ScrollBar4.max, 9);
  EXPECT_EQ(c.ScrollBar4.position, 7);
  EXPECT_EQ(model.settings().controls.staticText2, "128");
  EXPECT_EQ(model.settings().controls.staticText3, "Stereo");
  EXPECT_EQ(model.settings().VidL, "320");
  EXPECT_EQ(model.settings().VidH, "240");
  EXPECT_EQ(c.Label7.text, "Output dimensions : 320x240");
  EXPECT_EQ(c.Label27.text, "Select your target device : Archos AV100/AV300 series");
  EXPECT_TRUE(c.Label15.visible);
  EXPECT_EQ(c.Label15.text, "Maximum dimensions : Medium");
  EXPECT_FALSE(c.Label28.visible);

  // Comparing the whole set of switches also catches one that is wrongly on, which checks of
  // single switches would miss.
  JobSwitches onlyNormalisation;
  onlyNormalisation.normalize = true;
  EXPECT_EQ(model.settings().switches, onlyNormalisation);
}

TEST_F(MainModelTest, StoredHautBecomesNormalForAPdaAndIsSavedSo) {
  store.writeString(kVelmoraKey, "Device", "PDA");
  store.writeString(kVelmoraKey, "Orientation", "Haut");
  // A PDA does not keep "Haut", so the start replaces it in the model; the save that follows must
  // then overwrite the old text in the store.
  startUp();
  EXPECT_EQ(model.Orientation(), "Normal");
  model.SaveConfig();
  EXPECT_EQ(stored("Orientation"), "Normal");
}

TEST_F(MainModelTest, QualitySliderComesFromTheProfileAfterARestart) {
  startUp();
  model.futureImage2Click();  // VGA (e800)
  // 150 lies within this profile's range of 199 and differs from its default of 80, so the restart
  // below shows which of the two wins.
  model.setSliderPosition(Slider::ScrollBar1, 150);
  model.toggleCheckBox(OptionBox::dxCheckbox1);  // saves the settings
  EXPECT_EQ(store.readInt(kVelmoraKey, "QualVid"), 150);
  EXPECT_EQ(stored("2pass"), "yes");

  // A second model on the same store stands for the next program start. It finds 150 and "yes"
  // stored, yet shows the profile's 80 and an unticked box.
  MainModel restarted(store, host, dialogs);
  restarted.RestoreConfig();
  restarted.MAJDevice();
  EXPECT_EQ(restarted.Device(), "VGA (e800)");
  EXPECT_EQ(restarted.controls().ScrollBar1.position, 80);
  EXPECT_EQ(restarted.settings().controls.label5, "80");
  EXPECT_FALSE(restarted.checked(OptionBox::dxCheckbox1)) << "switches are not read back";
}

TEST_F(MainModelTest, UninstallThenCloseLeavesNoSettingsKey) {
  startUp();
  model.SaveConfig();
  ASSERT_TRUE(store.keyExists(kVelmoraKey));
  model.settingsStore().uninstall();
  // Closing normally saves the settings, which would create the key again right after the
  // uninstall removed it.
  model.saveConfigAtClose();
  EXPECT_FALSE(store.keyExists(kVelmoraKey));
}

TEST_F(MainModelTest, DeviceChoiceSurvivesARestartInTheSqliteStore) {
  const std::string path = test::makeTempDir("store") + "/registry.sqlite";
  {
    // The inner block destroys the model and then its store before the file is opened again, so
    // the second model can know the choice only from what reached the file.
    SqliteStore sqlite(path);
    ASSERT_TRUE(sqlite.isOpen());
    MainModel first(sqlite, host, dialogs);
    first.RestoreConfig();
    first.MAJDevice();
    first.futureImage3Click();  // Smartphone
    first.futureImage4Click();  // Normal -> Droite
    first.saveConfigAtClose();
  }
  SqliteStore sqlite(path);
  MainModel second(sqlite, host, dialogs);
  second.RestoreConfig();
  second.MAJDevice();
  EXPECT_EQ(second.Device(), "Smartphone");
  EXPECT_EQ(second.Orientation(), "Droite");
  EXPECT_EQ(second.settings().VidL, "220");
}

// ---- Devices --------------------------------------------------------------

struct ProfileCase {
  // What the controls must show after a device is chosen. The sliders are compared as numbers, the
  // rest as text because the settings hold them as text.
  const char* device;
  int videoMax, videoPosition, audioMax, audioPosition;
  const char* sampleRate;
  const char* audioBitrate;
  const char* channels;
};

TEST_F(MainModelTest, ChoosingADeviceResetsTheSlidersToItsProfile) {
  const ProfileCase cases[] = {
      {"PDA", 20, 12, 6, 1, "22050", "24", "Mono"},
      {"VGA (e800)", 199, 80, 9, 7, "44100", "128", "Stereo"},
      {"Smartphone", 20, 12, 6, 1, "22050", "24", "Mono"},
      {"iRiver PMP100", 20, 12, 6, 1, "22050", "24", "Mono"},
      {"HomeCinema", 199, 80, 9, 7, "44100", "128", "Stereo"},
  };
  startUp();
  for (const ProfileCase& c : cases) {
    SCOPED_TRACE(c.device);
    // Values that belong to none of the profiles are set first, along with a source and its list,
    // so anything the device choice fails to reset shows up. Without this, two neighbouring cases
    // with equal profiles would pass even if nothing happened.
    model.setSliderPosition(Slider::ScrollBar1, 3);
    model.setSliderPosition(Slider::ScrollBar4, 2);
    model.setSliderPosition(Slider::ScrollBar2, 50);
    model.edit().settings().Edit1 = "/v/a.mpg";
    model.edit().settings().ListBox5 = {"/v/a.mpg"};
    model.chooseDevice(c.device);
    const auto& k = model.controls();
    EXPECT_EQ(model.Device(), c.device);
    EXPECT_EQ(stored("Device"), c.device);
    EXPECT_EQ(k.ScrollBar1.max, c.videoMax);
    EXPECT_EQ(k.ScrollBar1.position, c.videoPosition);
    EXPECT_EQ(model.settings().controls.label5, std::to_string(c.videoPosition));
    EXPECT_EQ(k.ScrollBar4.max, c.audioMax);
    EXPECT_EQ(k.ScrollBar4.position, c.audioPosition);
    EXPECT_EQ(k.Label13.text, std::to_string(c.audioPosition));
    EXPECT_EQ(model.settings().controls.staticText1, c.sampleRate);
    EXPECT_EQ(model.settings().controls.staticText2, c.audioBitrate);
    EXPECT_EQ(model.settings().controls.staticText3, c.channels);
    EXPECT_EQ(k.Label32.text, "Hz");
    EXPECT_TRUE(model.settings().Edit1.empty());
    EXPECT_TRUE(model.settings().ListBox5.empty());
    EXPECT_TRUE(k.Label8.text.empty());
  }
  // The large-screen profiles also bring brightness back to 0.
  EXPECT_EQ(model.controls().ScrollBar2.position, 0);
  // This check depends on the order of the table: each round moves brightness to 50, and the last
  // case, HomeCinema, is a large-screen profile.
  EXPECT_EQ(model.settings().controls.label9, "0");
}

TEST_F(MainModelTest, ArchosChoiceGoesThroughTheModelPage) {
  startUp();
  // Starting from another device makes the stored name change, so the next checks prove that
  // opening the model page already stores the first Archos series, before a model is picked.
  model.futureImage1Click();  // PDA first
  model.futureImage9Click();
  EXPECT_EQ(host.archosPages, 1);
  EXPECT_EQ(stored("Device"), "Archos AV100/AV300 series");
  EXPECT_EQ(stored("Orientation"), "Normal");

  model.chooseArchosModel("Archos AV700 series");
  EXPECT_EQ(host.chooserClosings, 1);
  EXPECT_EQ(model.Device(), "Archos AV700 series");
  EXPECT_EQ(model.LMax(), 480);
  EXPECT_EQ(model.settings().VidL, "480");
  // 480 wide at 4:3 would be 360 high, which is more than the screen's 234 lines.
  EXPECT_EQ(model.settings().VidH, "234");  // 4:3 at 480 wide, capped at the screen height
  EXPECT_EQ(model.getShortDevice(), "Archos");
  EXPECT_EQ(model.getResolution(), "480x234");
}

TEST_F(MainModelTest, IriverH340LocksItsOptions) {
  startUp();
  model.futureImage12Click();
  const auto& s = model.settings();
  const auto& c = model.controls();
  EXPECT_TRUE(s.switches.xvid);
  EXPECT_TRUE(s.switches.forcedFramerate);
  EXPECT_FALSE(c.dxCheckbox10.enabled);
  EXPECT_FALSE(c.dxCheckbox2.enabled);
  EXPECT_EQ(s.controls.edit3, "10.000");
  // The forced rate has to reach both the text box and the setting, since the encoder's context is
  // filled from the setting.
  EXPECT_EQ(s.Framerate, "10.000");
  EXPECT_TRUE(c.Edit3Visible);
  EXPECT_FALSE(c.Edit3Enabled);
  EXPECT_FALSE(s.switches.bFrames);
  EXPECT_FALSE(c.dxCheckbox12.enabled);
  EXPECT_EQ(c.ScrollBar4.position, 7);
  EXPECT_FALSE(c.ScrollBar4.enabled);
  EXPECT_EQ(c.StatusBar1[3].text, "Framerate : 10.000");
  // A click on a disabled box reports false and leaves the tick as it was, so the device's forced
  // choice holds.
  EXPECT_FALSE(model.toggleCheckBox(OptionBox::dxCheckbox10)) << "a locked box cannot be clicked";
  EXPECT_TRUE(s.switches.xvid);
}

TEST_F(MainModelTest, OrientationButtonCyclesAndShowsTheNewOrientation) {
  startUp();
  model.futureImage1Click();  // PDA
  // The orientation pictures are hidden while the task list is open, so it has to be folded before
  // their visibility means anything.
  foldTaskList(model);
  const auto& c = model.controls();
  EXPECT_TRUE(c.futureImage5.visible);
  const char* expected[] = {"Droite", "Gauche", "Normal"};
  for (const char* orientation : expected) {
    // One handler serves the whole cycle, whichever of the three pictures is showing. Starting
    // from Normal, three clicks give Droite, Gauche and Normal again, and after each one a single
    // picture is visible.
    model.futureImage4Click();
    EXPECT_EQ(model.Orientation(), orientation);
    EXPECT_EQ(stored("Orientation"), orientation);
    EXPECT_EQ(c.futureImage6.visible, std::string(orientation) == "Droite");
    EXPECT_EQ(c.futureImage4.visible, std::string(orientation) == "Gauche");
    EXPECT_EQ(c.futureImage5.visible, std::string(orientation) == "Normal");
  }
}

TEST_F(MainModelTest, PcAfterAPdaTurnedRightStoresNormal) {
  startUp();
  model.futureImage1Click();
  model.futureImage4Click();
  // Makes sure "Droite" really was stored; otherwise the final "Normal" could be a value that had
  // never changed.
  ASSERT_EQ(stored("Orientation"), "Droite");
  model.futureImage8Click();  // PC
  EXPECT_EQ(model.Device(), "PC");
  EXPECT_EQ(model.Orientation(), "Normal");
  EXPECT_EQ(stored("Orientation"), "Normal");
  EXPECT_FALSE(model.controls().Label28.visible);
}

TEST_F(MainModelTest, ResolutionClassButtonsAdvanceTheClass) {
  startUp();
  model.chooseArchosModel("Archos AV400/PMA400 series");
  foldTaskList(model);
  const auto& c = model.controls();
  ASSERT_TRUE(c.futureImage17.visible);
  EXPECT_EQ(c.futureImage17.picture, "AV400.bmp");

  // Each class has its own button, and a click moves to the next class: 0 to 1 to 2 and back to 0,
  // with maximum widths of 320, 512, 720 and 320 again. The slider range follows too, from the
  // first class to 199 at class 1.
  model.futureImage17Click();
  EXPECT_EQ(model.ArchosScreen(), 1);
  EXPECT_EQ(store.readInt(kVelmoraKey, "ArchosScreen"), 1);
  EXPECT_TRUE(c.futureImage18.visible);
  EXPECT_FALSE(c.futureImage17.visible);
  EXPECT_EQ(c.Label15.text, "Maximum dimensions : High");
  EXPECT_EQ(model.LMax(), 512);
  EXPECT_EQ(c.ScrollBar1.max, 199);

  model.futureImage18Click();
  EXPECT_EQ(model.ArchosScreen(), 2);
  EXPECT_TRUE(c.futureImage19.visible);
  EXPECT_EQ(model.LMax(), 720);
  model.futureImage19Click();
  EXPECT_EQ(model.ArchosScreen(), 0);
  EXPECT_TRUE(c.futureImage17.visible);
  EXPECT_EQ(model.LMax(), 320);
}

TEST_F(MainModelTest, ResolutionHintNamesTheDevice) {
  startUp();
  model.futureImage13Click();  // iRiver PMP100
  EXPECT_EQ(model.controls().Label36.text, "(for viewing movies on the iRiver screen)");
}

TEST_F(MainModelTest, DeviceTypeButtonFoldsTheAudioPanelAndOpensTheChooser) {
  startUp();
  model.Label30Click();
  tickToRest(model);
  ASSERT_TRUE(model.audioPanel().open());
  // Stored before the click because the chooser receives its tick from this value when it opens.
  store.writeInt(kVelmoraKey, "SeenDeviceWarning", 1);
  model.futureImage11Click();
  EXPECT_EQ(host.chooserTicks, std::vector<bool>{true});
  // The panel folds by animation, so its closed state and the ">" sign are read only after the
  // ticks have run.
  tickToRest(model);
  EXPECT_FALSE(model.audioPanel().open());
  EXPECT_EQ(model.controls().Label30.text, ">");
}

// ---- Options --------------------------------------------------------------

TEST_F(MainModelTest, AudioCopyAndNoAudioExcludeEachOther) {
  startUp();
  model.Label30Click();
  tickToRest(model);  // the audio panel is open

  // Copying the audio stream leaves nothing to set for it, so the other audio controls are locked
  // and the open panel closes without any tick. The status bar gives the message the room of the
  // fields that would show rates.
  ASSERT_TRUE(model.toggleCheckBox(OptionBox::dxCheckbox6));
  const auto& c = model.controls();
  EXPECT_TRUE(model.checked(OptionBox::dxCheckbox6));
  EXPECT_FALSE(c.dxCheckbox3.enabled);
  EXPECT_FALSE(c.ScrollBar4.enabled);
  EXPECT_FALSE(c.ScrollBar5.enabled);
  EXPECT_FALSE(c.sCheckBox2.enabled);
  EXPECT_FALSE(c.sCheckBox3.enabled);
  EXPECT_FALSE(c.Label30.enabled);
  EXPECT_EQ(c.Label30.text, ">");  // folded at once
  EXPECT_EQ(c.Label30.left, 346);
  EXPECT_EQ(c.Label8.top, 198);
  EXPECT_EQ(c.StatusBar1[6].text, "Direct audio stream copy");
  EXPECT_EQ(c.StatusBar1[6].width, 1024);
  EXPECT_EQ(c.StatusBar1[8].width, 0);
  EXPECT_EQ(stored("audiodirectstreamcopy"), "yes");

  // The two options exclude each other by locking: while the copy is ticked, the other box refuses
  // the click.
  EXPECT_FALSE(model.toggleCheckBox(OptionBox::dxCheckbox3));
  model.Label30Click();
  EXPECT_FALSE(model.animating()) << "the disabled toggle does nothing";

  // Both ticked (a loaded settings file can do it): no audio wins.
  model.setChecked(OptionBox::dxCheckbox3, true);
  model.checkBoxClick(OptionBox::dxCheckbox3);
  EXPECT_TRUE(model.checked(OptionBox::dxCheckbox3));
  EXPECT_FALSE(model.checked(OptionBox::dxCheckbox6));
  EXPECT_FALSE(c.dxCheckbox6.enabled);
  EXPECT_TRUE(c.dxCheckbox3.enabled);
  EXPECT_EQ(c.StatusBar1[6].text, "No audio");

  // Unticking the option unlocks everything at once, and the bitrate field returns with the
  // profile's 128, so the slider kept its position while it was locked.
  ASSERT_TRUE(model.toggleCheckBox(OptionBox::dxCheckbox3));
  EXPECT_TRUE(c.dxCheckbox6.enabled);
  EXPECT_TRUE(c.ScrollBar4.enabled);
  EXPECT_TRUE(c.Label30.enabled);
  EXPECT_EQ(c.StatusBar1[8].text, "128 kbps");
}

TEST_F(MainModelTest, VideoCopyShowsTheSourceSizeAsFinalSize) {
  startUp();
  // The two values serve different halves of the test: the file size is shown while the video is
  // copied, and the duration is what the estimate needs once the copy is switched off.
  model.edit().VidInfo().dsMediaFileSize = 700;
  model.edit().settings().Vidsize = 5400000;
  ASSERT_TRUE(model.toggleCheckBox(OptionBox::sCheckBox1));
  const auto& c = model.controls();
  EXPECT_EQ(c.Label8.text, ">Final size : 700MB");
  EXPECT_FALSE(c.ScrollBar1.enabled);
  EXPECT_FALSE(c.dxCheckbox1.enabled);
  EXPECT_FALSE(c.dxButton6.enabled);
  EXPECT_EQ(c.StatusBar1[1].text, "Direct video stream copy");
  EXPECT_EQ(c.StatusBar1[1].width, 324);

  model.toggleCheckBox(OptionBox::sCheckBox1);
  EXPECT_TRUE(c.ScrollBar1.enabled);
  // Only the beginning is compared, as the estimate's figure is not the point here; the next check
  // just makes sure the source's 700 is gone.
  EXPECT_EQ(c.Label8.text.rfind(">Final size : ", 0), 0u);
  EXPECT_NE(c.Label8.text, ">Final size : 700MB");

  // The language code alone changes the unit to "Mo". The words stay English because the text
  // table was not switched. This third click ticks the box again.
  model.Langue = "fr";
  model.toggleCheckBox(OptionBox::sCheckBox1);
  EXPECT_EQ(c.Label8.text, ">Final size : 700Mo");
}

TEST_F(MainModelTest, SlidersShowTheirValues) {
  startUp();
  const auto& t = model.settings().controls;
  const auto& c = model.controls();
  // This slider runs backwards: position 0 shows the highest rate, 256, and the end at 60 shows
  // the lowest, 16.
  model.setSliderPosition(Slider::ScrollBar8, 0);
  EXPECT_EQ(t.staticText2, "256");
  model.setSliderPosition(Slider::ScrollBar8, 100);  // clamped to 60
  EXPECT_EQ(c.ScrollBar8.position, 60);
  EXPECT_EQ(t.staticText2, "16");
  model.setSliderPosition(Slider::ScrollBar9, 0);
  // "Original" is not a number, so the "Hz" label beside it has to be emptied.
  EXPECT_EQ(t.staticText1, "Original");
  EXPECT_EQ(c.Label32.text, "");
  model.setSliderPosition(Slider::ScrollBar3, 101);
  EXPECT_EQ(t.staticText3, "Mono");
  model.setSliderPosition(Slider::ScrollBar6, 30);
  EXPECT_EQ(t.scrollBar6, 30);
  // Amount and sign go to two labels: position 30 reads as "-" and "6", while the setting keeps
  // the raw 30.
  EXPECT_EQ(c.Label21.text, "6");
  EXPECT_EQ(c.Label29.text, "-");
  model.setSliderPosition(Slider::ScrollBar5, 120);
  EXPECT_EQ(t.label18, "120");
  EXPECT_EQ(c.Label19.left, 8);
  // The lowest position does not mean zero: both hints give 80 as the bitrate there.
  model.setSliderPosition(Slider::ScrollBar1, 0);
  EXPECT_EQ(c.Label4.hint, "80 kbps");
  EXPECT_EQ(c.ScrollBar1.hint, "Bitrate : 80");
  model.setSliderPosition(Slider::ScrollBar4, 3);
  EXPECT_EQ(c.ScrollBar4.hint, "44 KHz - 16 bits - Mono (48 kbps)");
  EXPECT_EQ(c.Label12.hint, c.ScrollBar4.hint);
}

TEST_F(MainModelTest, SizeEstimateFollowsTheSliders) {
  model.futureImage1Click();  // PDA: video 12, audio 24 kbit/s, 320 wide
  model.edit().settings().Vidsize = 5400000;
  model.MAJTaille();
  EXPECT_EQ(model.controls().Label8.text, ">Final size : 180.9MB");
  // The setting holds the unrounded figure while the label shows one decimal, so the tolerance is
  // half of that last digit.
  EXPECT_NEAR(model.settings().Taille_estimee, 180.9, 0.05);
  // Moving the slider must renew the estimate by itself; MAJTaille is not called again before the
  // check.
  model.setSliderPosition(Slider::ScrollBar1, 13);
  EXPECT_GT(model.settings().Taille_estimee, 181.0);
  // A next source without a duration has no estimate: the free space it
  // needs is not the previous source's.
  model.edit().settings().Vidsize = 1;
  model.MAJTaille();
  EXPECT_EQ(model.controls().Label8.text, "");
  EXPECT_EQ(model.settings().Taille_estimee, 0);
}

TEST_F(MainModelTest, FrameRateBox) {
  startUp();
  // A decimal comma is accepted and stored as a point.
  model.setEdit3Text("23,976");
  EXPECT_EQ(model.settings().Framerate, "23.976");
  model.setEdit3Text("23.976001");  // a ninth character puts the frame rate back
  EXPECT_EQ(model.settings().controls.edit3, "23.976");
  EXPECT_EQ(model.settings().Framerate, "23.976");
  // The box already holds "23.976" at this moment, so this would be a second decimal point.
  EXPECT_FALSE(model.Edit3KeyPress('.'));
  EXPECT_FALSE(model.Edit3KeyPress('a'));
  EXPECT_TRUE(model.Edit3KeyPress('5'));
  EXPECT_TRUE(model.Edit3KeyPress('\b'));
}

// ---- Panels ---------------------------------------------------------------

TEST_F(MainModelTest, FoldingTheTaskListShowsTheDeviceControls) {
  startUp();
  model.futureImage1Click();  // PDA
  const auto& c = model.controls();
  EXPECT_FALSE(c.futureImage5.visible) << "hidden under the open task list";
  foldTaskList(model);
  EXPECT_TRUE(c.futureImage5.visible);
  EXPECT_TRUE(c.Label28.visible);
  EXPECT_TRUE(c.Label27.visible);
  EXPECT_TRUE(c.futureImage11.visible);
  EXPECT_FALSE(c.Label17.visible);

  model.dxButton14Click();
  // One tick after reopening, the list is still moving, yet the device controls are already
  // hidden. The orientation picture and Label17 are checked only once it rests.
  model.tickAnimations();
  EXPECT_FALSE(c.Label27.visible);
  EXPECT_FALSE(c.futureImage11.visible);
  tickToRest(model);
  EXPECT_FALSE(c.futureImage5.visible);
  EXPECT_TRUE(c.Label17.visible);
  EXPECT_EQ(model.taskListPanel().height(), 316);
}

// ---- Adding jobs ----------------------------------------------------------

class AddJobThroughModelTest : public MainModelTest {
 protected:
  // googletest calls just the most derived SetUp, so the base version, which resets the language,
  // has to be called by hand.
  void SetUp() override {
    MainModelTest::SetUp();
    startUp();
    model.futureImage1Click();  // PDA: 320x240, video 12, 22050 Hz, 24 kbit/s, mono
    // Replaces the disk measurement. The function reads freeMb at each call, so a test can still
    // change it after SetUp, and it notes every path it was asked about.
    model.setFreeSpaceFunction([this](const std::string& path) {
      measured.push_back(path);
      return freeMb;
    });
    MainModel::Edit edit = model.edit();
    auto& s = edit.settings();
    s.Edit1 = "/videos/clip.mpg";
    s.Edit2 = "/out/clip_PocketPC.avi";
    s.Vidsize = 5400000;
    s.FourCC = "DIVX";
    // Fills in the estimate that the button later compares with the free space; setting the
    // duration directly does not do that.
    model.MAJTaille();
  }

  // Far above the roughly 181 MB this job needs, so adding it succeeds unless a test lowers the
  // value.
  long long freeMb = 100000;
  std::vector<std::string> measured;
};

TEST_F(AddJobThroughModelTest, AppendsTheTaskAndEmptiesTheBoxes) {
  unsigned notified = 0;
  int calls = 0;
  model.addListener([&](unsigned changes) {
    notified |= changes;
    ++calls;
  });
  foldTaskList(model);
  // Folding the list sends notifications of its own, so the counters are cleared after it and
  // count the button's work alone.
  calls = 0;
  notified = 0;

  ASSERT_TRUE(model.dxButton3Click());
  // The line joins the values set up before: video 12, 22050 Hz, 24 kbit/s, Mono, 5400 from the
  // duration of 5400000 divided by 1000, DIVX and 320x240. Its exact text, including the lone
  // blanks between dashes, is part of the check.
  EXPECT_EQ(model.ListBox1(),
            std::vector<std::string>{
                "/videos/clip.mpg,/out/clip_PocketPC.avi,12-22050-24- -Mono-5400-25.000-DIVX-0-0-"
                "36- - - -0,320x240,0;0;0;0;0;0;0;0;0;0;0;0;-1;25.000"});
  EXPECT_EQ(model.ListBox4(), std::vector<std::string>{"clip.mpg  ---->  clip_PocketPC.avi"});
  EXPECT_EQ(measured, std::vector<std::string>{"/out/clip_PocketPC.avi"});
  EXPECT_TRUE(model.settings().Edit1.empty());
  EXPECT_TRUE(model.settings().Edit2.empty());
  EXPECT_TRUE(model.controls().Label8.text.empty());
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_TRUE(model.taskListPanel().opening()) << "a folded task list opens";
  // Adding the line, emptying two boxes and opening the panel still reach the listeners as a
  // single call.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(notified & kTaskListChanged);
}

TEST_F(AddJobThroughModelTest, RefusesWhenTheDiskIsTooFull) {
  foldTaskList(model);
  freeMb = 812;
  // Set directly, in place of the calculated estimate: 940 and 10 % more make 1034, which is above
  // the 812 MB available.
  model.edit().settings().Taille_estimee = 940;  // 1034 MB needed with the 10 % margin
  EXPECT_FALSE(model.dxButton3Click());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0],
            "There's not enough free space on the destination disk.\r"
            "Available free space : 812 MB\rFree space needed : 1034 MB");
  EXPECT_TRUE(model.ListBox1().empty());
  EXPECT_TRUE(model.ListBox4().empty());
  EXPECT_EQ(model.settings().Edit1, "/videos/clip.mpg");
  // The folded list opens on a refusal too, not just when a task is added.
  EXPECT_TRUE(model.taskListPanel().opening());
}

// A job whose output a task of the list writes too, or whose output is the
// source a task of the list reads, is refused as the run would refuse it;
// the boxes keep the job.
TEST_F(AddJobThroughModelTest, RefusesAJobThatWouldDestroyAFileOfAnotherTask) {
  // Adds the task that the cases collide with, and empties the boxes, which each case then fills
  // again.
  ASSERT_TRUE(model.dxButton3Click());
  const struct {
    const char* source;
    const char* destination;
    const char* message;
  } cases[] = {
      {"/videos/clip.mpg", "/out/clip_PocketPC.avi",
       "Tasks 1 and 2 both write \"/out/clip_PocketPC.avi\"; give one of them another output "
       "name"},
      {"/other/clip.mpg", "/out/./clip_PocketPC.avi", "Tasks 1 and 2 both write"},
      {"/videos/other.mpg", "/videos/clip.mpg",
       "Task 2 writes \"/videos/clip.mpg\", which task 1 reads; give task 2 another output name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.destination);
    dialogs.messages.clear();
    {
      // The inner block ends this edit before the button is pressed, so the click does not run
      // inside it.
      MainModel::Edit edit = model.edit();
      edit.settings().Edit1 = c.source;
      edit.settings().Edit2 = c.destination;
    }
    EXPECT_FALSE(model.dxButton3Click());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // A prefix is enough, because the second case gives just the start of its message. That case
    // also shows that paths are compared by the file they name: "/out/./" and "/out/" are the same
    // place.
    EXPECT_EQ(dialogs.messages[0].rfind(c.message, 0), 0u) << dialogs.messages[0];
    EXPECT_EQ(model.ListBox1().size(), 1u);
    EXPECT_EQ(model.ListBox4().size(), 1u);
    EXPECT_EQ(model.settings().Edit1, c.source);
    EXPECT_EQ(model.settings().Edit2, c.destination);
  }
}

TEST_F(AddJobThroughModelTest, EmptyFieldRefusedWithoutMeasuringTheDisk) {
  model.edit().settings().Edit2.clear();
  EXPECT_FALSE(model.dxButton3Click());
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"A needed field is empty !"});
  // The empty box is noticed before the disk is asked, as there is no destination to measure.
  EXPECT_TRUE(measured.empty());
  EXPECT_TRUE(model.ListBox1().empty());
}

TEST_F(AddJobThroughModelTest, EncodeContextCarriesTheSettingsOutsideTheLine) {
  model.FontFile = "/work/Vera.ttf";
  model.SubSize = "3";
  model.encoding = "latin2";
  model.edit().VidInfo().dsMediaAudioFormatTag = "MPG123";
  model.setEdit3Text("23.976");
  // The context gathers values from several places: public members of the model, the file
  // information, the frame rate box and the argument, which comes back as the preview flag.
  const EncodeContext context = model.encodeContext(true);
  EXPECT_EQ(context.Device, "PDA");
  EXPECT_EQ(context.Orientation, "Normal");
  EXPECT_EQ(context.FontFile, "/work/Vera.ttf");
  EXPECT_EQ(context.SubSize, "3");
  EXPECT_EQ(context.encoding, "latin2");
  EXPECT_EQ(context.audioFormatTag, "MPG123");
  EXPECT_EQ(context.Framerate, "23.976");
  EXPECT_TRUE(context.preview);
}

// The boxes' change events for the model's own emptying: fired once per box
// whose text changed, Edit1's first, within the handler's one notification.
TEST_F(AddJobThroughModelTest, EmptyingTheBoxesFiresTheirChangeHandlers) {
  std::vector<std::string> fired;
  model.setEdit1ChangeHandler([&] {
    // The text is recorded at the time of the call, so "Edit1:" with nothing after it proves the
    // box is already empty when its handler runs.
    fired.push_back("Edit1:" + model.settings().Edit1);
    model.edit().controls().Edit4.clear();  // an edit inside the handler's own
  });
  model.setEdit2ChangeHandler([&] { fired.push_back("Edit2:" + model.settings().Edit2); });
  int calls = 0;
  model.addListener([&](unsigned) { ++calls; });

  // Changes made through an edit do not fire the handlers, not even this clearing; they answer
  // only to the model emptying the boxes itself.
  model.edit().settings().Edit2.clear();
  EXPECT_FALSE(model.dxButton3Click());  // refused: nothing emptied, nothing fired
  EXPECT_TRUE(fired.empty());

  model.edit().settings().Edit2 = "/out/clip_PocketPC.avi";
  calls = 0;
  ASSERT_TRUE(model.dxButton3Click());
  EXPECT_EQ(fired, (std::vector<std::string>{"Edit1:", "Edit2:"}));
  // Still one call, although the Edit1 handler opens an edit of its own while the click is being
  // handled.
  EXPECT_EQ(calls, 1);

  // The device choice empties them too; boxes already empty do not fire.
  fired.clear();
  model.futureImage8Click();
  EXPECT_TRUE(fired.empty());
  // Only Edit1 is filled again, so the device choice has one box to empty and one handler to call.
  model.edit().settings().Edit1 = "/videos/other.mpg";
  model.futureImage1Click();
  EXPECT_EQ(fired, std::vector<std::string>{"Edit1:"});

  // Removed handlers are not called.
  model.setEdit1ChangeHandler(nullptr);
  model.edit().settings().Edit1 = "/videos/other.mpg";
  fired.clear();
  model.futureImage8Click();
  EXPECT_TRUE(fired.empty());
  EXPECT_TRUE(model.settings().Edit1.empty());
}

TEST_F(MainModelTest, AnEditHoldsTheNotificationsUntilTheOutermostEnds) {
  std::vector<unsigned> notified;
  model.addListener([&](unsigned changes) { notified.push_back(changes); });
  {
    MainModel::Edit outer = model.edit(kTaskListChanged);
    // Outside an edit this call would notify at once; here its change is kept and added to those
    // of the outer and inner edits.
    model.setSliderPosition(Slider::ScrollBar1, 3);  // a handler that notifies
    {
      MainModel::Edit inner = model.edit();
      inner.touch(kAnimationChanged);
    }
    EXPECT_TRUE(notified.empty());
  }
  // The end of the inner edit announces nothing. The outer one sends a single call with the three
  // kinds of change combined as bits.
  EXPECT_EQ(notified,
            std::vector<unsigned>{kControlsChanged | kTaskListChanged | kAnimationChanged});
  // An edit of one statement is announced at its end.
  notified.clear();
  // The temporary edit is destroyed at the end of this statement, after the line was added, and
  // that is when the listener is called.
  model.edit(kTaskListChanged).ListBox1().push_back("line");
  EXPECT_EQ(notified, std::vector<unsigned>{kTaskListChanged});
}

// ---- Other buttons --------------------------------------------------------

TEST_F(MainModelTest, HelpInformationAndDonationOpenTheirWindowAndPage) {
  // An address is stored for French alone, so the English click must fall back to the built-in one
  // while the French click uses the stored one.
  store.writeString(kVelmoraKey, "DonationPageFr", "https://dons.example/velmora");
  // The help request has to carry this setting to the host, which records it.
  model.InterfaceGraphique = false;
  model.dxButton15Click();
  EXPECT_EQ(host.help, false);
  model.dxButton17Click();
  EXPECT_EQ(host.fileInformation, 1);
  model.dxButton23Click();
  model.Langue = "fr";
  model.dxButton23Click();
  EXPECT_EQ(dialogs.addresses,
            (std::vector<std::string>{LinkAddresses().donationEn, "https://dons.example/velmora"}));
}

}  // namespace
}  // namespace velmora
