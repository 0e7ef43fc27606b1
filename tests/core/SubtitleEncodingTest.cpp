/*
 * Checks how the encoding of a subtitle file is settled. isValidUtf8 tests the bytes themselves,
 * subtitleFileEncoding ranks that result against the user's choice, a detector and the setting,
 * and encodingForCodeset turns a locale's character set into such a setting.
 */
#include "core/SubtitleEncoding.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(SubtitleEncodingTest, RecognisesWellFormedUtf8) {
  struct Case {
    const char* what;
    std::string text;
    bool valid;
  };
  // The refused sequences would decode to something if only the bit pattern were checked: C0 AF
  // gives 0x2F, a slash that needs one byte, ED A0 80 gives the surrogate D800, and F4 90 80 80
  // gives 110000, one past the limit. The byte-order mark is a separate literal because "caf"
  // would otherwise be read as more hex digits.
  const Case cases[] = {
      {"ASCII", "Hello\n", true},
      {"accents and CJK", "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC", true},
      {"emoji", "\xF0\x9F\x98\x80", true},
      {"byte-order mark",
       "\xEF\xBB\xBF"
       "caf\xC3\xA9",
       true},
      {"Latin-1 e acute", "caf\xE9", false},
      {"cut-off sequence", "caf\xC3", false},
      {"overlong slash", "\xC0\xAF", false},
      {"overlong three bytes", "\xE0\x80\xAF", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", false},
      {"Windows-1251 Cyrillic", "\xCF\xF0\xE8\xE2\xE5\xF2", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isValidUtf8(c.text), c.valid) << c.what;
}

// The flag says whether the encoding passed in is the user's own choice, which then beats the
// detector. An empty answer, a UTF-16 answer or no detector at all leads back to the setting.
TEST(SubtitleEncodingTest, ChoosesUtf8ThenTheUsersChoiceThenTheDetectorThenTheSetting) {
  const CharsetDetector cyrillic = [](std::string_view) { return std::string("WINDOWS-1251"); };
  const CharsetDetector clueless = [](std::string_view) { return std::string(); };
  const CharsetDetector wide = [](std::string_view) { return std::string("UTF-16LE"); };
  const std::string latin1 = "caf\xE9";
  EXPECT_EQ(subtitleFileEncoding("caf\xC3\xA9", "cp1251", true, cyrillic), "utf8");
  EXPECT_EQ(subtitleFileEncoding(latin1, "cp1250", true, cyrillic), "cp1250");
  EXPECT_EQ(subtitleFileEncoding(latin1, "latin1", false, cyrillic), "WINDOWS-1251");
  EXPECT_EQ(subtitleFileEncoding(latin1, "latin1", false, clueless), "latin1");
  EXPECT_EQ(subtitleFileEncoding(latin1, "latin1", false, wide), "latin1");
  EXPECT_EQ(subtitleFileEncoding(latin1, "latin2", false, nullptr), "latin2");
}

// Unknown or empty character sets fall back to latin1.
TEST(SubtitleEncodingTest, SettingFollowsTheLocalesCharacterSet) {
  const std::pair<const char*, const char*> cases[] = {
      {"UTF-8", "utf8"},
      {"utf8", "utf8"},
      {"ISO-8859-1", "latin1"},
      {"ISO-8859-2", "latin2"},
      {"ISO-8859-15", "iso8859-15"},
      {"CP1252", "latin1"},
      {"CP1250", "latin2"},
      {"CP1255", "iso8859-8-i"},
      {"CP1251", "cp1251"},
      {"ANSI_X3.4-1968", "latin1"},
      {"", "latin1"},
      {"KOI8-R", "latin1"},
  };
  for (const auto& [codeset, encoding] : cases)
    EXPECT_EQ(encodingForCodeset(codeset), encoding) << codeset;
}

}  // namespace
}  // namespace velmora
