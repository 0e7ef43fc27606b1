/*
 * Pins the text and path helpers: picking and counting words, splitting paths, formatting seconds,
 * and converting or escaping text. Word extraction and word counting treat repeated separators
 * differently, which matters when a count is used as an index. The path helpers accept both
 * Windows and POSIX forms.
 */
#include "core/Sarouk.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

struct WordCase {
  const char* text;
  int n;
  char sep;
  const char* word;
};

TEST(SaroukTest, ExtraitMotMergesSeparatorRunsAndStopsAtTheEnd) {
  // A run of separators counts as one, but a space between two dashes is a word of its own. A
  // number below 1 or past the last word gives an empty text.
  const WordCase cases[] = {
      {"12-22050-24- -Mono", 4, '-', " "},
      {"12-22050-24--Mono", 4, '-', "Mono"},
      {"C:\\Films\\clip.avi", 3, '\\', "clip.avi"},
      {"C:\\Films\\clip.avi", 4, '\\', ""},
      {"C:\\Films\\clip.avi", 0, '\\', ""},
      {"C:\\Films\\clip.avi", -1, '\\', ""},
      {"a,,b", 2, ',', "b"},
      {",a", 1, ',', "a"},
      {"a,", 2, ',', ""},
      {"a,,", 3, ',', ""},
      {"", 1, ',', ""},
      {",,,", 1, ',', ""},
      {"abc", 1, ',', "abc"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Sar_ExtraitMot(c.text, c.n, c.sep), c.word) << c.text << " #" << c.n;
}

TEST(SaroukTest, CompteMotsCountsEverySeparator) {
  EXPECT_EQ(Sar_CompteMots("", ','), 0);
  // Counting does not merge runs: "a,,b" counts 3 although extraction finds only two words. Using
  // the count to fetch the last word therefore needs a text without doubled separators.
  EXPECT_EQ(Sar_CompteMots("a,,b", ','), 3);
  EXPECT_EQ(Sar_CompteMots("C:\\Films\\clip.avi", '\\'), 3);
  const std::string p = "C:\\Films\\clip.avi";
  EXPECT_EQ(Sar_ExtraitMot(p, Sar_CompteMots(p, '\\'), '\\'), "clip.avi");
  // The idiom misses on POSIX paths; the file-name helper serves both.
  EXPECT_EQ(Sar_NomFichier("/films/clip.avi"), "clip.avi");
  EXPECT_EQ(Sar_NomFichier(p), "clip.avi");
  EXPECT_EQ(Sar_NomFichier("clip.avi"), "clip.avi");
  EXPECT_EQ(Sar_NomFichier("/films/"), "");
  // In a POSIX path a backslash belongs to the name.
  EXPECT_EQ(Sar_NomFichier("/v/a\\b.avi"), "a\\b.avi");
  // With no slash in the path, the backslash separates.
  EXPECT_EQ(Sar_NomFichier("a\\b.avi"), "b.avi");
}

TEST(SaroukTest, ReductionCheminForBothSeparators) {
  // A closing separator is dropped together with the name before it, so "C:\Films\" gives "C:".
  // The backslash separates only in paths without a slash.
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\Films\\clip.avi", "C:\\Films"},
      {"C:\\clip.avi", "C:"},
      {"C:\\Films\\", "C:"},
      {"C:", "C:"},
      {"C:\\a\\b.avi", "C:\\a"},
      {"C:\\a", "C:"},
      {"/films/clip.avi", "/films"},
      {"/clip.avi", ""},
      {"/films/", ""},
      {"/a/b/c.avi", "/a/b"},
      {"/", ""},
      {"C:/Films/clip.avi", "C:/Films"},
      {"/v/a\\b.avi", "/v"},
      {"/v\\w/clip.avi", "/v\\w"},
      {"/a\\b.avi", ""},
  };
  for (const auto& [path, parent] : cases) EXPECT_EQ(Sar_ReductionChemin(path), parent) << path;
  // The parent of a file in the root is empty, not "/", so appending "/" and a name gives a single
  // slash.
  EXPECT_EQ(Sar_ReductionChemin("") + "/clip.avi", "/clip.avi");
  EXPECT_EQ(Sar_ReductionChemin("/clip.avi") + "/clip.avi", "/clip.avi");
}

TEST(SaroukTest, SecondsToString) {
  EXPECT_EQ(Sar_SecondsToString(3725), "01:02:05");
  // Hours grow past two digits instead of wrapping into days, and negative input counts as zero.
  EXPECT_EQ(Sar_SecondsToString(360000), "100:00:00");
  EXPECT_EQ(Sar_SecondsToString(59), "00:00:59");
  EXPECT_EQ(Sar_SecondsToString(0), "00:00:00");
  EXPECT_EQ(Sar_SecondsToString(-5), "00:00:00");
}

TEST(SaroukTest, StringInStringIsCaseSensitive) {
  EXPECT_TRUE(Sar_StringInString("Archos AV400/PMA400 series", "AV400"));
  EXPECT_FALSE(Sar_StringInString("Archos AV400/PMA400 series", "av400"));
  EXPECT_TRUE(Sar_StringInString("abc", ""));
}

TEST(SaroukTest, OemConversionKeepsLongTextsWhole) {
  const std::string longLine(5000, 'x');
  EXPECT_EQ(Sar_TextToOem(longLine), longLine);
  EXPECT_EQ(Sar_TextFromOem("é 50%"), "é 50%");
  EXPECT_EQ(Sar_DoublePercent("50% of %x"), "50%% of %%x");
}

}  // namespace
}  // namespace velmora
