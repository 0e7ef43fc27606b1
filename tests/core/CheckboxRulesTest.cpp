/*
 * Runs the option rules on a device name and a set of ticked switches, then checks three kinds of
 * result: the corrected switches, the controls left usable, and display changes such as a folded
 * panel or a fixed frame rate. A switch can be greyed out yet stay ticked, or be unticked and
 * greyed out together, so the tests look at both sides. The corrected switches go back in as
 * input, which is why the rules must settle after one run.
 */
#include "core/CheckboxRules.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The defaults stand for a filled source field with nothing ticked, so a test names only what it
// changes.
CheckboxInput input(const char* device, JobSwitches switches = {}, bool sourceEmpty = false) {
  return {.switches = switches, .device = device, .sourceFieldEmpty = sourceEmpty};
}

TEST(CheckboxRulesTest, PlainDeviceLeavesEverythingUsable) {
  JobSwitches s;
  s.bFrames = s.twoPass = s.normalize = true;
  const auto out = MAJCheckboxes(input("PDA", s));
  EXPECT_EQ(out.switches, s);
  EXPECT_EQ(out.enabled, OptionEnabling{});
  EXPECT_FALSE(out.framerateFieldVisible);
  EXPECT_FALSE(out.framerateText);
  EXPECT_FALSE(out.audioQualityPosition);
  EXPECT_FALSE(out.foldAudioPanel);
  EXPECT_FALSE(out.showSourceSizeAsFinalSize);

  // An empty source field greys out the subtitle button even on a plain device with nothing
  // ticked.
  EXPECT_FALSE(MAJCheckboxes(input("PDA", {}, true)).enabled.subtitleButton);
}

TEST(CheckboxRulesTest, VideoCopyDisablesEveryVideoOptionWithoutUnticking) {
  JobSwitches s;
  s.videoCopy = s.twoPass = s.bFrames = s.xvid = true;
  const auto out = MAJCheckboxes(input("PDA", s));
  // The ticks survive under the greyed controls, so the former choices are not lost while video
  // copy is on.
  EXPECT_EQ(out.switches, s);
  const auto& e = out.enabled;
  for (bool enabled : {e.videoSliders, e.twoPass, e.vhq, e.ivtc, e.xvid, e.bFrames, e.deinterlace,
                       e.forcedFramerate, e.framerateField, e.resizeButton, e.subtitleButton})
    EXPECT_FALSE(enabled);
  EXPECT_TRUE(out.showSourceSizeAsFinalSize);
  // Copying the video says nothing about the audio, so its quality control stays usable.
  EXPECT_TRUE(e.audioQuality);
}

TEST(CheckboxRulesTest, H340ForcesXvidTenFpsAndAudioSeven) {
  const auto out = MAJCheckboxes(input("iRiver H340", JobSwitches{.bFrames = true}));
  EXPECT_TRUE(out.switches.xvid);
  EXPECT_TRUE(out.switches.forcedFramerate);
  // This was ticked in the input, so the check proves that the device clears it and does not just
  // grey it out.
  EXPECT_FALSE(out.switches.bFrames);
  EXPECT_FALSE(out.enabled.xvid);
  EXPECT_FALSE(out.enabled.forcedFramerate);
  EXPECT_FALSE(out.enabled.framerateField);
  EXPECT_FALSE(out.enabled.bFrames);
  EXPECT_EQ(out.framerateText, "10.000");
  EXPECT_TRUE(out.framerateFieldVisible);
  EXPECT_EQ(out.audioQualityPosition, 7);
  EXPECT_FALSE(out.enabled.audioQuality);
  EXPECT_TRUE(out.enabled.volume);
  EXPECT_TRUE(out.hideOrientationButtons);  // neither PDA-type nor Archos-type
  EXPECT_TRUE(out.hideResolutionButtons);
}

