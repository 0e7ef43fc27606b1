/*
 * Checks how mpegAudioFrame decodes the four bytes of an MPEG audio frame header and which inputs
 * it refuses. Most inputs come from header(), which fixes the first and last bytes, so the cases
 * differ in the version, layer, bitrate and sample rate bits.
 */
#include "core/MpegAudioFrame.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

std::string header(unsigned char b1, unsigned char b2) {
  // The braces list characters, so the closing zero byte counts towards the length of four.
  return std::string{'\xFF', static_cast<char>(b1), static_cast<char>(b2), '\x00'};
}

// Headers as LAME and the MP2 encoders write them, one of each version and
// layer, and what each frame holds.
TEST(MpegAudioFrameTest, ReadsTheRateSamplesAndPaddingOfEachVersionAndLayer) {
  struct Case {
    const char* what;
    std::string bytes;
    int layer;
    uint32_t bits, rate, samples, padding;
  } cases[] = {
      {"MPEG-2 layer III, 24 kbit/s at 22050 Hz", header(0xF3, 0x30), 3, 24000, 22050, 576, 1},
      {"MPEG-1 layer III, 128 kbit/s at 44100 Hz", header(0xFB, 0x90), 3, 128000, 44100, 1152, 1},
      {"MPEG-1 layer II, 384 kbit/s at 48000 Hz", header(0xFD, 0xE4), 2, 384000, 48000, 1152, 1},
      {"MPEG-1 layer I, 32 kbit/s at 32000 Hz", header(0xFF, 0x18), 1, 32000, 32000, 384, 4},
      {"MPEG-2.5 layer III, 8 kbit/s at 8000 Hz", header(0xE3, 0x18), 3, 8000, 8000, 576, 1},
  };
  for (const Case& c : cases) {
    const auto frame = mpegAudioFrame(c.bytes);
    ASSERT_TRUE(frame) << c.what;
    EXPECT_EQ(frame->layer, c.layer) << c.what;
    EXPECT_EQ(frame->bitsPerSecond, c.bits) << c.what;
    EXPECT_EQ(frame->sampleRate, c.rate) << c.what;
    EXPECT_EQ(frame->samplesPerFrame, c.samples) << c.what;
    EXPECT_EQ(frame->paddingBytes, c.padding) << c.what;
  }
  // 24000 bits a second / 8 = 3000 bytes.
  EXPECT_EQ(mpegAudioFrame(header(0xF3, 0x30))->bytesPerSecond(), 3000u);
}

TEST(MpegAudioFrameTest, RefusesWhatIsNoFrameHeaderOrOfNoKnownRate) {
  // The explicit lengths keep the zero bytes, at which a plain literal would end.
  const std::pair<const char*, std::string> cases[] = {
      {"too short", std::string("\xFF\xF3\x30", 3)},
      {"no sync word", std::string("\x0B\x77\x00\x00", 4)},
      {"reserved version", header(0xEB, 0x30)},
      {"reserved layer", header(0xF9, 0x30)},
      {"free format", header(0xFB, 0x00)},
      {"bad bitrate", header(0xFB, 0xF0)},
      {"reserved sample rate", header(0xFB, 0x9C)},
  };
  for (const auto& [what, bytes] : cases) EXPECT_FALSE(mpegAudioFrame(bytes)) << what;
}

}  // namespace
}  // namespace velmora
