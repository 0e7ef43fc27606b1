/*
 * Drives the help window's model through its click handlers and checks what comes out: stored
 * settings, messages, opened addresses, desktop files and files in the working directory. The
 * fixture joins the real MainModel, InterfaceLanguage and ShellIntegration to fakes for the store,
 * dialogs, screenshots and desktop tools, so a click runs through the real classes and ends in
 * something a test can read. Interface texts and the data folder variable belong to the whole
 * process, so they are set before each fixture test and put back after it. The last test needs no
 * window and checks how stored link addresses replace the defaults.
 */
#include "dialogs/HelpModel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "app/EmbeddedFiles.h"
#include "app/InterfaceLanguage.h"
#include "core/HelpLinks.h"
#include "core/LangTexts.h"
#include "core/Version.h"
#include "platform/MemoryStore.h"
#include "tests/engine/FakeDesktopTools.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeMainModelHost.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

using test::fileExists;
using test::readFile;

class FakeHelpHost final : public HelpHost {
 public:
  void closeMainWindow() override { ++closes; }
  int closes = 0;
};

// Every screenshot is a small fake bitmap naming itself, except the preview
// window's, which cannot be taken.
class FakeScreenshots final : public ScreenshotProvider {
 public:
  // Starts and ends are counted apart, so a test can tell that a capture session was both opened
  // and closed, and how many times.
  void begin() override { ++begins; }
  std::optional<std::string> capture(const HelpScreenshot& shot) override {
    if (shot.name == "Form12.bmp") return std::nullopt;
    return "BM fake " + shot.name;
  }
  void end() override { ++ends; }
  int begins = 0;
  int ends = 0;
};

class HelpModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousDataHome_ = std::getenv("XDG_DATA_HOME");
    ::setenv("XDG_DATA_HOME", test::makeTempDir("data").c_str(), 1);
    // Language texts are shared by the whole process: without this reset, here and in TearDown, a
    // text set by one test would show up in the next.
    resetLangToEnglish();
    // The hook records the state at the moment of the message, which lets the uninstall test check
    // the order of steps and not just the end result.
    dialogs.onMessage = [this](const std::string&) { atMessage = uninstallState(); };
  }
  void TearDown() override {
    ::setenv("XDG_DATA_HOME", previousDataHome_.c_str(), 1);
    resetLangToEnglish();
  }

  // Names what is still installed, in a fixed order: all three give "menu settings launcher", the
  // launcher alone gives "launcher", and nothing left gives an empty string. With just the menu or
  // the settings left, the result ends in a space.
  std::string uninstallState() {
    return std::string(shell.contextMenu() ? "menu " : "") +
           (store.keyExists(kVelmoraKey) ? "settings " : "") +
           (fileExists(shell.desktopShortcutPath()) ? "launcher" : "");
  }

  // Builds the expected memo text from the embedded resource with its version mark filled in. A
  // resource that does not exist gives an empty text here, not a failure.
  std::string readme(const std::string& resource) {
    return replaceVersionMark(embeddedData(resource).value_or(""), versionNumber());
  }

  // The order of these members matters: they are constructed from top to bottom, and main,
  // language, shell and model are built from ones declared above them.
  MemoryStore store;
  test::FakeMainModelHost mainHost;
  test::FakeDialogs dialogs;
  std::string atMessage;  // what the uninstall had done when its message came
  MainModel main{store, mainHost, dialogs};
  FakeHelpHost host;
  test::FakeDesktopTools tools{test::makeTempDir("desktop")};
  ShellIntegration shell{{"/usr/bin/velmora", ""}, tools};
  FakeScreenshots screenshots;
  // The slash at the end is part of the value, since file names are joined straight onto it.
  std::string workDir = test::makeTempDir("work") + "/";
  InterfaceLanguage language{main, workDir};
  HelpModel model{main, language, host, dialogs, shell, screenshots, workDir};

 private:
  std::string previousDataHome_;
};

