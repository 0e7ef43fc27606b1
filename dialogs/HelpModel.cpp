/*
 * Turns the help window's clicks into text in its state, addresses handed to Dialogs, or calls on
 * the shell, the settings store and the host. Handlers that alter the state finish with changed(),
 * directly or through showText(), so the listener finds the new state complete. Language and
 * graphics settings are read from the main model when needed; the captions built from them are
 * kept here, so they have to be rebuilt after either setting changes.
 */
#include "dialogs/HelpModel.h"

#include "app/EmbeddedFiles.h"
#include "app/LinkAddresses.h"
#include "core/HelpLinks.h"
#include "core/LangTexts.h"
#include "core/LanguageChoice.h"
#include "core/Version.h"
#include "dialogs/HelpPageWriter.h"
#include "dialogs/MailLink.h"
#include "platform/TextFile.h"

namespace velmora {
namespace {

// The file on disk wins over the embedded copy; when neither can be had the result is empty text,
// not an error.
std::string fileOrEmbedded(const std::string& path, const std::string& resource) {
  if (auto text = readTextFile(path)) return *text;
  return embeddedData(resource).value_or("");
}

// Lets a caller append a path that begins with "/" without doubling the slash: "site//" becomes
// "site". The empty() test has to come first, since back() on an empty string is undefined.
std::string withoutFinalSlashes(std::string address) {
  while (!address.empty() && address.back() == '/') address.pop_back();
  return address;
}

}  // namespace

HelpModel::HelpModel(MainModel& main, InterfaceLanguage& language, HelpHost& host, Dialogs& dialogs,
                     ShellIntegration& shell, ScreenshotProvider& screenshots, std::string workDir)
    : main_(main),
      language_(language),
      host_(host),
      dialogs_(dialogs),
      shell_(shell),
      screenshots_(screenshots),
      workDir_(std::move(workDir)) {
  state_.ComboBox1Items.assign(kLanguageCodes.begin(), kLanguageCodes.end());
  state_.ComboBox1Text = main_.Langue;
  // No changed() follows, because a listener can be set only once the model exists.
  setGraphicsButton();
}

const std::string& HelpModel::LabelURL4() const { return main_.controls().playerLink; }

AcknowledgementsPanel HelpModel::Panel1() const { return acknowledgements(main_.Langue); }

void HelpModel::changed() {
  if (listener_) listener_();
}

void HelpModel::setGraphicsButton() {
  const bool on = main_.InterfaceGraphique;
  state_.dxButton6Caption = Lang(on ? "GraphicsOff" : "GraphicsOn");
  state_.dxButton6Hint = Lang(on ? "GraphicsOffHint" : "GraphicsOnHint");
}

void HelpModel::showText(std::string text) {
  state_.Memo1 = replaceVersionMark(text, versionNumber());
  changed();
}

// ---- Window events ----------------------------------------------------------

void HelpModel::FormCreate() {
  setGraphicsButton();
  changed();
}

void HelpModel::FormShow() {
  state_.ComboBox1Text = main_.Langue;
  setGraphicsButton();
  // Comes last because it ends in changed(), which announces the two updates above as well.
  LabelURL3Click();
}

void HelpModel::FormClose() { main_.MAJBar(); }

// ---- Links ------------------------------------------------------------------

void HelpModel::LabelURL3Click() {
  showText(embeddedData(readmeResource(main_.Langue)).value_or(""));
}

void HelpModel::LabelURL9Click() {
  showText(fileOrEmbedded(workDir_ + "Changelog.txt", "changelog"));
}

void HelpModel::LabelURL2Click() {
  const LinkAddresses links = main_.settingsStore().linkAddresses();
  dialogs_.openUrl(withoutFinalSlashes(links.site) +
                   "/langue.php?lang=" + siteLanguageCode(main_.Langue));
}

void HelpModel::LabelURL1Click() {
  // Without "@" in the kept set, the address's own "@" would be encoded as "%40".
  dialogs_.openUrl("mailto:" +
                   percentEncode(main_.settingsStore().linkAddresses().authorMail, "@"));
}

void HelpModel::LabelURL5Click() {
  dialogs_.openUrl(main_.settingsStore().linkAddresses().donationPage(main_.french()));
}

void HelpModel::LabelURL4Click() {
  const LinkAddresses links = main_.settingsStore().linkAddresses();
  // The target is derived from the caption's text, not from a stored identifier, so the caption
  // must stay one that deviceLinkTarget() recognises, also after ComboBox1Change() has
  // retranslated it.
  switch (deviceLinkTarget(LabelURL4())) {
    case DeviceLinkTarget::E800FanSite:
      return dialogs_.openUrl(links.e800FanSite);
    case DeviceLinkTarget::PlayerDownload:
      return dialogs_.openUrl(links.playerDownload);
    case DeviceLinkTarget::ArchosForum:
      return dialogs_.openUrl(links.archosForum);
    case DeviceLinkTarget::GemsocSite:
      return dialogs_.openUrl(links.gemsocSite);
    case DeviceLinkTarget::ArchosSite:
      return dialogs_.openUrl(links.archosSite);
    case DeviceLinkTarget::DonationPage:
      return dialogs_.openUrl(links.donationPage(main_.french()));
    case DeviceLinkTarget::None:
      return;
  }
}

void HelpModel::Panel1Click(size_t entry) {
  // Builds the panel again for the current language and checks the index against it: with 5
  // entries, 0 to 4 open a page and 5 does nothing.
  const AcknowledgementsPanel panel = Panel1();
  if (entry < panel.entries.size()) dialogs_.openUrl(panel.entries[entry].address);
}

// ---- Commands ---------------------------------------------------------------

void HelpModel::dxButton15Click() {
  HelpPageRequest request;
  request.workDir = workDir_;
  request.french = main_.french();
  request.texts = {Lang("Help_title"), Lang("Help_Sommaire"), Lang("Help_retoursommaire"),
                   Lang("Help_astuce"), Lang("Help_attention")};
  const Result<std::string> page = writeHelpPage(request, screenshots_);
  if (!page) return dialogs_.showMessage(page.error());
  dialogs_.openUrl(*page);
}

void HelpModel::dxButton4Click() {
  (void)shell_.addContextMenu({Lang("EncodeWithVLMS"), Lang("PlayWithVLMS")});
  dialogs_.showMessage(Lang("OperationDoneSuccessfully"));
}

void HelpModel::dxButton5Click() { (void)shell_.createDesktopShortcut(); }

void HelpModel::dxButton3Click() {
  SettingsStore& settings = main_.settingsStore();
  (void)shell_.removeContextMenu();
  settings.uninstall();
  dialogs_.showMessage(Lang("OperationDoneSuccessfully"));
  shell_.removeDesktopShortcut();
  // Has to stay last: it starts the close sequence that ends the application, so the message and
  // the launcher's removal come before it.
  host_.closeMainWindow();
}

void HelpModel::dxButton6Click() {
  {
    // The inner block ends the edit before changed() runs. If graphics were on, the flag becomes
    // false, false is stored, and the button then offers GraphicsOn.
    MainModel::Edit edit = main_.edit(kControlsChanged);
    main_.InterfaceGraphique = !main_.InterfaceGraphique;
    main_.settingsStore().setInterfaceGraphique(main_.InterfaceGraphique);
    setGraphicsButton();
  }
  changed();
}

void HelpModel::ComboBox1Change(const std::string& code) {
  // The switch goes first because the button's texts and the readme below are looked up in the
  // language then in force.
  language_.ComboBox1Change(code);
  state_.ComboBox1Text = code;
  setGraphicsButton();
  main_.edit().controls().playerLink = retranslateDeviceLink(main_.controls().playerLink, code);
  // Replaces a change log on display too, and its changed() announces the language, button and
  // device link updates together.
  LabelURL3Click();
}

}  // namespace velmora
