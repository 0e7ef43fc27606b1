#include "app/LanguageFile.h"

#include <gtest/gtest.h>

#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

LanguageFile parsed(const char* text) { return LanguageFile::parse(QString::fromUtf8(text)); }

TEST(LanguageFileTest, NamesAreCaseBlindAndBlanksAroundThemIgnored) {
  const LanguageFile file = parsed(
      "[Form1]\r\n"
      "      Label1.Caption=1 - Select your device\r\n"
      "\tdxButton1.HINT =  Encode now \t\r\n"
      "[ form6 ]\n"
      "Caption=Help\n");
  EXPECT_EQ(file.value("form1", "label1.caption"), "1 - Select your device");
  EXPECT_EQ(file.value("FORM1", "dxButton1.Hint"), "Encode now");
  EXPECT_EQ(file.value("Form6", "CAPTION"), "Help");
  EXPECT_FALSE(file.value("Form6", "Label1.Caption"));
  EXPECT_FALSE(file.value("Form2", "Caption"));
}

TEST(LanguageFileTest, ValuesAreTakenAsWrittenToTheEndOfTheLine) {
  const LanguageFile file = parsed(
      "[Form1]\r"
      "sCheckbox2.Caption=\"Live\" effect\r"
      "Quoted=\"whole\"\r"
      "Equals=a=b; c\r"
      "Mark=first'#13'second\r"
      "Empty=\r"
      "no equals sign here\r"
      "=no key\r");
  EXPECT_EQ(file.value("Form1", "sCheckbox2.Caption"), "\"Live\" effect");
  EXPECT_EQ(file.value("Form1", "Quoted"), "\"whole\"");
  EXPECT_EQ(file.value("Form1", "Equals"), "a=b; c");
  EXPECT_EQ(file.value("Form1", "Mark"), "first'#13'second");
  EXPECT_EQ(file.value("Form1", "Empty"), "");
  EXPECT_TRUE(file.hasKey("Form1", "Empty"));
  EXPECT_FALSE(file.hasKey("Form1", "no equals sign here"));
}

// Files joined together (a translator's additions appended with cat) carry
// a byte order mark at the start of a line: no part of the name after it.
TEST(LanguageFileTest, AByteOrderMarkStartingALineIsNoPartOfTheName) {
  const LanguageFile file = parsed(
      "\xEF\xBB\xBF[Form1]\nCaption=main\n"
      "\xEF\xBB\xBF[Form2]\nCaption=progress\n"
      "[Form3]\n\xEF\xBB\xBF Caption = log\n");
  EXPECT_EQ(file.value("Form1", "Caption"), "main");
  EXPECT_EQ(file.value("Form2", "Caption"), "progress");
  EXPECT_EQ(file.value("Form3", "Caption"), "log");
  // Every name the file lists is found by that name.
  for (const auto& [section, keys] : file.sections())
    for (const auto& [key, value] : keys) EXPECT_TRUE(file.hasKey(section, key)) << key;
}

TEST(LanguageFileTest, TheFirstSectionAndKeyOfANameCount) {
  const LanguageFile file = parsed(
      "Orphan=before any section\n"
      "[Form1]\nCaption=first\ncaption=second\n"
      "[Form2]\nCaption=progress\n"
      "[FORM1]\nCaption=third\nLate=in the repeated section\n");
  EXPECT_EQ(file.value("Form1", "Caption"), "first");
  EXPECT_FALSE(file.hasKey("Form1", "Late"));
  EXPECT_EQ(file.value("Form2", "Caption"), "progress");
}