TEST_F(HelpModelTest, ShowingTheWindowShowsTheReadmeOfTheLanguage) {
  // Languages without a readme of their own, here de and test, get the English one, while the
  // combo box still shows the chosen code.
  const std::pair<const char*, const char*> cases[] = {
      {"fr", "readme_fr_txt"}, {"pt_br", "readme_pt_br_txt"}, {"it", "readme_it_txt"},
      {"en", "readme_en_txt"}, {"de", "readme_en_txt"},       {"test", "readme_en_txt"},
  };
  for (const auto& [langue, resource] : cases) {
    main.Langue = langue;
    model.FormShow();
    EXPECT_EQ(model.state().Memo1, readme(resource)) << langue;
    EXPECT_EQ(model.state().ComboBox1Text, langue);
  }
  // If both resources were missing or the same, the loop above would pass whichever language was
  // used.
  EXPECT_NE(readme("readme_fr_txt"), readme("readme_en_txt"));
}

TEST_F(HelpModelTest, ChangeLogComesFromTheWorkingDirectoryWithItsVersion) {
  std::string text = "Velmora ##VERSION##\n";
  for (int i = 2; i <= 12; ++i) text += "line " + std::to_string(i) + " ##VERSION##\n";
  test::writeFile(workDir + "Changelog.txt", text);
  model.LabelURL9Click();
  const std::string& memo = model.state().Memo1;
  // Searching backwards from position 0 can match at the very start and nowhere else, so this is a
  // test for a prefix.
  EXPECT_EQ(memo.rfind("Velmora " + versionNumber() + "\n", 0), 0u) << memo;
  EXPECT_NE(memo.find("line 11 " + versionNumber() + "\n"), std::string::npos);
  EXPECT_NE(memo.find("line 12 ##VERSION##\n"), std::string::npos);

  ::unlink((workDir + "Changelog.txt").c_str());
  // With the file gone, the same click falls back on the embedded change log.
  model.LabelURL9Click();
  EXPECT_EQ(model.state().Memo1, readme("changelog"));
}

TEST_F(HelpModelTest, LinksOpenTheirPagesInTheLanguage) {
  store.writeString(kVelmoraKey, "WebSite", "https://www.velmora.example/");
  store.writeString(kVelmoraKey, "AuthorMail", "me+velmora@velmora.example");
  // No donation address is stored in this test, so the built-in ones are expected for those rows.
  const LinkAddresses defaults;
  struct Case {
    const char* langue;
    void (HelpModel::*click)();
    std::string opened;
  };
  // The site's page gets a language parameter: FR for fr, BR for pt_br, and EN for ru. In the mail
  // link the plus sign of the address must be written as %2B, while the @ stays as it is.
  const Case cases[] = {
      {"fr", &HelpModel::LabelURL2Click, "https://www.velmora.example/langue.php?lang=FR"},
      {"pt_br", &HelpModel::LabelURL2Click, "https://www.velmora.example/langue.php?lang=BR"},
      {"ru", &HelpModel::LabelURL2Click, "https://www.velmora.example/langue.php?lang=EN"},
      {"en", &HelpModel::LabelURL1Click, "mailto:me%2Bvelmora@velmora.example"},
      {"fr", &HelpModel::LabelURL5Click, defaults.donationFr},
      {"it", &HelpModel::LabelURL5Click, defaults.donationEn},
  };
  for (const Case& c : cases) {
    // The fake dialogs keep adding to this list, so it is emptied to compare each row with its own
    // click alone.
    dialogs.addresses.clear();
    main.Langue = c.langue;
    (model.*c.click)();
    EXPECT_EQ(dialogs.addresses, std::vector<std::string>{c.opened}) << c.langue << " " << c.opened;
  }
}

