#pragma once

// The web pages and the mail address the windows open. Each is a setting: a
// string value of the settings key (the name after each member) replaces the
// default, so a release or a user points them at the real pages. The
// defaults are reserved names (.example, .invalid) that reach nobody, so an
// unconfigured build never sends anyone to a stranger's site.

#include <string>

#include "platform/KeyValueStore.h"

namespace velmora {

struct LinkAddresses {
  std::string site = "https://velmora.example";                   // WebSite
  std::string authorMail = "author@velmora.invalid";              // AuthorMail
  std::string donationEn = "https://velmora.example/donate";      // DonationPage
  std::string donationFr = "https://velmora.example/fr/don";      // DonationPageFr
  std::string playerDownload = "https://tcpmp.example/download";  // PlayerDownloadPage
  std::string archosForum = "https://archos-forum.example";       // ArchosForum
  std::string gemsocSite = "https://gemsoc.example";              // GemsocSite
  std::string archosSite = "https://archos.example";              // ArchosSite
  std::string e800FanSite = "https://e800-fans.example";          // E800FanSite

  // The donation page of the interface language: French for fr, else English.
  const std::string& donationPage(bool french) const { return french ? donationFr : donationEn; }
};

// The addresses with every stored value that is fit for its use: a web page
// must be an http or https address (anything else, a "file:" address or a
// word starting with "-", would make the desktop's opener do something else
// than show a page), a mail address one word holding "@". Unfit or missing
// values keep their default.
LinkAddresses readLinkAddresses(KeyValueStore& store);

}  // namespace velmora
