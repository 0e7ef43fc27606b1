/*
 * Saves the main model's options to an INI-style settings file and loads them back through two
 * readers. ReadConfig is lenient: it fills gaps with defaults, clamps slider positions and accepts
 * unknown devices, while ReadConfigChecked refuses doubtful input before the model changes. A load
 * goes through the model, so it also moves labels and the device value in the store, which is why
 * the tests look at the model, its controls and the MemoryStore. The last test reaches the same
 * code through the button handlers, with scripted dialog answers.
 */
#include "lists/SettingsFile.h"

#include <gtest/gtest.h>

#include <string>

#include "core/DeviceProfiles.h"
#include "core/LangTexts.h"
#include "platform/MemoryStore.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeMainModelHost.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

class SettingsFileTest : public ::testing::Test {
 protected:
  // Runs before each test. Restoring from the empty store leaves the model on the "Archos
  // AV100/AV300 series" profile, which the button test relies on when it loads its preset back.
  // The dialog titles checked there are the English ones.
  void SetUp() override {
    resetLangToEnglish();
    model.RestoreConfig();
    model.MAJDevice();
    dir = test::makeTempDir();
  }

  // Reads the device from the store, not from the model, so a test can tell whether a load also
  // wrote it. The marker keeps a missing value distinct from an empty one.
  std::string storedDevice() {
    return store.readString(kVelmoraKey, "Device").value_or("<absent>");
  }
  std::string file(const std::string& name, const std::string& text) {
    test::writeFile(dir + "/" + name, text);
    return dir + "/" + name;
  }
  int position(Slider s) const { return model.slider(s).position; }

  MemoryStore store;
  test::FakeMainModelHost host;
  test::FakeDialogs dialogs;
  // Built on the store, host and dialogs above, so it must be declared after them.
  MainModel model{store, host, dialogs};
  std::string dir;
};

TEST_F(SettingsFileTest, ANewFileHoldsEveryKeyInOrder) {
  model.chooseDevice("PC");
  model.setChecked(OptionBox::dxCheckbox9, true);
  model.setEdit3Text("23.976");
  ASSERT_TRUE(saveSettingsFile(model, dir + "/a.vlms").ok());
  const SettingsFileValues v = currentSettingsValues(model);
  // The numbers come from the model itself, so this test pins the key names, their order and the
  // CRLF line ends without fixing the profile's slider positions.
  const auto n = [](int value) { return std::to_string(value); };
  // The boxes are written as 0 or 1. FPS carries the typed 23.976 even though Framerate=0 says the
  // rate is not forced.
  EXPECT_EQ(
      test::readFile(dir + "/a.vlms"),
      "[Options]\r\nVideoQuality=" + n(v.VideoQuality) + "\r\nAudioQuality=" + n(v.AudioQuality) +
          "\r\nAudioFrequency=" + n(v.AudioFrequency) + "\r\nAudioBitrate=" + n(v.AudioBitrate) +
          "\r\nAudioChannels=" + n(v.AudioChannels) + "\r\nBrightness=" + n(v.Brightness) +
          "\r\nSaturation=" + n(v.Saturation) + "\r\nContrast=" + n(v.Contrast) +
          "\r\nSound=" + n(v.Sound) +
          "\r\n[AdvancedOptions]\r\nDevice=PC\r\nOrientation=Normal\r\nArchosScreen=0\r\n"
          "2pass=0\r\nDeinterlace=0\r\nVHQ=1\r\nDirectAudioStreamCopy=0\r\n"
          "DirectVideoStreamCopy=0\r\nNoAudio=0\r\nFramerate=0\r\nFPS=23.976\r\nIVTC=0\r\n"
          "BFrames=0\r\nXviD=0\r\nvolnorm=1\r\nlive=0\r\n");
}

TEST_F(SettingsFileTest, SaveThenLoadRestoresDeviceTicksFrameRateAndSliders) {
  model.chooseDevice("PC");
  model.setChecked(OptionBox::dxCheckbox1, true);  // two-pass
  model.setChecked(OptionBox::dxCheckbox8, true);  // deinterlace
  model.setChecked(OptionBox::dxCheckbox2, true);  // forced frame rate
  model.setChecked(OptionBox::sCheckBox3, false);  // normalisation
  model.setChecked(OptionBox::sCheckBox2, true);   // live
  model.MAJCheckboxes();
  model.setEdit3Text("29.97");
  model.setSliderPosition(Slider::ScrollBar1, 50);
  model.setSliderPosition(Slider::ScrollBar4, 5);
  model.setSliderPosition(Slider::ScrollBar2, 30);
  model.setSliderPosition(Slider::ScrollBar5, 200);
  model.setSliderPosition(Slider::ScrollBar6, 60);
  model.setSliderPosition(Slider::ScrollBar7, 10);
  model.setSliderPosition(Slider::ScrollBar8, 20);
  const SettingsFileValues saved = currentSettingsValues(model);
  ASSERT_TRUE(saveSettingsFile(model, dir + "/preset.vlms").ok());

  model.chooseDevice("Archos AV400/PMA400 series");
  // Guards the test against passing for nothing: if the second device left the values equal to the
  // saved ones, the load below would have nothing to restore.
  ASSERT_NE(currentSettingsValues(model), saved);

  ReadConfig(model, dir + "/preset.vlms");
  EXPECT_EQ(currentSettingsValues(model), saved);
  EXPECT_EQ(model.Device(), "PC");
  EXPECT_EQ(storedDevice(), "PC");
  EXPECT_EQ(model.settings().Framerate, "29.97");
  EXPECT_EQ(model.settings().controls.label5, "50") << "the slider's change handler ran";
  // The channel text is not part of the file: the selector's position came
  // back, the toggle rule is checked on its own below.
}

