/*
 * Applies a device choice to a source size and a resolution class, and checks the values that
 * follow: output size, slider settings, labels, picture and link. The device name is normalised
 * first, and the maximum size, short name and picture belong to the normalised name.
 */
#include "core/DeviceApplication.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Width and height are passed as text, so a case can hold a source size that is not a number.
DeviceApplication apply(const std::string& device, int screen, const std::string& w,
                        const std::string& h) {
  return MAJDevice({.device = device, .archosScreen = screen, .VidL = w, .VidH = h});
}

TEST(DeviceApplicationTest, OutputSizeKeepsTheAspectRatioUnderTheMaximum) {
  struct Case {
    const char* device;
    int screen;
    const char* w;
    const char* h;
    const char* expected;
  };
  // The width goes to the device maximum and the height follows: 320 * 360 / 640 = 180. If that is
  // too high, only the height is cut: 640x480 at width 480 would need 360, more than 234. 320 *
  // 357 / 636 is about 179.6 and becomes 178. A source smaller than the maximum is scaled up.
  const Case cases[] = {
      {"PDA", 0, "640", "360", "320x180"},                  // 16:9 at the new width
      {"Archos AV700 series", 0, "640", "480", "480x234"},  // height capped
      {"Archos AV500/Gmini500 series", 1, "720", "576", "480x272"},
      {"PDA", 0, "636", "357", "320x178"},  // rounded down to even
      {"iRiver PMP100", 2, "320", "240", "640x480"},
      {"PDA", 0, "0", "0", "320x240"},  // no source yet: the maximum
      {"PDA", 0, "abc", "240", "320x240"},
  };
  for (const auto& c : cases) {
    const auto out = apply(c.device, c.screen, c.w, c.h);
    EXPECT_EQ(out.VidL + "x" + out.VidH, c.expected) << c.device << " " << c.w << "x" << c.h;
    EXPECT_EQ(std::to_string(out.Crop1), out.VidL);
    EXPECT_EQ(std::to_string(out.Crop2), out.VidH);
    EXPECT_EQ(out.sizeLabel, "Output dimensions : " + std::string(c.expected));
  }
}

TEST(DeviceApplicationTest, QualitySliderDefaultsByFirstMatchingRow) {
  struct Case {
    const char* device;
    int screen;
    SliderSetting video;
    int audioMax;
    std::optional<int> audioPosition;
    bool resetsPicture;
  };
  // The first match wins, so the order of the rules matters for a name that fits two of them. The
  // H340 gets no audio position here; the checkbox rules give it 7.
  const Case cases[] = {
      {"PDA", 0, {20, 12}, 6, 1, false},
      {"Smartphone", 0, {20, 12}, 6, 1, false},
      {"VGA (e800)", 0, {199, 80}, 9, 7, true},
      {"Palm Tungsten", 0, {199, 80}, 9, 7, true},
      {"Archos AV100/AV300 series", 0, {80, 36}, 9, 7, false},
      {"Archos Gmini400", 0, {80, 36}, 9, 7, false},  // 220 wide, but Archos first
      {"Archos Gmini400", 1, {199, 80}, 9, 7, true},
      {"Gemsoc Media Jukebox", 0, {36, 20}, 9, 6, false},
      {"Archos JBMM10/20 series", 0, {36, 20}, 9, 6, false},
      {"iRiver H340", 0, {20, 12}, 7, std::nullopt, false},
      {"iRiver PMP100", 0, {20, 12}, 6, 1, false},  // not an Archos short name
      {"iRiver PMP100", 1, {199, 80}, 9, 7, true},
      {"iRiver PMP100", 2, {199, 80}, 9, 7, true},
  };
  for (const auto& c : cases) {
    const auto out = apply(c.device, c.screen, "640", "480");
    SCOPED_TRACE(std::string(c.device) + " class " + std::to_string(c.screen));
    EXPECT_EQ(out.video, c.video);
    EXPECT_EQ(out.audioMax, c.audioMax);
    EXPECT_EQ(out.audioPosition, c.audioPosition);
    // Brightness and saturation come as a pair: both are given or both are left unset.
    EXPECT_EQ(out.brightness.has_value(), c.resetsPicture);
    EXPECT_EQ(out.saturation.has_value(), c.resetsPicture);
  }
  // The loop checks only whether a reset happens; the values themselves are checked once here.
  const auto vga = apply("VGA (e800)", 0, "640", "480");
  EXPECT_EQ(vga.brightness, 0);
  EXPECT_EQ(vga.saturation, 36);
}

TEST(DeviceApplicationTest, StoredNameIsNormalisedAndShown) {
  // This is a former name: the maxima, label, picture and link all come from the profile it maps
  // to.
  const auto out = MAJDevice({.device = "Tungsten T3", .VidL = "320", .VidH = "240"});
  EXPECT_EQ(out.device, "Palm Tungsten");
  EXPECT_EQ(out.shortName, "PalmTungsten");
  EXPECT_EQ(out.LMax, 480);
  EXPECT_EQ(out.HMax, 320);
  EXPECT_EQ(out.deviceLabel, "Select your target device : Palm Tungsten");
  EXPECT_EQ(out.picture, "Palm.bmp");
  EXPECT_EQ(out.pictureOver, "Palm_over.bmp");
  EXPECT_EQ(out.playerLink, "Download \"TCPMP\", the recommended player for your Palm");

  const auto french = MAJDevice({.device = "PC", .french = true});
  EXPECT_EQ(french.playerLink, "Faire une donation");
  EXPECT_EQ(MAJDevice({.device = "Sony PSP"}).device, "PDA");
  EXPECT_EQ(MAJDevice({.device = "Gemsoc Media Jukebox"}).picture, "");
}

}  // namespace
}  // namespace velmora