TEST(LanguageFileTest, ValuesAreCutTo2047Characters) {
  const std::string longText(3000, 'x');
  const std::string exact(kLanguageValueLimit, 'y');
  // A character outside the basic plane is two UTF-16 units: never split.
  const std::string astral = std::string(kLanguageValueLimit - 1, 'z') + "\xF0\x9F\x98\x80" + "!";
  const LanguageFile file = LanguageFile::parse(QString::fromStdString(
      "[F]\nLong=" + longText + "\nExact=" + exact + "  \nAstral=" + astral));
  EXPECT_EQ(file.value("F", "Long"), std::string(kLanguageValueLimit, 'x'));
  EXPECT_EQ(file.value("F", "Exact"), exact);
  EXPECT_EQ(file.value("F", "Astral"), std::string(kLanguageValueLimit - 1, 'z'));
}

struct DecodeCase {
  const char* code;
  const char* bytes;  // in the language's code page
  const char* text;   // UTF-8
};

TEST(LanguageFileTest, EachLanguageIsDecodedWithItsCodePage) {
  const DecodeCase cases[] = {
      {"cz", "\x8A\x9A\xE8\xF8", "Šščř"},
      {"hu", "\xF5\xFB\xD5", "őűŐ"},
      {"sr", "\x8E\x9E\xE6\xF0", "Žžćđ"},
      {"ru", "\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"},
      {"tr", "\xF0\xFD\xDE", "ğıŞ"},
      {"he", "\xF9\xEC\xE5\xED", "שלום"},
      {"th", "\xA4\xC7\xD2\xC1", "ความ"},
      // Windows' own characters of Shift_JIS: the wave dash and circled digits.
      {"ja", "\x93\xFA\x96\x7B\x8C\xEA\x81\x60\x87\x40", "日本語～①"},
      // 0x8141 exists in windows-949 only, not in EUC-KR.
      {"ko", "\xC7\xD1\xB1\xB9\x81\x41", "한국갂"},
      {"de", "\xE4\xF6\xFC\xDF\x80", "äöüß€"},
      {"fr", "\xE9\xE8\xE7\x9C", "éèçœ"},
      {"pt_br", "\xE3\xF5\xE7", "ãõç"},
      {"en", "\x93quoted\x94", "“quoted”"},
  };
  for (const DecodeCase& c : cases) {
    const DecodedLanguageText decoded = decodeLanguageBytes(QByteArray(c.bytes), c.code);
    EXPECT_FALSE(decoded.hasError) << c.code;
    EXPECT_EQ(decoded.text.toStdString(), c.text) << c.code;
  }
}

TEST(LanguageFileTest, TheUsersTestFileMayBeUtf8) {
  EXPECT_EQ(decodeLanguageBytes(QByteArray("Fen\xC3\xAAtre"), "test").text.toStdString(),
            "Fenêtre");
  // A copy of the English file still reads as windows-1252.
  EXPECT_EQ(decodeLanguageBytes(QByteArray("Fen\xEAtre \x80"), "test").text.toStdString(),
            "Fenêtre €");
  // An editor's byte-order mark does not hide the first section.
  const LanguageFile marked = LanguageFile::parse(
      decodeLanguageBytes("\xEF\xBB\xBF[Form1]\nCaption=\xC3\xAA", "test").text);
  EXPECT_EQ(marked.value("Form1", "Caption"), "ê");
  // A delivered language never guesses: windows-1252 even for UTF-8 bytes.
  EXPECT_EQ(decodeLanguageBytes(QByteArray("\xC3\xAA"), "fr").text.toStdString(), "Ãª");
}

TEST(LanguageFileTest, ReadsAFileInItsCodePageAndNothingWhenItIsMissing) {
  const std::string dir = test::makeTempDir("lang");
  test::writeFile(dir + "/ru.ini", "[Form1]\r\n      Caption=\xCE\xEA\xED\xEE\r\n");
  const auto russian = LanguageFile::read(dir + "/ru.ini", "ru");
  ASSERT_TRUE(russian);
  EXPECT_EQ(russian->value("Form1", "Caption"), "Окно");
  EXPECT_FALSE(LanguageFile::read(dir + "/none.ini", "ru"));
  EXPECT_FALSE(LanguageFile::read(dir, "ru"));  // a folder is no file
}

}  // namespace
}  // namespace velmora
