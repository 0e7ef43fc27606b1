/*
 * Holds the string rules behind the help window. Resource names and site codes are picked by exact
 * comparison with the language code, and the device link is handled through its caption alone:
 * retranslateDeviceLink rewrites the caption and deviceLinkTarget reads it, so a change of wording
 * in the one has to keep the words the other searches for.
 */
#include "core/HelpLinks.h"

#include "core/Text.h"

namespace velmora {
namespace {

// The literal is split because a hex escape takes in every hex digit after it, so the "c" would
// otherwise join the escape before it.
constexpr std::string_view kDownloadFr =
    "T\xC3\xA9l\xC3\xA9"
    "chargez";
constexpr std::string_view kPlayerPhraseEn = ", the recommended player for your ";
constexpr std::string_view kPlayerPhraseFr = ", pour lire les DivX sur votre ";
constexpr std::string_view kVersionMark = "##VERSION##";
constexpr int kVersionLines = 11;

}  // namespace

std::string readmeResource(std::string_view langue) {
  if (langue == "fr" || langue == "pt_br" || langue == "it")
    return "readme_" + std::string(langue) + "_txt";
  return "readme_en_txt";
}

std::string replaceVersionMark(std::string_view text, std::string_view version) {
  size_t end = 0;
  // Each turn moves end past one line break. A text with fewer lines stops at its size, and then
  // all of it is searched.
  for (int line = 0; line < kVersionLines && end < text.size(); ++line) {
    const size_t next = text.find('\n', end);
    end = next == std::string_view::npos ? text.size() : next + 1;
  }
  return replaceAll(text.substr(0, end), kVersionMark, version) + std::string(text.substr(end));
}

std::string siteLanguageCode(std::string_view langue) {
  if (langue == "fr") return "FR";
  if (langue == "pt_br") return "BR";
  if (langue == "it") return "IT";
  return "EN";
}

DeviceLinkTarget deviceLinkTarget(std::string_view caption) {
  auto holds = [caption](std::string_view part) {
    return caption.find(part) != std::string_view::npos;
  };
  if (holds(kE800FanSiteName)) return DeviceLinkTarget::E800FanSite;
  if (holds("TCPMP")) return DeviceLinkTarget::PlayerDownload;
  if (holds("forum")) return DeviceLinkTarget::ArchosForum;
  if (holds("Gemsoc")) return DeviceLinkTarget::GemsocSite;
  if (caption == "Archos website") return DeviceLinkTarget::ArchosSite;
  if (holds("donation")) return DeviceLinkTarget::DonationPage;
  return DeviceLinkTarget::None;
}

std::string retranslateDeviceLink(std::string_view caption, std::string_view langue) {
  // Going back to English first lets the same rules handle a caption in either language.
  std::string text = replaceAllIgnoreCase(caption, kDownloadFr, "Download");
  text = replaceAllIgnoreCase(text, kPlayerPhraseFr, kPlayerPhraseEn);
  if (langue != "fr") return text;
  text = replaceAllIgnoreCase(text, "Download", kDownloadFr);
  text = replaceAllIgnoreCase(text, kPlayerPhraseEn, kPlayerPhraseFr);
  // Has to equal what the two replacements above make of the E800 caption, letter case aside, or
  // the invitation does not appear.
  const std::string e800 =
      std::string(kDownloadFr) + " \"TCPMP\"" + std::string(kPlayerPhraseFr) + "E800";
  return replaceAllIgnoreCase(text, e800,
                              "Rendez-vous sur " + std::string(kE800FanSiteName) +
                                  ", le site des passionn\xC3\xA9s du Toshiba E800");
}

}  // namespace velmora
