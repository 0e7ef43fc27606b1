#pragma once

// The rules of the help window's texts and links that hold no state: which
// readme a language reads, the version mark of the readme and change log,
// the language code of the product site, and the device link (its caption
// is set by the device profile; a click opens the page its caption names).

#include <string>
#include <string_view>

namespace velmora {

// The embedded readme of interface language `langue`: French, Brazilian
// Portuguese and Italian have their own, every other language reads English.
std::string readmeResource(std::string_view langue);

// Replaces every "##VERSION##" of the first 11 lines of `text` by `version`;
// later lines keep theirs.
std::string replaceVersionMark(std::string_view text, std::string_view version);

// The value of the product site's `lang` query key: FR, EN, BR or IT; EN for
// any language without a page of its own.
std::string siteLanguageCode(std::string_view langue);

// The E800 fan site, named in the French device link of the VGA (e800).
inline constexpr std::string_view kE800FanSiteName = "E800 Fan Club";

enum class DeviceLinkTarget {
  None,            // e.g. "Visit iRiver Website !": the caption opens nothing
  E800FanSite,     // the caption names the E800 fan site
  PlayerDownload,  // holds "TCPMP": the recommended player's download page
  ArchosForum,     // holds "forum"
  GemsocSite,      // holds "Gemsoc"
  ArchosSite,      // exactly "Archos website"
  DonationPage,    // holds "donation": the donation page of the language
};

// The page a click on the device link opens, tested in the order above
// (letter case significant).
DeviceLinkTarget deviceLinkTarget(std::string_view caption);

// The device link after the interface language became `langue`: back to
// English first ("Téléchargez" and the French player phrase, any letter
// case), then to French when `langue` is fr, where the E800 caption becomes
// an invitation to the E800 fan site.
std::string retranslateDeviceLink(std::string_view caption, std::string_view langue);

}  // namespace velmora
