#include "media/CharsetDetector.h"

#include <gtest/gtest.h>

#include "core/SubtitleEncoding.h"
#include "core/Text.h"

namespace velmora {
namespace {

// Subtitle lines in single-byte code pages, as such files come.
TEST(CharsetDetectorTest, FindsTheCodePageOfSubtitleFilesThatAreNotUtf8) {
  // "Привет, как дела? Это субтитры." in Windows-1251, three times.
  std::string russian;
  for (int i = 0; i < 3; ++i)
    russian +=
        "1\n00:00:01,000 --> 00:00:02,000\n\xCF\xF0\xE8\xE2\xE5\xF2, \xEA\xE0\xEA "
        "\xE4\xE5\xEB\xE0? \xDD\xF2\xEE \xF1\xF3\xE1\xF2\xE8\xF2\xF0\xFB.\n\n";
  EXPECT_TRUE(equalsIgnoreCase(detectCharset(russian), "WINDOWS-1251")) << detectCharset(russian);
  EXPECT_EQ(detectCharset("plain ASCII text\n"), "");
  // The choice made from it for a job whose setting is Latin-1.
  EXPECT_TRUE(equalsIgnoreCase(subtitleFileEncoding(russian, "latin1", false, detectCharset),
                               "WINDOWS-1251"));
}

}  // namespace
}  // namespace velmora
