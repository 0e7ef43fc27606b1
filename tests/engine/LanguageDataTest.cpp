// The delivered language files of data/lang: whatever files are there must
// be sound, and the English file is the reference for the others.

#include <gtest/gtest.h>

#include <QStringDecoder>
#include <algorithm>
#include <filesystem>

#include "app/EmbeddedFiles.h"
#include "app/LanguageFile.h"
#include "app/LanguageTexts.h"
#include "app/WorkingFileWriter.h"
#include "core/LanguageChoice.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Checks the .ini files found in data/lang of the source tree, each held as its name without
// extension and its raw bytes. The bytes are either decoded and parsed, to compare keys with the
// English file and with the keys the program reads, or compared as they are with a written-out
// copy. No list of expected files is kept: with an empty folder the loops have nothing to check,
// and the tests that need English skip.
struct DeliveredFile {
  std::string code;
  std::string bytes;
};

std::vector<DeliveredFile> deliveredFiles() {
  std::vector<DeliveredFile> files;
  // This form of the iterator throws when the folder is missing, so a wrong source path is not
  // taken for an empty folder.
  for (const auto& entry : fs::directory_iterator(fs::path(VELMORA_SOURCE_DIR) / "data" / "lang"))
    if (entry.path().extension() == ".ini")
      files.push_back({entry.path().stem().string(), test::readFile(entry.path().string())});
  // Directory order is unspecified; sorting by code keeps failures in the same order on every
  // machine.
  std::sort(files.begin(), files.end(),
            [](const DeliveredFile& a, const DeliveredFile& b) { return a.code < b.code; });
  return files;
}

std::optional<DeliveredFile> englishFile() {
  for (DeliveredFile& file : deliveredFiles())
    if (file.code == "en") return file;
  return std::nullopt;
}

LanguageFile parsedFile(const DeliveredFile& file) {
  return LanguageFile::parse(
      decodeLanguageBytes(QByteArray::fromStdString(file.bytes), file.code).text);
}

bool isUtf8(const std::string& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  // The decoder does its work when its result is converted to a QString, so this otherwise unused
  // variable must stay: hasError has nothing to report before it.
  const QString text = utf8(QByteArray::fromStdString(bytes));
  return !utf8.hasError();
}

// The first character a code page left undefined: replacement marks, the
// substitute control, C1 controls and private-use characters are what
// decoders make of bytes that have no character.
std::optional<char16_t> undefinedCharacter(const QString& text) {
  // Goes through UTF-16 units. The surrogate halves of characters beyond the basic plane, D800 to
  // DFFF, lie just below the private-use range and pass.
  for (QChar c : text) {
    const char16_t u = c.unicode();
    const bool control = u < 0x20 && u != u'\t' && u != u'\r' && u != u'\n';
    if (control || u == 0xFFFD || (u >= 0x7F && u <= 0x9F) || (u >= 0xE000 && u <= 0xF8FF))
      return u;
  }
  return std::nullopt;
}

TEST(LanguageDataTest, EveryFileIsADeliveredLanguageInItsCodePage) {
  for (const DeliveredFile& file : deliveredFiles()) {
    SCOPED_TRACE(file.code + ".ini");
    ASSERT_NE(languageCodePage(file.code), nullptr) << "not a delivered language";
    const DecodedLanguageText decoded =
        decodeLanguageBytes(QByteArray::fromStdString(file.bytes), file.code);
    EXPECT_FALSE(decoded.hasError);
    if (const auto bad = undefinedCharacter(decoded.text))
      ADD_FAILURE() << "undefined character U+" << std::hex << static_cast<int>(*bad);
    // A file saved as UTF-8 by mistake still decodes, into the wrong letters.
    const bool beyondAscii = std::any_of(file.bytes.begin(), file.bytes.end(), [](char c) {
      // Where char is signed, bytes above 127 are negative, so without the cast the comparison
      // would find none.
      return static_cast<unsigned char>(c) > 127;
    });
    // Plain ASCII is valid UTF-8 too and would fail the check below without being wrong.
    if (beyondAscii) {
      EXPECT_FALSE(isUtf8(file.bytes)) << "saved as UTF-8";
    }
  }
}

TEST(LanguageDataTest, EveryFileHoldsEveryKeyOfTheEnglishFile) {
  const std::optional<DeliveredFile> english = englishFile();
  if (!english) GTEST_SKIP() << "no English file yet";
  const LanguageFile reference = parsedFile(*english);
  for (const DeliveredFile& file : deliveredFiles()) {
    SCOPED_TRACE(file.code + ".ini");
    const LanguageFile translation = parsedFile(file);
    // One direction only: a key that a translation has and English lacks is not reported.
    for (const auto& [section, keys] : reference.sections())
      for (const auto& [key, value] : keys)
        EXPECT_TRUE(translation.hasKey(section, key)) << "[" << section << "] " << key;
  }
}

TEST(LanguageDataTest, TheEnglishFileHoldsEveryKeyThatIsRead) {
  const std::optional<DeliveredFile> english = englishFile();
  if (!english) GTEST_SKIP() << "no English file yet";
  const LanguageFile file = parsedFile(*english);
  // Together with the test above this covers each translation: what is read is in English, and
  // what is in English is in the others.
  for (const LanguageKey& key : languageKeysRead())
    EXPECT_TRUE(file.hasKey(key.section, key.key)) << "[" << key.section << "] " << key.key;
}

TEST(LanguageDataTest, EveryFileIsWrittenIntoTheWorkingDirectoryUnchanged) {
  const std::string dir = test::makeTempDir("lang");
  for (const DeliveredFile& file : deliveredFiles()) {
    // The iterators come from separate calls, so workingFiles() has to hand out the same container
    // each time.
    const auto listed =
        std::find_if(workingFiles().begin(), workingFiles().end(),
                     [&file](const WorkingFile& w) { return w.resource == file.code; });
    ASSERT_NE(listed, workingFiles().end()) << file.code;
    ASSERT_TRUE(decompresserFichier(listed->resource, dir + "/" + listed->fileName)) << file.code;
    // The path is built from the code, not from listed->fileName, so this also requires the listed
    // name to be the code plus .ini.
    EXPECT_EQ(test::readFile(dir + "/" + file.code + ".ini"), file.bytes) << file.code;
  }
}

}  // namespace
}  // namespace velmora