TEST_F(SettingsFileTest, ChannelSelectorTogglesOnlyWhenItsPositionMoves) {
  // Saved straight after the profile: every position is the profile's.
  ASSERT_TRUE(saveSettingsFile(model, dir + "/same.vlms").ok());
  // The text is a toggle driven by selector movement, so a load that sets the position it already
  // has must leave it alone. A second toggle would show the wrong channel mode.
  const std::string channels = model.settings().controls.staticText3;
  const int at = position(Slider::ScrollBar3);
  ReadConfig(model, dir + "/same.vlms");
  EXPECT_EQ(model.settings().controls.staticText3, channels);

  IniDocument moved = IniDocument::parse(test::readFile(dir + "/same.vlms"));
  // Five steps from the profile's position is a real move inside the range, as the unclamped at +
  // 5 below confirms, so the text has to flip.
  moved.writeInteger("Options", "AudioChannels", at + 5);
  ReadConfig(model, file("moved.vlms", moved.text()));
  EXPECT_EQ(position(Slider::ScrollBar3), at + 5);
  EXPECT_NE(model.settings().controls.staticText3, channels);
}

TEST_F(SettingsFileTest, MissingKeysTakeTheirDefaults) {
  // With the box ticked beforehand, the untick seen below must come from the load. A missing key
  // therefore means the reader's default, not "keep the current value".
  ASSERT_TRUE(model.checked(OptionBox::sCheckBox3)) << "the restore ticks normalisation";
  ReadConfig(model, file("sparse.vlms", "[Options]\r\nContrast=7\r\n"));
  EXPECT_TRUE(model.checked(OptionBox::dxCheckbox9)) << "missing VHQ ticks VHQ";
  EXPECT_FALSE(model.checked(OptionBox::sCheckBox3)) << "missing volnorm unticks normalisation";
  EXPECT_EQ(model.Device(), "PDA");
  EXPECT_EQ(model.settings().controls.edit3, "25.000");
  // Contrast is the one key in the file, so 7 is read from it, while the 16 and 42 below are
  // defaults for absent keys.
  EXPECT_EQ(position(Slider::ScrollBar7), 7);
  EXPECT_EQ(position(Slider::ScrollBar2), 16);
  EXPECT_EQ(position(Slider::ScrollBar6), 42);
}

TEST_F(SettingsFileTest, MissingFileAppliesPdaAndEveryDefaultSilently) {
  model.chooseDevice("PC");
  // The lenient reader treats a missing file like an empty one: PC is replaced by PDA in the model
  // and in the store, with no message. ReadConfigChecked returns an error for the same situation.
  ReadConfig(model, dir + "/none.vlms");
  EXPECT_EQ(model.Device(), "PDA");
  EXPECT_EQ(storedDevice(), "PDA");
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(position(Slider::ScrollBar1), 12);
  EXPECT_EQ(position(Slider::ScrollBar4), 1);
  EXPECT_TRUE(model.checked(OptionBox::dxCheckbox9));
}

TEST_F(SettingsFileTest, SliderPositionsAreClampedToTheDevicesRange) {
  ReadConfig(model, file("high.vlms",
                         "[Options]\nVideoQuality=150\nSound=-4\n[AdvancedOptions]\nDevice=PDA\n"));
  EXPECT_EQ(model.controls().ScrollBar1.max, 20);
  // The PDA range ends at 20, so 150 becomes 20, and Sound=-4 rises to the lower bound 0.
  EXPECT_EQ(position(Slider::ScrollBar1), 20);
  EXPECT_EQ(position(Slider::ScrollBar5), 0);
}

TEST_F(SettingsFileTest, UnknownDeviceIsTakenOverAndTheProfileFallsBack) {
  ReadConfig(model, file("psp.vlms", "[AdvancedOptions]\nDevice=Sony PSP\n"));
  EXPECT_EQ(storedDevice(), "Sony PSP") << "taken over as read";
  // The raw name goes to the store, but the short name and the slider maximum are the PDA's. The
  // checked reader refuses this same file text.
  EXPECT_EQ(model.getShortDevice(), getShortDevice("PDA"));
  EXPECT_EQ(model.controls().ScrollBar1.max, 20);
}