TEST_F(HelpModelTest, DeviceLinkOpensThePageOfItsCaption) {
  store.writeString(kVelmoraKey, "ArchosForum", "https://forum.archos.example/");
  // The expected addresses are read from the same store as the model's, so the stored forum page
  // and the defaults of the others are both covered.
  const LinkAddresses a = readLinkAddresses(store);
  struct Case {
    const char* caption;
    const char* langue;
    std::vector<std::string> opened;
  };
  // The wording of the caption decides the page, in either language: two captions name Archos, but
  // one leads to the forum and the other to the site. The last caption has no page, so its click
  // must open nothing.
  const Case cases[] = {
      {"Download \"TCPMP\", the recommended player for your PDA", "en", {a.playerDownload}},
      {"Allez visiter ce forum pour les machines Archos", "fr", {a.archosForum}},
      {"Archos website", "en", {a.archosSite}},
      {"Visit Gemsoc Website !", "en", {a.gemsocSite}},
      {"Make a donation", "en", {a.donationEn}},
      {"Faire une donation", "fr", {a.donationFr}},
      {"Rendez-vous sur E800 Fan Club, le site", "fr", {a.e800FanSite}},
      {"Visit iRiver Website !", "en", {}},
  };
  for (const Case& c : cases) {
    dialogs.addresses.clear();
    main.edit().controls().playerLink = c.caption;
    main.Langue = c.langue;
    EXPECT_EQ(model.LabelURL4(), c.caption);
    model.LabelURL4Click();
    EXPECT_EQ(dialogs.addresses, c.opened) << c.caption;
  }
}

TEST_F(HelpModelTest, ChoosingALanguageAppliesItThenRetranslatesTheReadmeAndDeviceLink) {
  // The language is read from the working directory, so the embedded French file has to be there
  // before the choice is made.
  test::writeFile(workDir + "fr.ini", embeddedData("fr").value_or(""));
  main.edit().controls().playerLink = "Download \"TCPMP\", the recommended player for your PDA";
  int notified = 0;
  model.setListener([&notified] { ++notified; });
  model.ComboBox1Change("fr");
  EXPECT_EQ(main.Langue, "fr");
  EXPECT_EQ(store.readString(kVelmoraKey, "Locale"), "fr");
  // The literal is split because a hex escape takes in every hex digit after it: the c of
  // "chargez" straight after \xA9 would become part of the escape.
  EXPECT_EQ(main.controls().playerLink,
            "T\xC3\xA9l\xC3\xA9"
            "chargez \"TCPMP\", pour lire les DivX sur votre PDA");
  EXPECT_EQ(model.state().Memo1, readme("readme_fr_txt"));
  EXPECT_EQ(model.state().ComboBox1Text, "fr");
  // The graphics switch and the menu entries speak the new language.
  EXPECT_EQ(model.state().dxButton6Caption, Lang("GraphicsOff"));
  // Comparing with Lang alone would also pass if the text had stayed English, so the English
  // wording is ruled out as well. The same goes for the menu entry below.
  EXPECT_NE(model.state().dxButton6Caption, "Set graphics off");
  model.dxButton4Click();
  EXPECT_EQ(shell.contextMenu()->play, Lang("PlayWithVLMS"));
  EXPECT_NE(shell.contextMenu()->play, "Play with Velmora");
  EXPECT_GT(notified, 0);

  // German has no readme of its own, and its file is not in the working
  // directory here: the texts stay, the link and readme go back to English.
  model.ComboBox1Change("de");
  EXPECT_EQ(main.controls().playerLink, "Download \"TCPMP\", the recommended player for your PDA");
  EXPECT_EQ(model.state().Memo1, readme("readme_en_txt"));
  EXPECT_EQ(model.state().ComboBox1Items.size(), 18u);
}

TEST_F(HelpModelTest, GraphicsSwitchIsStoredAndOffersTheOtherState) {
  int mainChanges = 0;
  main.addListener([&mainChanges](unsigned) { ++mainChanges; });
  model.FormCreate();
  // The button names what a click will do, not the present state: while graphics are on it offers
  // to set them off.
  EXPECT_EQ(model.state().dxButton6Caption, "Set graphics off");
  model.dxButton6Click();
  EXPECT_FALSE(main.InterfaceGraphique);
  EXPECT_EQ(store.readInt(kVelmoraKey, "InterfaceGraphique"), 0);
  EXPECT_EQ(model.state().dxButton6Caption, "Set graphics on");
  EXPECT_EQ(model.state().dxButton6Hint, Lang("GraphicsOnHint"));
  // The switch reaches the main model's listeners as one notice per click.
  EXPECT_EQ(mainChanges, 1);
  model.dxButton6Click();
  EXPECT_TRUE(main.settingsStore().InterfaceGraphique());
  EXPECT_EQ(model.state().dxButton6Caption, "Set graphics off");
}

