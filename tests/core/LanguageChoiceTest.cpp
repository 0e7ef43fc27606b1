/*
 * Checks how the program settles on a language at start and which subtitle encoding goes with it.
 * A stored choice comes first; without one, the locale variables are tried in order and the
 * deciding value is mapped to a language code, with English as the fallback. Windows locale
 * identifiers have a table of their own. Subtitle encodings come by two separate routes, from the
 * language code or from the system codeset, and these can differ for the same region. A last check
 * decides which codes may serve as part of a file name.
 */
#include "core/LanguageChoice.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(LanguageChoiceTest, WindowsLocaleTableComparesExactText) {
  // The case of the letters differs from row to row and has to stay as written: "0000040C" is
  // French while "0000040c" is English, and for "0000080c" it is the other way round.
  const std::pair<const char*, const char*> cases[] = {
      {"0000040C", "fr"},
      {"0000080c", "fr"},
      {"00000c0c", "fr"},
      {"0000180c", "fr"},
      {"e0010411", "ja"},
      {"0000040D", "he"},
      {"00000813", "du"},
      {"0000080a", "es"},
      {"00000807", "de"},
      {"00000416", "pt_br"},
      {"00000816", "pt"},
      {"00000810", "it"},
      {"00000405", "cz"},
      {"00000419", "ru"},
      {"00000412", "ko"},
      {"0000041e", "th"},
      {"0000140e", "hu"},
      {"0000081a", "sr"},
      {"00000c1a", "sr"},
      {"0000041f", "tr"},
      // Anything else, letter case included, is English.
      {"00000409", "en"},
      {"0000040c", "en"},
      {"0000080C", "en"},
      {"00000411", "en"},
      {"", "en"},
  };
  for (const auto& [locale, code] : cases)
    EXPECT_EQ(languageForWindowsLocale(locale), code) << locale;
}

TEST(LanguageChoiceTest, PosixLocalesReachTheirLanguage) {
  // Codeset and modifier are ignored, and the region matters for Portuguese, where BR gives
  // "pt_br" and other regions give "pt". Some results are the program's own codes and not the ISO
  // ones: "nl" becomes "du" and "cs" becomes "cz". The older Hebrew code "iw" is accepted beside
  // "he".
  const std::pair<const char*, const char*> cases[] = {
      {"fr_FR.UTF-8", "fr"},    {"fr_CA.UTF-8", "fr"}, {"fr_BE", "fr"},
      {"fr_CH.utf8", "fr"},     {"fr_SN", "fr"},       {"fr", "fr"},
      {"pt_BR.UTF-8", "pt_br"}, {"pt_PT.UTF-8", "pt"}, {"pt", "pt"},
      {"pt_AO", "pt"},          {"ja_JP.UTF-8", "ja"}, {"he_IL.UTF-8", "he"},
      {"iw_IL", "he"},          {"nl_NL.UTF-8", "du"}, {"nl_BE", "du"},
      {"cs_CZ.UTF-8", "cz"},    {"de_DE.UTF-8", "de"}, {"de_AT", "de"},
      {"de_CH", "de"},          {"es_ES.UTF-8", "es"}, {"es_MX", "es"},
      {"es_AR", "es"},          {"it_IT@euro", "it"},  {"it_CH", "it"},
      {"ru_RU.KOI8-R", "ru"},   {"ru_UA", "ru"},       {"ko_KR.EUC-KR", "ko"},
      {"th_TH.UTF-8", "th"},    {"hu_HU.UTF-8", "hu"}, {"sr_RS@latin", "sr"},
      {"sr_RS", "sr"},          {"tr_TR.UTF-8", "tr"}, {"en_GB.UTF-8", "en"},
      {"zh_CN.UTF-8", "en"},    {"C", "en"},           {"C.UTF-8", "en"},
      {"POSIX", "en"},
  };
  // The first two values are empty and so count as unset, which leaves the decision to the third.
  for (const auto& [posix, code] : cases) EXPECT_EQ(systemLanguage({"", "", posix}), code) << posix;
}