TEST_F(SettingsFileTest, OrientationAndClassAreReadButNotStored) {
  model.chooseDevice("Archos AV400/PMA400 series");
  ReadConfig(model, file("archos.vlms",
                         "[AdvancedOptions]\nDevice=Archos AV400/PMA400 series\n"
                         "Orientation=Droite\nArchosScreen=2\n"));
  EXPECT_EQ(model.ArchosScreen(), 2);
  EXPECT_EQ(model.Orientation(), "Droite");
  // The model holds class 2 while the store still holds 0. The fallback of -1 makes an absent
  // value fail here instead of passing as 0.
  EXPECT_EQ(store.readInt(kVelmoraKey, "ArchosScreen").value_or(-1), 0);
  EXPECT_EQ(model.controls().Label15.text,
            resolutionClassLabels("Archos AV400/PMA400 series", 2).caption);
}

TEST_F(SettingsFileTest, SavingIntoAnExistingFileKeepsItsOtherContent) {
  const std::string path = file("mine.vlms",
                                "; my presets\n[Other]\nKey=1\n\n[Options]\nvideoquality=3\n"
                                "Custom=x\n");
  ASSERT_TRUE(saveSettingsFile(model, path).ok());
  const std::string text = test::readFile(path);
  const std::string kept = "; my presets\n[Other]\nKey=1\n\n[Options]\nVideoQuality=" +
                           std::to_string(position(Slider::ScrollBar1)) + "\nCustom=x\n";
  // A result of 0 from rfind with start 0 means the text begins with kept. The lower-case
  // videoquality line is thus matched without regard to case and rewritten in place under the
  // standard spelling, the comment, foreign section and Custom key survive, and the LF line ends
  // stay. Keys the file lacked come after this prefix.
  EXPECT_EQ(text.rfind(kept, 0), 0u) << text;
  const IniDocument back = IniDocument::parse(text);
  EXPECT_EQ(readSettingsValues(back), currentSettingsValues(model));
}

TEST_F(SettingsFileTest, CheckedLoadRefusesBadFilesAndAppliesNothing) {
  model.chooseDevice("PC");
  struct Case {
    std::string text;
    // Text the error message must contain, so that a refusal for some other reason does not pass.
    const char* named;
  };
  const Case cases[] = {
      {"[Options]\nVideoQuality=abc\n", "VideoQuality"},
      {"[AdvancedOptions]\nVHQ=yes\n", "VHQ"},
      {"[AdvancedOptions]\nFPS=1&calc\n", "FPS"},
      {"[AdvancedOptions]\nDevice=Sony PSP\n", "Device"},
      {"[AdvancedOptions]\nOrientation=Haut\n", "Orientation"},
      {"[AdvancedOptions]\nArchosScreen=5\n", "ArchosScreen"},
      {"[Options]\nnot a line\n", "line 2"},
      {"[Other]\nKey=1\n", "section"},
  };
  for (const auto& c : cases) {
    const Status loaded = ReadConfigChecked(model, file("bad.vlms", c.text));
    ASSERT_FALSE(loaded.ok()) << c.text;
    EXPECT_NE(loaded.error().find(c.named), std::string::npos) << loaded.error();
    // A lenient load of a file without a Device key would have switched to PDA, so PC still being
    // there shows that nothing was applied.
    EXPECT_EQ(model.Device(), "PC") << c.text;
  }
  EXPECT_FALSE(ReadConfigChecked(model, dir + "/missing.vlms").ok());

  ASSERT_TRUE(ReadConfigChecked(model, file("good.vlms",
                                            "[Options]\nVideoQuality=5\n[AdvancedOptions]\n"
                                            "Device=Tungsten T3\nFPS=23,976\n"))
                  .ok());
  EXPECT_EQ(model.Device(), "Palm Tungsten");
  // The checked reader normalises what it accepts: the decimal comma of 23,976 becomes a point,
  // and "Tungsten T3" is taken as the "Palm Tungsten" device.
  EXPECT_EQ(model.settings().Framerate, "23.976");
  EXPECT_EQ(position(Slider::ScrollBar1), 5);
}

TEST_F(SettingsFileTest, ButtonsUseTheirDialogsAndTheDefaultExtension) {
  // The answer has no extension, so the handler must add .vlms itself.
  dialogs.saveAnswer = dir + "/presets";
  dxButton20Click(model, dialogs);
  ASSERT_TRUE(test::fileExists(dir + "/presets.vlms"));
  EXPECT_EQ(dialogs.saveDialogs.back().title, "Save Velmora settings");
  EXPECT_EQ(dialogs.saveDialogs.back().fileName, "Settings_Velmora.vlms");
  dxButton20Click(model, dialogs);
  EXPECT_TRUE(dialogs.questions.empty()) << "no question before writing into a file";

  // Moves the model away from the saved device, so the load below has a visible effect.
  model.chooseDevice("PC");
  dialogs.openAnswer = dir + "/presets.vlms";
  dxButton19Click(model, dialogs);
  EXPECT_EQ(dialogs.openDialogs.back().title, " Open settings");
  EXPECT_EQ(model.Device(), "Archos AV100/AV300 series");

  // The parent folder does not exist, so the write fails and the handler must report one error
  // through the dialogs.
  dialogs.saveAnswer = dir + "/no/folder/x.vlms";
  dxButton20Click(model, dialogs);
  EXPECT_EQ(dialogs.errors.size(), 1u);
}

}  // namespace
}  // namespace velmora