TEST_F(HelpModelTest, RightClickMenuIsNamedInTheLanguageAndConfirmed) {
  // One of the two entries gets a translation and the other keeps its English text, which shows
  // that each is looked up by its own name.
  setLang("EncodeWithVLMS", "Encoder avec Velmora");
  model.dxButton4Click();
  ASSERT_TRUE(shell.contextMenu().has_value());
  EXPECT_EQ(shell.contextMenu()->encode, "Encoder avec Velmora");
  EXPECT_EQ(shell.contextMenu()->play, "Play with Velmora");
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Operation successfully done !"});
  model.dxButton5Click();
  EXPECT_TRUE(fileExists(shell.desktopShortcutPath()));
  EXPECT_EQ(dialogs.messages.size(), 1u);  // the launcher comes without a message
}

TEST_F(HelpModelTest, UninstallRemovesWhatWasAddedKeepsTheAssociationAndCloses) {
  ASSERT_TRUE(shell.registerFileTypes().ok());
  ASSERT_TRUE(shell.addContextMenu({"Encode", "Play"}).ok());
  ASSERT_TRUE(shell.createDesktopShortcut().ok());
  // Writes the settings key, so that the uninstall has something to delete.
  main.SaveConfig();
  ASSERT_EQ(uninstallState(), "menu settings launcher");

  model.dxButton3Click();
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Operation successfully done !"});
  // The launcher is still there at this point and gone in the next check, so it is removed after
  // the message has been shown.
  EXPECT_EQ(atMessage, "launcher");  // menu and settings went before the message
  EXPECT_EQ(uninstallState(), "");
  EXPECT_EQ(host.closes, 1);
  // The file type association and the application entry have to outlive the uninstall, unlike the
  // menu, the settings and the launcher.
  EXPECT_TRUE(fileExists(ShellIntegration::mimePackagePath()));
  EXPECT_TRUE(fileExists(ShellIntegration::applicationEntryPath()));
  // The save made on closing must not bring back the settings key that the uninstall has just
  // deleted.
  main.saveConfigAtClose();
  EXPECT_FALSE(store.keyExists(kVelmoraKey));
}

TEST_F(HelpModelTest, DetailedHelpWritesScreenshotsAndThePageThenOpensIt) {
  model.dxButton15Click();
  EXPECT_EQ(screenshots.begins, 1);
  EXPECT_EQ(screenshots.ends, 1);
  EXPECT_EQ(readFile(workDir + "3_1.bmp"), "BM fake 3_1.bmp");
  EXPECT_EQ(readFile(workDir + "8_3.bmp"), "BM fake 8_3.bmp");
  // A picture that cannot be taken leaves no file behind, and it neither stops the page from being
  // written and opened nor raises a message.
  EXPECT_FALSE(fileExists(workDir + "Form12.bmp"));
  const std::string page = readFile(workDir + "Help.htm");
  // The three bytes before the tag are the UTF-8 byte order mark, by which a browser knows the
  // encoding of the page.
  EXPECT_EQ(page.rfind("\xEF\xBB\xBF<HTML><TITLE>Velmora help</TITLE>", 0), 0u);
  EXPECT_EQ(dialogs.addresses, std::vector<std::string>{workDir + "Help.htm"});
  EXPECT_TRUE(dialogs.messages.empty());

  // French reads VLM.txt from the working directory, in the French texts.
  test::writeFile(workDir + "VLM.txt", "<TITRE1>Fichier source</TITRE1>\n");
  main.Langue = "fr";
  setLang("Help_Sommaire", "Sommaire");
  model.LabelURL6Click();
  const std::string french = readFile(workDir + "Help.htm");
  EXPECT_NE(french.find("<H2>Sommaire</H2>"), std::string::npos);
  EXPECT_NE(french.find("<A href=Help.htm#1>1 - Fichier source</A>"), std::string::npos);
  // The source written above has a single chapter, so a link to a second one would mean that the
  // page was built from some other help text.
  EXPECT_EQ(french.find("<A href=Help.htm#2>"), std::string::npos);
}

