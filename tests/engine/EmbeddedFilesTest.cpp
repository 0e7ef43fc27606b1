/*
 * Checks the table of embedded working files and the bytes behind it: names, signatures, picture
 * sizes, name lookup and one font. A table entry gives a file name and a resource name, and
 * embeddedData() turns the resource name into bytes, or into no value when nothing matches. The
 * tests only read, so they need no fixture and may run in any order.
 */
#include "app/EmbeddedFiles.h"

#include <gtest/gtest.h>

#include <set>

#include "core/Text.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

bool isLanguageFile(const WorkingFile& file) { return endsWith(file.fileName, ".ini"); }

TEST(EmbeddedFilesTest, TableHoldsEveryFileOnceUnderItsLinuxName) {
  const std::vector<WorkingFile>& files = workingFiles();
  EXPECT_EQ(files.size(), 103u);  // the 105 writes without the two libraries
  std::set<std::string> names;
  for (const WorkingFile& file : files) {
    EXPECT_TRUE(names.insert(file.fileName).second) << file.fileName;
    EXPECT_FALSE(endsWith(file.fileName, ".exe")) << file.fileName;
    EXPECT_FALSE(endsWith(file.fileName, ".dll")) << file.fileName;
  }
  EXPECT_EQ(files.front().fileName, "cz.ini");
  EXPECT_EQ(files.back().fileName, "deinterlace.gif");
}

TEST(EmbeddedFilesTest, EveryDataItemIsEmbeddedInItsFormat) {
  for (const WorkingFile& file : workingFiles()) {
    if (file.kind != WorkingFile::Kind::Data || isLanguageFile(file)) continue;
    const std::optional<std::string> bytes = embeddedData(file.resource);
    // A fatal check, because the next steps dereference the optional.
    ASSERT_TRUE(bytes.has_value()) << file.resource;
    const std::string& name = file.fileName;
    const std::string magic = endsWith(name, ".bmp")   ? "BM"
                              : endsWith(name, ".jpg") ? "\xFF\xD8"
                              : endsWith(name, ".gif") ? "GIF89a"
                                                       : "";
    EXPECT_TRUE(startsWith(*bytes, magic)) << name;
  }
}

TEST(EmbeddedFilesTest, PicturesHaveTheSizeOfTheirControls) {
  auto bmpSize = [](const std::string& bytes) {
    // Joins two bytes, low byte first. The casts matter: a width of 200 is stored as C8 00, and C8
    // read as a signed char would give -56.
    auto le16 = [&bytes](size_t at) {
      return static_cast<int>(static_cast<unsigned char>(bytes[at]) |
                              static_cast<unsigned char>(bytes[at + 1]) << 8);
    };
    // A BMP holds its width at byte 18 and its height at byte 22, four bytes each. Reading the low
    // two is enough for sizes up to 65535.
    return std::pair{le16(18), le16(22)};
  };
  EXPECT_EQ(bmpSize(embeddedData("PDA_gauche").value()), (std::pair{60, 60}));
  EXPECT_EQ(bmpSize(embeddedData("AV300_over").value()), (std::pair{200, 200}));
  EXPECT_EQ(bmpSize(embeddedData("Projo").value()), (std::pair{83, 83}));
}

TEST(EmbeddedFilesTest, LookupIgnoresLetterCase) {
  EXPECT_EQ(embeddedData("VERA_TTF"), embeddedData("vera_ttf"));
  EXPECT_TRUE(embeddedData("readme_EN_txt").has_value());
  EXPECT_FALSE(embeddedData("no_such_item").has_value());
  EXPECT_FALSE(embeddedData("").has_value());
}

TEST(EmbeddedFilesTest, FontIsBitstreamVeraSans) {
  const std::string system =
      test::readFile("/usr/share/fonts/truetype/ttf-bitstream-vera/Vera.ttf");
  // An empty result is taken as a font that is not there, so the comparison is skipped instead of
  // failing on such machines.
  if (system.empty()) GTEST_SKIP() << "ttf-bitstream-vera not installed";
  EXPECT_EQ(embeddedData("Vera_ttf").value(), system);
}

}  // namespace
}  // namespace velmora