TEST(LanguageChoiceTest, LcAllThenLcMessagesThenLangDecide) {
  EXPECT_EQ(systemLanguage({"de_DE.UTF-8", "fr_FR", "ru_RU"}), "de");
  EXPECT_EQ(systemLanguage({"", "fr_FR", "ru_RU"}), "fr");
  EXPECT_EQ(systemLanguage({"", "", "ru_RU"}), "ru");
  EXPECT_EQ(systemLanguage({"", "", ""}), "en");
  // The first value set decides, even when it names no delivered language.
  EXPECT_EQ(systemLanguage({"C", "fr_FR", ""}), "en");
}

TEST(LanguageChoiceTest, AStoredChoiceWinsWhateverItHolds) {
  const LocaleEnvironment french{"", "", "fr_FR.UTF-8"};
  // An absent choice and an empty one differ: nullopt falls through to the system locale, while ""
  // is returned as it is.
  EXPECT_EQ(startLanguage(french, std::nullopt), "fr");
  EXPECT_EQ(startLanguage(french, "test"), "test");
  EXPECT_EQ(startLanguage(french, "xx"), "xx");
  EXPECT_EQ(startLanguage(french, ""), "");
}

TEST(LanguageChoiceTest, SubtitleCodePageFollowsTheLanguage) {
  // Languages without a code page of their own get latin1, Hungarian, Japanese and Hebrew
  // included.
  const std::pair<const char*, const char*> cases[] = {
      {"cz", "cp1250"}, {"sr", "cp1250"}, {"ru", "cp1251"}, {"ko", "cp949"},
      {"th", "cp874"},  {"tr", "cp1254"}, {"hu", "latin1"}, {"ja", "latin1"},
      {"he", "latin1"}, {"en", "latin1"}, {"fr", "latin1"}, {"test", "latin1"},
  };
  for (const auto& [code, encoding] : cases) EXPECT_EQ(subtitleEncodingFor(code), encoding) << code;
}

TEST(LanguageChoiceTest, SubtitleCodePageAtStartFollowsTheSystemCodeset) {
  // Central European sets give "latin2" here, where the language route gives "cp1250" for Czech.
  // "CPX" has the prefix of a code page but no number, so it ends at the default.
  const std::pair<const char*, const char*> cases[] = {
      {"UTF-8", "utf8"},
      {"utf8", "utf8"},
      {"ISO-8859-1", "latin1"},
      {"ISO-8859-15", "latin1"},
      {"CP1252", "latin1"},
      {"ISO-8859-2", "latin2"},
      {"CP1250", "latin2"},
      {"ISO-8859-8", "iso8859-8-i"},
      {"CP1255", "iso8859-8-i"},
      {"CP1251", "cp1251"},
      {"CP874", "cp874"},
      // Plain ASCII (the "C" locale) and sets the encoder has no name for.
      {"ANSI_X3.4-1968", "latin1"},
      {"KOI8-R", "latin1"},
      {"", "latin1"},
      {"CPX", "latin1"},
  };
  for (const auto& [codeset, encoding] : cases)
    EXPECT_EQ(subtitleEncodingForCodeset(codeset), encoding) << codeset;
}

TEST(LanguageChoiceTest, OnlyPlainCodesNameAFile) {
  for (const char* code : {"en", "pt_br", "test", "xx"}) EXPECT_TRUE(isPlainLanguageCode(code));
  for (const char* code : {"", ".", "..", "../en", "/etc/passwd", "a\\b"})
    EXPECT_FALSE(isPlainLanguageCode(code)) << code;
  // The explicit length keeps the NUL and the "x" in the view. Built from the pointer alone, it
  // would end at the NUL and hold the acceptable code "en".
  EXPECT_FALSE(isPlainLanguageCode(std::string_view("en\0x", 4)));
}

}  // namespace
}  // namespace velmora