TEST_F(HelpModelTest, HelpPageThatCannotBeWrittenIsReported) {
  // Shares everything with the fixture's model except the working directory, which does not exist,
  // so writing the page must fail. The user then gets one message naming the file, and no page is
  // opened.
  HelpModel nowhere{main, language, host, dialogs, shell, screenshots, "/nonexistent-velmora-dir/"};
  nowhere.dxButton15Click();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_NE(dialogs.messages[0].find("Help.htm"), std::string::npos) << dialogs.messages[0];
  EXPECT_TRUE(dialogs.addresses.empty());
}

TEST_F(HelpModelTest, AcknowledgementsOpenTheProjectPages) {
  const AcknowledgementsPanel panel = model.Panel1();
  ASSERT_EQ(panel.entries.size(), 7u);
  for (size_t i = 0; i < panel.entries.size(); ++i) {
    // The first five entries come with a picture and the last two without one.
    EXPECT_EQ(panel.entries[i].picture.empty(), i >= 5) << panel.entries[i].project;
    EXPECT_EQ(panel.entries[i].address.rfind("https://", 0), 0u);
  }
  model.Panel1Click(1);
  // The seven entries are counted from 0, so 7 is one past the last and must open nothing: the
  // single address below comes from the click on entry 1.
  model.Panel1Click(7);
  EXPECT_EQ(dialogs.addresses, std::vector<std::string>{"https://ffmpeg.org"});
  main.Langue = "fr";
  // Just the language code has changed and no language file was read, so the heading follows the
  // code and not the loaded texts.
  EXPECT_NE(model.Panel1().heading, panel.heading);
}

TEST(LinkAddressesTest, StoredAddressesReplaceDefaultsOnlyWhenFit) {
  MemoryStore store;
  const LinkAddresses defaults;
  // Each row stores one value and names the field it should reach. A web address needs http or
  // https in any case, something after the slashes and no space; a mail address needs a name
  // before the @ and may not begin with a dash. Any other value here leaves the default in place.
  const struct {
    const char* name;
    std::string LinkAddresses::*member;
    const char* value;
    bool taken;
  } cases[] = {
      {"WebSite", &LinkAddresses::site, "http://velmora.example/site", true},
      {"WebSite", &LinkAddresses::site, "HTTPS://VELMORA.EXAMPLE", true},
      {"WebSite", &LinkAddresses::site, "file:///etc/passwd", false},
      {"WebSite", &LinkAddresses::site, "--help", false},
      {"WebSite", &LinkAddresses::site, "https://", false},
      {"WebSite", &LinkAddresses::site, "https://a.example/with space", false},
      {"AuthorMail", &LinkAddresses::authorMail, "someone@velmora.example", true},
      {"AuthorMail", &LinkAddresses::authorMail, "not an address", false},
      {"AuthorMail", &LinkAddresses::authorMail, "-x@velmora.example", false},
      {"AuthorMail", &LinkAddresses::authorMail, "@velmora.example", false},
      {"DonationPageFr", &LinkAddresses::donationFr, "https://dons.example", true},
      {"ArchosSite", &LinkAddresses::archosSite, "javascript:alert(1)", false},
      {"E800FanSite", &LinkAddresses::e800FanSite, "https://e800.example/club", true},
  };
  for (const auto& c : cases) {
    // Clearing the key leaves this row's value as the one stored address, so no earlier row can
    // affect the result.
    store.deleteKey(kVelmoraKey);
    store.writeString(kVelmoraKey, c.name, c.value);
    const LinkAddresses read = readLinkAddresses(store);
    EXPECT_EQ(read.*c.member, c.taken ? std::string(c.value) : defaults.*c.member)
        << c.name << " " << c.value;
  }
  // The defaults reach nobody.
  for (const std::string& page :
       {defaults.site, defaults.donationEn, defaults.donationFr, defaults.playerDownload,
        defaults.archosForum, defaults.gemsocSite, defaults.archosSite, defaults.e800FanSite})
    EXPECT_NE(page.find(".example"), std::string::npos) << page;
  // Both .example and .invalid are reserved top-level domains, so nobody can register a host under
  // them.
  EXPECT_NE(defaults.authorMail.find(".invalid"), std::string::npos);
}

}  // namespace
}  // namespace velmora
