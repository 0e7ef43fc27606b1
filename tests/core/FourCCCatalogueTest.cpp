/*
 * Looks up codec names by four-character code and checks the table behind the lookup. Letter case
 * is ignored but length and padding are not, and a code that is not found gives a fixed text
 * instead of an error.
 */
#include "core/FourCCCatalogue.h"

#include <gtest/gtest.h>

#include <set>

#include "core/Text.h"

namespace velmora {
namespace {

TEST(FourCCCatalogue, NamesKnownCodesWhateverTheirCase) {
  const std::pair<const char*, const char*> cases[] = {
      {"XVID", "XviD MPEG4"},
      {"XviD", "XviD MPEG4"},
      {"xvid", "XviD MPEG4"},
      {"DX50", "DivX 5"},
      {"DIV3", "DivX 3"},
      {"H264", "Intel Conferencing"},
      {"3IV2", "Video Codec Used - 3IVX"},
      {"ASV2", "ASUS Video 2"},  // the prefix stops after the twelfth entry
      {"IV32", "Intel Indeo 3.2"},
      {"IV33", "Intel Indeo 3"},
      {"MSVC", "MS Video 1 - Original VFW!"},
      {"RLE ", "Run Length Encoded"},
      {"rvx ", "Intel RDX"},
      {"YUY2", "RAW YUV 4:2:2"},
  };
  for (const auto& [code, name] : cases) EXPECT_EQ(EvalFourCC(code), name) << code;
}

TEST(FourCCCatalogue, OnlyExactFourCharacterKeysMatch) {
  // "RLE" fails for want of its trailing space, and "xvid " because nothing is trimmed.
  for (const char* code : {"RLE", "RVX", "0x10000002", "", "xvid ", " xvid", "XVI", "ZZZZ"})
    EXPECT_EQ(EvalFourCC(code), "Unknown Codec") << "'" << code << "'";
}

TEST(FourCCCatalogue, TableHasItsFixedShape) {
  const auto table = fourCCCatalogue();
  ASSERT_EQ(table.size(), 271u);
  std::set<std::string_view> keys;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const auto& entry = table[i];
    SCOPED_TRACE(std::string(entry.key));
    EXPECT_EQ(entry.key.size(), 4u);
    // The keys must be lower case so that any spelling of a code can find them; the last check in
    // the loop looks each one up in upper case.
    EXPECT_EQ(toLowerAscii(entry.key), entry.key);
    EXPECT_FALSE(entry.description.empty());
    // The prefix belongs to indexes 0 to 11 and must not appear on a later entry.
    EXPECT_EQ(startsWith(entry.description, "Video Codec Used - "), i < 12);
    EXPECT_TRUE(keys.insert(entry.key).second) << "duplicate key";
    EXPECT_EQ(EvalFourCC(toUpperAscii(entry.key)), entry.description);
  }
  EXPECT_EQ(table.front().key, "3iv1");
  EXPECT_EQ(table.back().key, "zygo");
}

}  // namespace
}  // namespace velmora
