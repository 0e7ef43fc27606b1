/*
 * Checks how a chosen language reaches the windows, the shared messages, the main model and the
 * store. ComboBox1Change takes a language code, reads the file of that name from the working
 * directory and applies its texts; applyAtStart picks the code from the store or the environment
 * first. The fixture writes three small files in different code pages before any choice is made,
 * so the expected UTF-8 texts also prove the conversion. The messages behind Lang are shared by
 * the whole process and are reset around each test.
 */
#include "app/InterfaceLanguage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/LangTexts.h"
#include "platform/MemoryStore.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeMainModelHost.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

// Small language files in their code pages.
constexpr const char* kEnglish =
    "[Form1]\r\n"
    "      Label28.Caption=Orientation :\r\n"
    "      dxButton1.Caption=Encode now\r\n"
    "      dxCheckbox1.Caption=Use 2-pass encoding\r\n"
    "      dxCheckbox3.Caption=No audio\r\n"
    "      Lang_DeviceType=Select your target device :\r\n"
    "      Lang_VideoSize=Output dimensions\r\n"
    "      Lang_ExistingFile=The output file already exists.'#13'It will be overwritten...\r\n"
    "[Form7]\r\n"
    "      Label4.Caption=Duration :\r\n";
// In this code page \xE9 is é, which has to arrive as UTF-8. Letters such as the c and e after it
// are written as escapes too, since they are hex digits and would be swallowed by the one before.
// Label28 and dxCheckbox3 have no entry here, so the tests can see what fills the gap.
constexpr const char* kFrench =  // windows-1252
    "[Form1]\r\n"
    "      Nickname=Jean\r\n"
    "      dxButton1.Caption=Encoder maintenant\r\n"
    "      dxButton21.Hint=Ouvrir des sous-titres\r\n"
    "      dxCheckbox1.Caption=Encodage en 2 passes\r\n"
    "      Lang_DeviceType=Choisissez votre appareil :\r\n"
    "      Lang_VideoSize=Dimensions de sortie\r\n"
    "      Lang_Finalsize=Taille finale\r\n"
    "      Lang_BarVideo=Vid\xE9o :\r\n"
    "      Lang_Kbps=kb/s\r\n"
    "      Lang_MaximumResolution=R\xE9solution maximale\r\n"
    "      Lang_ExistingFile=Le fichier existe d\xE9j\xE0.'#13'Il sera \xE9\x63ras\xE9...\r\n"
    "[Form7]\r\n"
    "      Label4.Caption=Dur\xE9\x65 :\r\n";
constexpr const char* kRussian =  // windows-1251: "Кодировать"
    "[Form1]\r\n      dxButton1.Caption=\xCA\xEE\xE4\xE8\xF0\xEE\xE2\xE0\xF2\xFC\r\n";

class InterfaceLanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetLangToEnglish();
    test::writeFile(dir + "en.ini", kEnglish);
    test::writeFile(dir + "fr.ini", kFrench);
    test::writeFile(dir + "ru.ini", kRussian);
    language.addListener([this] { ++notices; });
  }
  void TearDown() override { resetLangToEnglish(); }

  // The marker tells a control that has no caption at all from one whose caption is empty.
  std::string mainCaption(const char* control) {
    return language.window(LanguageWindow::Form1).control(control).caption.value_or("<unset>");
  }

  // File names are joined straight onto this, hence the slash. It is declared first because
  // language is built from it.
  std::string dir = test::makeTempDir("work") + "/";
  MemoryStore store;
  test::FakeMainModelHost host;
  test::FakeDialogs dialogs;
  MainModel model{store, host, dialogs};
  InterfaceLanguage language{model, dir};
  int notices = 0;
};

