/*
 * Starts from the built-in addresses and lets a stored setting replace its own member only when it
 * passes the check given to override, either for a web page or for a mail address.
 */
#include "app/LinkAddresses.h"

#include <utility>

#include "core/Text.h"

namespace velmora {
namespace {

// The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would otherwise be
// negative and count as control characters.
bool hasNoBlankOrControl(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;
  return true;
}

bool isWebPage(const std::string& text) {
  const std::string lower = toLowerAscii(text);
  const bool scheme = startsWith(lower, "https://") || startsWith(lower, "http://");
  return scheme && lower.size() > lower.find("//") + 2 && hasNoBlankOrControl(text);
}

bool isMailAddress(const std::string& text) {
  const size_t at = text.find('@');
  return at != std::string::npos && at > 0 && at + 1 < text.size() && text[0] != '-' &&
         hasNoBlankOrControl(text);
}

void override(KeyValueStore& store, const char* name, std::string& value,
              bool (*fit)(const std::string&)) {
  if (auto stored = store.readString(kVelmoraKey, name); stored && fit(*stored))
    value = std::move(*stored);
}

}  // namespace

LinkAddresses readLinkAddresses(KeyValueStore& store) {
  LinkAddresses a;
  override(store, "WebSite", a.site, isWebPage);
  override(store, "AuthorMail", a.authorMail, isMailAddress);
  override(store, "DonationPage", a.donationEn, isWebPage);
  override(store, "DonationPageFr", a.donationFr, isWebPage);
  override(store, "PlayerDownloadPage", a.playerDownload, isWebPage);
  override(store, "ArchosForum", a.archosForum, isWebPage);
  override(store, "GemsocSite", a.gemsocSite, isWebPage);
  override(store, "ArchosSite", a.archosSite, isWebPage);
  override(store, "E800FanSite", a.e800FanSite, isWebPage);
  return a;
}

}  // namespace velmora