TEST(CheckboxRulesTest, BFramesLockedOffOnlyForTheirDevices) {
  const JobSwitches s{.bFrames = true};
  for (const char* d : {"Archos AV100/AV300 series", "Archos AV400/PMA400 series",
                        "Archos AV400 series", "Archos AV300 series"}) {
    const auto out = MAJCheckboxes(input(d, s));
    EXPECT_FALSE(out.switches.bFrames) << d;
    EXPECT_FALSE(out.enabled.bFrames) << d;
  }
  // The control case: the same ticked switch on a device without the lock comes through unchanged
  // and usable.
  const auto free = MAJCheckboxes(input("Archos AV500/Gmini500 series", s));
  EXPECT_TRUE(free.switches.bFrames);
  EXPECT_TRUE(free.enabled.bFrames);
}

TEST(CheckboxRulesTest, NoAudioWinsOverAudioCopy) {
  const auto out = MAJCheckboxes(input("PDA", JobSwitches{.audioCopy = true, .noAudio = true}));
  EXPECT_TRUE(out.switches.noAudio);
  EXPECT_FALSE(out.switches.audioCopy);
  EXPECT_FALSE(out.enabled.audioCopy);
  // The winning switch stays usable, or the user could not get out of this state.
  EXPECT_TRUE(out.enabled.noAudio);
  EXPECT_TRUE(out.foldAudioPanel);
  const auto& e = out.enabled;
  for (bool enabled : {e.audioQuality, e.volume, e.audioPanelToggle, e.live, e.normalize})
    EXPECT_FALSE(enabled);
}

TEST(CheckboxRulesTest, AudioCopyLocksNoAudio) {
  const auto out = MAJCheckboxes(input("iRiver H340", JobSwitches{.audioCopy = true}));
  EXPECT_TRUE(out.switches.audioCopy);
  // The ticked switch stays usable and locks the other one, the reverse of the case where no audio
  // wins.
  EXPECT_TRUE(out.enabled.audioCopy);
  EXPECT_FALSE(out.enabled.noAudio);
  EXPECT_FALSE(out.audioQualityPosition);  // the H340 preset needs encoded audio
  EXPECT_TRUE(out.foldAudioPanel);
}

TEST(CheckboxRulesTest, FramerateFieldFollowsTheForcedSwitch) {
  EXPECT_TRUE(
      MAJCheckboxes(input("PDA", JobSwitches{.forcedFramerate = true})).framerateFieldVisible);
  EXPECT_FALSE(MAJCheckboxes(input("PDA")).framerateFieldVisible);
}

TEST(CheckboxRulesTest, DeviceButtonsHiddenByDeviceClass) {
  // The flags are hideOrientation, then hideResolution. The PDA types here keep the orientation
  // buttons, the Archos types keep the resolution buttons, and a PC loses both.
  const std::tuple<const char*, bool, bool> cases[] = {
      {"PDA", false, true},
      {"Palm Tungsten", false, true},
      {"Archos 604 series", true, false},
      {"iRiver PMP100", true, false},
      {"PC", true, true},
  };
  for (const auto& [device, hideOrientation, hideResolution] : cases) {
    const auto out = MAJCheckboxes(input(device));
    EXPECT_EQ(out.hideOrientationButtons, hideOrientation) << device;
    EXPECT_EQ(out.hideResolutionButtons, hideResolution) << device;
  }
}

// The window re-runs the rules after every switch change, including the
// changes the rules make themselves; a second run must change nothing.
TEST(CheckboxRulesTest, RulesAreIdempotent) {
  // In the first row the first run clears audio copy, so the second run sees only no audio ticked.
  // It must still grey out audio copy, or the controls would change although the user did nothing.
  const std::vector<std::pair<const char*, JobSwitches>> cases = {
      {"PDA", {.audioCopy = true, .noAudio = true}},
      {"iRiver H340", {.bFrames = true}},
      {"iRiver H340", {.videoCopy = true, .noAudio = true}},
      {"Archos AV400/PMA400 series", {.bFrames = true, .forcedFramerate = true}},
  };
  for (const auto& [device, switches] : cases) {
    const auto once = MAJCheckboxes(input(device, switches));
    const auto twice = MAJCheckboxes(input(device, once.switches));
    EXPECT_EQ(twice.switches, once.switches) << device;
    EXPECT_EQ(twice.enabled, once.enabled) << device;
  }
}

}  // namespace
}  // namespace velmora