TEST_F(InterfaceLanguageTest, ApplyingSetsTheWindowsTheMessagesAndTheMainModel) {
  model.edit().settings().Vidsize = 60000;  // a one-minute source: the size estimate shows
  int modelNotices = 0;
  model.addListener([&modelNotices](unsigned) { ++modelNotices; });
  language.ComboBox1Change("fr");

  EXPECT_EQ(mainCaption("dxButton1"), "Encoder maintenant");
  // The file writes its line break as '#13' between quotes, which becomes a single carriage
  // return.
  EXPECT_EQ(Lang("Lang_ExistingFile"), "Le fichier existe déjà.\rIl sera écrasé...");
  const MainWindowControls& c = model.controls();
  EXPECT_EQ(c.Caption, "Velmora (0.3.92) - translated by Jean");
  EXPECT_EQ(c.dxCheckbox1.caption, "Encodage en 2 passes");
  EXPECT_EQ(c.dxCheckbox3.caption, "No audio");  // missing: its default
  EXPECT_EQ(c.Label28.text, "Orientation : ");
  EXPECT_EQ(c.dxButton21.hint, "Ouvrir des sous-titres");
  EXPECT_EQ(c.Label27.text, "Choisissez votre appareil : " + model.Device());
  EXPECT_TRUE(c.Label15.text.starts_with("Résolution maximale : ")) << c.Label15.text;
  EXPECT_EQ(c.Label7.text, "Dimensions de sortie : 320x240");
  EXPECT_EQ(c.Label14.text, "Durée : 00:00:00");
  EXPECT_TRUE(c.Label8.text.starts_with(">Taille finale : ")) << c.Label8.text;
  EXPECT_TRUE(c.Label8.text.ends_with("Mo")) << c.Label8.text;
  EXPECT_EQ(c.StatusBar1[0].text, "Vidéo : ");
  EXPECT_EQ(c.Label33.text, "kb/s");
  EXPECT_TRUE(c.Label4.hint.ends_with(" kb/s")) << c.Label4.hint;
  // However many texts change, each listener is told once per choice.
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(modelNotices, 1);
}

TEST_F(InterfaceLanguageTest, AMissingFileKeepsEveryText) {
  language.ComboBox1Change("fr");
  model.edit().controls().Label14.text = "Durée : 01:02:03";
  // There is no de.ini: the code still becomes the current language and the listeners are told,
  // but the French texts stay.
  language.ComboBox1Change("de");

  EXPECT_EQ(model.Langue, "de");
  EXPECT_EQ(mainCaption("dxButton1"), "Encoder maintenant");
  EXPECT_EQ(model.controls().dxCheckbox1.caption, "Encodage en 2 passes");
  EXPECT_EQ(Lang("Lang_DeviceType"), "Choisissez votre appareil :");
  EXPECT_EQ(model.controls().Label14.text, "Durée : 01:02:03");
  EXPECT_EQ(notices, 2);

  // At start, without any file, the windows keep their own texts.
  InterfaceLanguage fresh{model, test::makeTempDir("empty") + "/"};
  fresh.Apply_Language("en");
  EXPECT_TRUE(fresh.texts().windows.empty());
}

TEST_F(InterfaceLanguageTest, ASwitchBlanksWhatTheNewFileLacks) {
  language.ComboBox1Change("en");
  EXPECT_EQ(mainCaption("dxButton1"), "Encode now");
  language.ComboBox1Change("ru");

  EXPECT_EQ(mainCaption("dxButton1"), "Кодировать");
  // The Russian file has a single entry, so these lines show how gaps are filled, which depends on
  // the text: some go blank, others return to a built-in English default.
  EXPECT_EQ(model.controls().dxCheckbox1.caption, "");
  EXPECT_EQ(model.controls().dxCheckbox3.caption, "No audio");
  EXPECT_EQ(Lang("Lang_ExistingFile"), "");
  EXPECT_EQ(Lang("Lang_DeviceType"), "Select Your Target Device Below : ");
  EXPECT_EQ(Lang("Lang_MediumResolution"), "Medium");
  // Without a Nickname entry the title carries the version but no translator.
  EXPECT_EQ(model.controls().Caption, "Velmora (0.3.92)");
}

TEST_F(InterfaceLanguageTest, TheChoiceIsStoredWithItsSubtitleCodePage) {
  // No file exists for cz and ko, so the code page follows from the language code alone.
  const std::pair<const char*, const char*> cases[] = {
      {"ru", "cp1251"}, {"en", "latin1"}, {"cz", "cp1250"}, {"ko", "cp949"}, {"fr", "latin1"}};
  for (const auto& [code, encoding] : cases) {
    language.ComboBox1Change(code);
    EXPECT_EQ(model.Langue, code);
    EXPECT_EQ(store.readString(kVelmoraKey, "Locale"), code);
    EXPECT_EQ(model.encoding, encoding) << code;
  }
}

