#include "core/AudioFormatNames.h"

#include <gtest/gtest.h>

#include "core/MediaInfo.h"

namespace velmora {
namespace {

TEST(AudioFormatNames, NamesTheFormatNumbersThePlayerPrints) {
  const struct {
    const char* format;
    std::optional<std::string> name;
  } cases[] = {
      {"85", "MPEGLAYER3"},
      {"0x55", "MPEGLAYER3"},
      {"80", "MPEG"},
      {"8192", "AC3"},
      {"0x2000", "AC3"},
      {"17", "IMAADPCM"},
      {"2", "ADPCM"},
      {"1", "PCM"},
      {"352", "WMA"},
      {"353", "WMA"},
      {" 85 ", "MPEGLAYER3"},
      {"MP4A", std::nullopt},  // a four-character code: no number at all
      {"0", std::nullopt},
      {"12345", std::nullopt},
      {"", std::nullopt},
      {"85x", std::nullopt},
      {"-85", std::nullopt},
      {"0x", std::nullopt},
      // Blanks around a number too long to be held in place: the trimmed
      // text is a separate allocation that must outlive its reading.
      {"  0x0000000000000055  ", "MPEGLAYER3"},
  };
  for (const auto& c : cases) EXPECT_EQ(audioFormatName(c.format), c.name) << c.format;
}

// The player prints the format number before its decoder's name; the number
// decides, whichever comes last, and a number without a name keeps the
// decoder's name.
TEST(AudioFormatNames, IdentificationJudgesTheStreamNotTheDecoder) {
  const struct {
    const char* log;
    const char* tag;
  } cases[] = {
      {"ID_AUDIO_FORMAT=85\nID_AUDIO_CODEC=mpg123\n", "MPEGLAYER3"},
      {"ID_AUDIO_CODEC=mpg123\nID_AUDIO_FORMAT=80\n", "MPEG"},
      {"ID_AUDIO_FORMAT=17\nID_AUDIO_CODEC=ffadpcmimawav\n", "IMAADPCM"},
      {"ID_AUDIO_FORMAT=MP4A\nID_AUDIO_CODEC=ffaac\n", "FFAAC"},
      {"ID_AUDIO_FORMAT=4660\nID_AUDIO_CODEC=ffsomething\n", "FFSOMETHING"},
      {"ID_AUDIO_FORMAT=8192\n", "AC3"},  // named even when no decoder was found
      {"ID_VIDEO_FORMAT=XVID\n", "UNKNOWN"},
  };
  for (const auto& c : cases) {
    auto id = parseIdentifyLog(c.log);
    ASSERT_TRUE(id.ok()) << id.error();
    EXPECT_EQ(id->VidInfo.dsMediaAudioFormatTag, c.tag) << c.log;
  }
}

}  // namespace
}  // namespace velmora
