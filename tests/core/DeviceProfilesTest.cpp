/*
 * Checks the device table and the lookups built on it. A stored name is first mapped to a current
 * one, so former and unknown names reach a profile too, and sizes, short names, pictures and link
 * texts are then read for that name. One test works out the table's traits again from fragments of
 * the names, so the table and the rules that read names can't drift apart. The rest covers device
 * classes, and small cycles and labels that take a state and return the next state or its text.
 */
#include "core/DeviceProfiles.h"

#include <gtest/gtest.h>

#include "core/Macroblock.h"

namespace velmora {
namespace {

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

TEST(DeviceProfilesTest, CurrentNamesStayFormerNamesMoveOthersBecomePda) {
  // A current name must map to itself, or loading a stored setting would change the device.
  for (const auto& profile : allDeviceProfiles())
    EXPECT_EQ(normalizeDevice(profile.name), profile.name);
  const std::pair<const char*, const char*> cases[] = {
      {"PDA-VGA", "VGA (e800)"},
      {"Generic screen", "PC"},
      {"Archos AV400 series", "Archos AV400/PMA400 series"},
      {"Archos AV500 series", "Archos AV500/Gmini500 series"},
      {"Tungsten T3", "Palm Tungsten"},
      {"Sony PSP", "PDA"},
      {"pda", "PDA"},  // letter case is significant
      {"", "PDA"},
  };
  for (const auto& [stored, current] : cases) EXPECT_EQ(normalizeDevice(stored), current) << stored;
}

TEST(DeviceProfilesTest, ShortNamesAndMaximumSizesNormaliseFirst) {
  EXPECT_EQ(getShortDevice("Tungsten T3"), "PalmTungsten");
  // Without the mapping, the former name would not find the Palm's own size and would get the
  // PDA's 320x240.
  EXPECT_EQ(getResolution("Tungsten T3", 0), "480x320");
  EXPECT_EQ(getShortDevice("Sony PSP"), "PocketPC");
  EXPECT_EQ(getResolution("Sony PSP", 2), "320x240");
  EXPECT_EQ(getResolution("Generic screen", 0), "512x384");
  EXPECT_EQ(getShortDevice("iRiver H340"), "H340");
  EXPECT_EQ(getShortDevice("High Definition TV"), "HDTV");
  EXPECT_EQ(getShortDevice("Archos Gmini400"), "Archos");
}

TEST(DeviceProfilesTest, ResolutionClassesChangeOnlyTheDevicesThatHaveThem) {
  struct Case {
    const char* device;
    const char* sizes[3];
  };
  // The columns are classes 0, 1 and 2. One class can leave the size as it is and the next change
  // it: the AV700 stays at 480x234 for class 1 and goes to 720x544 for class 2.
  const Case cases[] = {
      {"PDA", {"320x240", "320x240", "320x240"}},
      {"iRiver PMP100", {"320x240", "512x384", "640x480"}},
      {"Archos AV400/PMA400 series", {"320x240", "512x384", "720x544"}},
      {"Archos AV500/Gmini500 series", {"480x272", "480x272", "720x544"}},
      {"Archos AV700 series", {"480x234", "480x234", "720x544"}},
      {"Archos Gmini400", {"220x176", "512x384", "640x480"}},
      {"Archos JBMM10/20 series", {"352x288", "352x288", "352x288"}},
      {"High Definition TV", {"1080x720", "1080x720", "1080x720"}},
  };
  for (const auto& c : cases)
    for (int screen = 0; screen < 3; ++screen)
      EXPECT_EQ(getResolution(c.device, screen), c.sizes[screen]) << c.device << screen;
  EXPECT_EQ(getResolution("Archos 404 series", 7), "320x240");  // unknown class reads as 0
  EXPECT_EQ(getResolution("Archos 404 series", -1), "320x240");
}

// The traits in the table must say what the option derivation and the job
// settings decide from the name; a typo in either shows up here.
TEST(DeviceProfilesTest, TraitsAgreeWithTheRulesReadFromTheName) {
  for (const auto& p : allDeviceProfiles()) {
    const std::string_view n = p.name;
    // Fragments match anywhere in the name, so "AV400" covers both "Archos AV400 series" and
    // "Archos AV400/PMA400 series". A short name such as "PC" is compared whole, so it can't match
    // inside another name.
    const bool xvidByName = contains(n, "AV300") || contains(n, "AV400") || contains(n, "AV500") ||
                            contains(n, "AV700") || contains(n, "Archos 404") ||
                            contains(n, "Archos 504") || contains(n, "Archos 604") ||
                            contains(n, "Gmini") || contains(n, "Generic") || n == "PC" ||
                            n == "HomeCinema" || n == "High Definition TV";
    EXPECT_EQ(p.fourCC, xvidByName ? "XVID" : "DX50") << n;
    EXPECT_EQ(p.strict, contains(n, "AV300")) << n;
    bool timingByName = false;
    for (const char* part : {"Palm", "PocketPC", "PDA", "AV500", "AV700", "Archos 404",
                             "Archos 504", "Archos 604", "AV400", "Gmini", "Generic", "Smartphone"})
      timingByName = timingByName || contains(n, part);
    // This must come after the loop: "Archos 404 series" matches a fragment there and is cleared
    // here, while "Palm Tungsten" keeps the trait.
    if (contains(n, "Archos")) timingByName = false;  // Archos players lose them
    EXPECT_EQ(p.audioTiming, timingByName) << n;
    const bool divx4 = contains(n, "JBMM") || contains(n, "Gemsoc");
    EXPECT_EQ(p.encoder == VideoEncoder::Divx4, divx4) << n;
    EXPECT_EQ(p.container != ContainerStep::None, isArchosDevice(n)) << n;
    // The whole name is compared, so a profile that merely contains "AV300" must not have this
    // step.
    EXPECT_EQ(p.container == ContainerStep::WithoutPreload, n == "Archos AV100/AV300 series");
    EXPECT_EQ(p.macroblock, deviceMacroblock(n)) << n;
  }
  // Encoder and FourCC are separate traits: this name matches no XVID fragment above, so its
  // FourCC is DX50 although its encoder is Xvid.
  EXPECT_EQ(deviceProfile("iRiver H340").encoder, VideoEncoder::Xvid);
}

TEST(DeviceProfilesTest, ChooserOffersSeventeenDevices) {
  int offered = 0;
  // A profile that is not offered can still be looked up, so a stored name such as "Gemsoc Media
  // Jukebox" keeps its own settings.
  for (const auto& p : allDeviceProfiles()) offered += p.offered ? 1 : 0;
  EXPECT_EQ(offered, 17);
  EXPECT_FALSE(deviceProfile("Gemsoc Media Jukebox").offered);
  EXPECT_FALSE(deviceProfile("Archos AV100 series").offered);
}

TEST(DeviceProfilesTest, PicturesAndRollovers) {
  EXPECT_EQ(deviceProfile("PDA").picture, "PDA_normal.bmp");
  // The suffix goes before the extension, not at the end of the name.
  EXPECT_EQ(rolloverPicture("PDA_normal.bmp"), "PDA_normal_over.bmp");
  EXPECT_EQ(deviceProfile("Generic screen").picture, "Screen.bmp");
  EXPECT_EQ(deviceProfile("Gemsoc Media Jukebox").picture, "");
  EXPECT_EQ(rolloverPicture(""), "");
}

TEST(DeviceProfilesTest, DeviceClassesFollowTheShortName) {
  for (const char* d : {"PDA", "Smartphone", "VGA (e800)", "Palm Tungsten", "Tungsten T3"}) {
    EXPECT_TRUE(isPdaType(d)) << d;
    EXPECT_FALSE(isArchosType(d)) << d;
  }
  // The PMP100 belongs here though its name has no "Archos" in it; its size depends on the
  // resolution class as well.
  for (const char* d : {"Archos AV700 series", "iRiver PMP100", "Archos AV100 series"}) {
    EXPECT_TRUE(isArchosType(d)) << d;
    EXPECT_FALSE(isPdaType(d)) << d;
  }
  // These devices are in neither class, so a caller can't take one class as the opposite of the
  // other.
  for (const char* d : {"iRiver H340", "PC", "HomeCinema", "Gemsoc Media Jukebox"}) {
    EXPECT_FALSE(isPdaType(d)) << d;
    EXPECT_FALSE(isArchosType(d)) << d;
  }
}

TEST(DeviceProfilesTest, DeviceRulesOfTheMainWindow) {
  for (const char* d : {"Archos AV100/AV300 series", "Archos AV100 series", "Archos AV300 series",
                        "Archos AV400 series", "Archos AV400/PMA400 series", "iRiver H340"})
    EXPECT_TRUE(locksBFramesOff(d)) << d;
  EXPECT_FALSE(locksBFramesOff("Archos AV500/Gmini500 series"));
  EXPECT_FALSE(locksBFramesOff("PDA"));

  // For these PDA types a new choice keeps the current screen and orientation.
  for (const char* d : {"PDA", "VGA (e800)", "Smartphone", "Palm Tungsten"})
    EXPECT_FALSE(choiceResetsScreenAndOrientation(d)) << d;
  EXPECT_TRUE(choiceResetsScreenAndOrientation("PC"));
  EXPECT_TRUE(choiceResetsScreenAndOrientation("Archos 504 series"));

  EXPECT_TRUE(proposesSixteenMultiples("Archos AV100/AV300 series"));
  EXPECT_TRUE(proposesSixteenMultiples("Archos JBMM10/20 series"));
  EXPECT_FALSE(proposesSixteenMultiples("Archos AV400/PMA400 series"));
}

TEST(DeviceProfilesTest, PlayerLinksInEnglishAndFrench) {
  EXPECT_EQ(playerLinkText("PDA", false),
            "Download \"TCPMP\", the recommended player for your PDA");
  EXPECT_EQ(playerLinkText("PDA-VGA", false),
            "Download \"TCPMP\", the recommended player for your E800");
  // The literal is split because a hex escape takes in every hex digit that follows it: the c of
  // "chargez" would become part of \xA9. The bytes C3 A9 are an e with an acute accent in UTF-8.
  EXPECT_EQ(playerLinkText("Tungsten T3", true),
            "T\xC3\xA9l\xC3\xA9"
            "chargez \"TCPMP\", pour lire les DivX sur votre Palm");
  EXPECT_EQ(playerLinkText("Generic screen", false), "Make a donation");
  EXPECT_EQ(playerLinkText("HomeCinema", true), "Faire une donation");
  EXPECT_EQ(playerLinkText("Archos Gmini400", false), "Archos website");
  EXPECT_EQ(playerLinkText("Archos AV300 series", true),
            "Allez visiter ce forum pour les machines Archos");
  // This text is English even when French is asked for.
  EXPECT_EQ(playerLinkText("Gemsoc Media Jukebox", true), "Visit Gemsoc Website !");
  EXPECT_EQ(playerLinkText("iRiver H340", false), "Visit iRiver Website !");
  // Having no link is a result of its own, so callers must test for a value before they use the
  // text.
  EXPECT_EQ(playerLinkText("Archos AV100 series", false), std::nullopt);
}

TEST(DeviceProfilesTest, OrientationAndClassCycles) {
  EXPECT_EQ(nextOrientation("Normal"), "Droite");
  EXPECT_EQ(nextOrientation("Droite"), "Gauche");
  EXPECT_EQ(nextOrientation("Gauche"), "Normal");
  // An unknown orientation is treated as "Normal", so the next one is "Droite". Class 9 below
  // likewise counts as 0 and gives 1.
  EXPECT_EQ(nextOrientation("sideways"), "Droite");
  EXPECT_EQ(nextArchosScreen(0), 1);
  EXPECT_EQ(nextArchosScreen(1), 2);
  EXPECT_EQ(nextArchosScreen(2), 0);
  EXPECT_EQ(nextArchosScreen(9), 1);
}

TEST(DeviceProfilesTest, ResolutionClassLabelsNameTheDevice) {
  // Class 0 is captioned Medium and its hint names the device's own screen, while the hint for
  // class 1 speaks of the TV and the computer screen.
  const auto medium = resolutionClassLabels("iRiver PMP100", 0);
  EXPECT_EQ(medium.caption, "Maximum dimensions : Medium");
  EXPECT_EQ(medium.hint, "(for viewing movies on the iRiver screen)");
  const auto high = resolutionClassLabels("Archos 404 series", 1);
  EXPECT_EQ(high.caption, "Maximum dimensions : High");
  EXPECT_EQ(high.hint, "(for viewing movies on the TV or the computer screen)");
  EXPECT_EQ(resolutionClassLabels("Archos 404 series", 2).caption,
            "Maximum dimensions : Very high");
}

}  // namespace
}  // namespace velmora