TEST_F(InterfaceLanguageTest, TestIsACopyOfEnglishMadeAfterTheFirstChoice) {
  language.ComboBox1Change("fr");
  language.ComboBox1Change("test");
  // The copy comes after applying: the first choice changes nothing.
  EXPECT_EQ(mainCaption("dxButton1"), "Encoder maintenant");
  // The new file is the English one byte for byte, still in its own code page.
  EXPECT_EQ(test::readFile(dir + "test.ini"), kEnglish);

  // The user edits the copy; the next choice of `test` shows it and keeps it.
  test::writeFile(dir + "test.ini",
                  "[Form1]\r\n      dxButton1.Caption=Jetzt kodieren \xE2\x9C\x93\r\n");
  // English in between replaces the caption, so the edited one can come from nowhere but a fresh
  // reading of test.ini.
  language.ComboBox1Change("en");
  language.ComboBox1Change("test");
  // The edited copy is UTF-8, unlike the fixture's French and Russian files, and its check mark
  // must come through intact.
  EXPECT_EQ(mainCaption("dxButton1"), "Jetzt kodieren ✓");
  EXPECT_EQ(test::readFile(dir + "test.ini"),
            "[Form1]\r\n      dxButton1.Caption=Jetzt kodieren \xE2\x9C\x93\r\n");
}

TEST_F(InterfaceLanguageTest, ACodeThatIsNoPlainNameReadsNoFile) {
  const std::string work = dir + "work/";
  ASSERT_EQ(::mkdir(work.c_str(), 0700), 0);
  // The file is really there, one level above the working directory, so empty texts below mean
  // that the code was refused and not that nothing was found.
  test::writeFile(dir + "outside.ini", kFrench);
  InterfaceLanguage confined{model, work};
  confined.ComboBox1Change("../outside");
  EXPECT_TRUE(confined.texts().windows.empty());
  // The title still lacks the version number that applying a language adds.
  EXPECT_EQ(model.controls().Caption, "Velmora");
}

TEST_F(InterfaceLanguageTest, TheStoredChoiceWinsAtStart) {
  // Nothing is stored yet, so the environment decides: fr_CA.UTF-8 gives fr, without its region
  // and encoding.
  const LocaleEnvironment french{"", "", "fr_CA.UTF-8"};
  language.applyAtStart(french);
  EXPECT_EQ(model.Langue, "fr");
  EXPECT_EQ(mainCaption("dxButton1"), "Encoder maintenant");

  store.writeString(kVelmoraKey, "Locale", "ru");
  language.applyAtStart(french);
  EXPECT_EQ(model.Langue, "ru");
  EXPECT_EQ(mainCaption("dxButton1"), "Кодировать");
}

TEST_F(InterfaceLanguageTest, TheDurationLabelFollowsTheCutAndKeepsItsTime) {
  language.ComboBox1Change("en");
  EXPECT_EQ(model.controls().Label14.text, "Duration : 00:00:00");
  model.edit().controls().Label14.text = "Duration : 00:42:00";
  language.ComboBox1Change("fr");
  // The word before the time is replaced, while the time already shown is carried over.
  EXPECT_EQ(model.controls().Label14.text, "Durée : 00:42:00");

  // A cut shows its own length, which a switch leaves alone.
  model.edit().settings().Coup2 = "120";
  model.edit().controls().Label14.text = "Duration : 00:02:00";
  language.ComboBox1Change("en");
  EXPECT_EQ(model.controls().Label14.text, "Duration : 00:02:00");
}

TEST_F(InterfaceLanguageTest, AChosenSubtitleFileStaysInTheButtonsHint) {
  // With a subtitle file set, the hint shows its path, and the hint text in fr.ini must not
  // overwrite it.
  model.edit().settings().sub = " -sub \"/films/clip.srt\" ";
  model.edit().controls().dxButton21.hint = "/films/clip.srt";
  language.ComboBox1Change("fr");
  EXPECT_EQ(model.controls().dxButton21.hint, "/films/clip.srt");
}

}  // namespace
}  // namespace velmora
