/*
 * Checks how the help screen picks its documents and links from a language code or a button
 * caption. One group maps codes to a readme resource and a site code, and another fills the
 * version mark into readme text. The device link is covered in two steps: its caption decides the
 * page it opens, and a language switch rewrites that caption. Both steps work on the visible text,
 * so a rewritten caption must still lead to a page.
 */
#include "core/HelpLinks.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(HelpLinksTest, ReadmeAndSiteFollowTheLanguage) {
  struct Case {
    const char* langue;
    const char* readme;
    const char* site;
  };
  // The last four rows fall back to English. "pt" is among them, since the Portuguese texts belong
  // to "pt_br" alone, and so is the empty code.
  const Case cases[] = {
      {"fr", "readme_fr_txt", "FR"},   {"pt_br", "readme_pt_br_txt", "BR"},
      {"it", "readme_it_txt", "IT"},   {"en", "readme_en_txt", "EN"},
      {"de", "readme_en_txt", "EN"},   {"pt", "readme_en_txt", "EN"},
      {"test", "readme_en_txt", "EN"}, {"", "readme_en_txt", "EN"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readmeResource(c.langue), c.readme) << c.langue;
    EXPECT_EQ(siteLanguageCode(c.langue), c.site) << c.langue;
  }
}

TEST(HelpLinksTest, VersionMarkIsReplacedInTheFirstElevenLinesOnly) {
  std::string text;
  for (int i = 1; i <= 12; ++i) text += "line " + std::to_string(i) + " ##VERSION##\n";
  const std::string out = replaceVersionMark(text, "0.1.0");
  EXPECT_NE(out.find("line 1 0.1.0\n"), std::string::npos);
  EXPECT_NE(out.find("line 11 0.1.0\n"), std::string::npos);
  EXPECT_NE(out.find("line 12 ##VERSION##\n"), std::string::npos);
  // The limit counts lines, not marks: two marks on one line are both replaced.
  EXPECT_EQ(replaceVersionMark("v##VERSION## ##VERSION##", "2"), "v2 2");
  EXPECT_EQ(replaceVersionMark("", "2"), "");
}

TEST(HelpLinksTest, DeviceLinkOpensThePageItsCaptionNames) {
  struct Case {
    std::string caption;
    DeviceLinkTarget target;
  };
  // Near misses matter here: "Archos website" opens the site, but the same text with " !" opens
  // nothing, and lower-case "tcpmp" does not match either.
  const Case cases[] = {
      {"Rendez-vous sur E800 Fan Club, le site", DeviceLinkTarget::E800FanSite},
      {"Download \"TCPMP\", the recommended player for your PDA", DeviceLinkTarget::PlayerDownload},
      {"Allez visiter ce forum pour les machines Archos", DeviceLinkTarget::ArchosForum},
      {"Visit Gemsoc Website !", DeviceLinkTarget::GemsocSite},
      {"Archos website", DeviceLinkTarget::ArchosSite},
      {"Archos website !", DeviceLinkTarget::None},
      {"Make a donation", DeviceLinkTarget::DonationPage},
      {"Faire une donation", DeviceLinkTarget::DonationPage},
      {"Visit iRiver Website !", DeviceLinkTarget::None},
      {"tcpmp", DeviceLinkTarget::None},
      {"", DeviceLinkTarget::None},
  };
  for (const Case& c : cases) EXPECT_EQ(deviceLinkTarget(c.caption), c.target) << c.caption;
}

TEST(HelpLinksTest, DeviceLinkFollowsALanguageSwitch) {
  const std::string pdaEn = "Download \"TCPMP\", the recommended player for your PDA";
  // The literal is split before "chargez" because a hex escape takes in every hex digit that
  // follows, and the "c" would become part of \xA9.
  const std::string pdaFr =
      "T\xC3\xA9l\xC3\xA9"
      "chargez \"TCPMP\", pour lire les DivX sur votre PDA";
  const std::string e800Fr =
      "T\xC3\xA9l\xC3\xA9"
      "chargez \"TCPMP\", pour lire les DivX sur votre E800";
  struct Case {
    std::string caption;
    const char* langue;
    std::string expected;
  };
  // Upper-case English still matches, and "de" gets the English text. The two E800 captions become
  // the fan club invitation in French, while English keeps the download text.
  const Case cases[] = {
      {pdaEn, "fr", pdaFr},
      {pdaFr, "en", pdaEn},
      {pdaFr, "de", pdaEn},
      {"DOWNLOAD \"TCPMP\", THE RECOMMENDED PLAYER FOR YOUR PDA", "fr", pdaFr},
      {"Download \"TCPMP\", the recommended player for your E800", "en",
       "Download \"TCPMP\", the recommended player for your E800"},
      {"Download \"TCPMP\", the recommended player for your E800", "fr",
       "Rendez-vous sur E800 Fan Club, le site des passionn\xC3\xA9s du Toshiba E800"},
      {e800Fr, "fr",
       "Rendez-vous sur E800 Fan Club, le site des passionn\xC3\xA9s du Toshiba E800"},
      // Captions without these phrases stay as the device profile set them.
      {"Allez visiter ce forum pour les machines Archos", "en",
       "Allez visiter ce forum pour les machines Archos"},
      {"Visit iRiver Website !", "fr", "Visit iRiver Website !"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(retranslateDeviceLink(c.caption, c.langue), c.expected)
        << c.caption << " " << c.langue;
  // The French E800 invitation still opens the fan site.
  EXPECT_EQ(deviceLinkTarget(retranslateDeviceLink(e800Fr, "fr")), DeviceLinkTarget::E800FanSite);
}

}  // namespace
}  // namespace velmora
