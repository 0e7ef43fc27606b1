/*
 * Builds small AVI files in memory, byte by byte, and checks what is read from their headers and
 * index and how two kinds of copied soundtrack header are mended. Each builder gives a whole RIFF
 * file with video as stream 0 and sound as stream 1. The mending tests write one to a fresh
 * folder, mend it in place, read it again to see the new figures, and mend it a second time where
 * the first changed something, to see that nothing more is done.
 */
#include "platform/AviFile.h"

#include <gtest/gtest.h>

#include "tests/support/AviBytes.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

using namespace test::avi;

// An AVI as MEncoder writes a copied 192 kbit/s AC-3 stream: 25 video frames
// and 25 AC-3 frames of 768 bytes, the audio header stating a byte rate
// 768 times too high, one chunk a sample.
std::string copiedAc3Avi() {
  // The numbers are scale, rate, length and sample size: 25 units of 1/25 s make one second of
  // video. The format is 40 bytes long, as its first field says.
  const std::string video = streamHeader("vids", "    ", 1, 25, 25, 0) +
                            chunk("strf", le32(40) + le32(160) + le32(120) + le16(1) + le16(24) +
                                              "DX50" + std::string(20, '\0'));
  // 18432000 is 24000 * 768, where 192 kbit/s is 24000 bytes a second. The stream header counts 25
  // units at 24000 a second, so the sound seems to last about a millisecond.
  const std::string audio = streamHeader("auds", "    ", 1, 24000, 25, 0) +
                            chunk("strf", le16(0x2000) + le16(2) + le32(48000) + le32(18432000) +
                                              le16(1) + le16(32) + le16(0));
  // The length 5 is given because the text holds zero bytes, at the first of which a plain literal
  // would end. 5 + 763 makes the 768 bytes of a frame.
  const std::string frame = std::string("\x0B\x77\x00\x00\x14", 5) + std::string(763, '\x55');
  std::string movi = "movi";
  std::string index;
  for (int i = 0; i < 25; ++i) {
    // The offset is taken before the chunk is added and counts from the word "movi": the first is
    // 4, the second 4 + 8 + 100 = 112.
    index += "00dc" + le32(0x10) + le32(static_cast<uint32_t>(movi.size())) + le32(100);
    movi += chunk("00dc", std::string(100, '\x01'));
    index += "01wb" + le32(0x10) + le32(static_cast<uint32_t>(movi.size())) + le32(768);
    movi += chunk("01wb", frame);
  }
  // movi already begins with its list type, so it is wrapped as a plain chunk named LIST.
  const std::string body = "AVI " +
                           list("hdrl", chunk("avih", std::string(56, '\0')) + list("strl", video) +
                                            list("strl", audio)) +
                           chunk("LIST", movi) + chunk("idx1", index);
  return chunk("RIFF", body);
}

TEST(AviFileTest, MeasuresAFileByItsHeadersAndIndex) {
  const std::string path = test::makeTempDir("avi") + "/copy.avi";
  test::writeFile(path, copiedAc3Avi());
  auto avi = readAviSummary(path);
  ASSERT_TRUE(avi.ok()) << avi.error();
  EXPECT_TRUE(avi->hasIndex);
  EXPECT_DOUBLE_EQ(*avi->seconds(0), 1.0);
  EXPECT_NEAR(*avi->seconds(1), 25.0 / 24000, 1e-9);  // what players are told

  test::writeFile(path + ".cut", copiedAc3Avi().substr(0, 200));
  EXPECT_FALSE(readAviSummary(path + ".cut").ok()) << "the header list is cut short";
  // The first four letters alone do not make an AVI file.
  test::writeFile(path + ".txt", "RIFF but not an AVI file at all");
  EXPECT_FALSE(readAviSummary(path + ".txt").ok());
  EXPECT_FALSE(readAviSummary(path + ".missing").ok());
}

TEST(AviFileTest, MendsACopiedAc3HeaderOnce) {
  const std::string path = test::makeTempDir("avi") + "/copy.avi";
  test::writeFile(path, copiedAc3Avi());
  auto mended = mendCopiedAc3Header(path);
  ASSERT_TRUE(mended.ok()) << mended.error();
  // There are two layers: the outer one fails when the file cannot be handled, the inner one holds
  // a message only when the header was changed.
  ASSERT_TRUE(*mended);
  EXPECT_NE((*mended)->find("24000 bytes/s"), std::string::npos) << **mended;
  auto avi = readAviSummary(path);
  ASSERT_TRUE(avi.ok());
  EXPECT_NEAR(*avi->seconds(1), 0.8, 1e-9);  // 19200 bytes at 24000 B/s
  EXPECT_EQ(avi->streams[1].audio->avgBytesPerSec, 24000u);
  EXPECT_EQ(avi->streams[1].sampleSize, 1u);

  auto again = mendCopiedAc3Header(path);
  ASSERT_TRUE(again.ok());
  EXPECT_FALSE(*again) << "a right header is left alone";
  EXPECT_FALSE(mendCopiedAc3Header(path + ".missing").ok());
}

// An AVI as MEncoder's mux writes a soundtrack it copied from a raw MP3
// file: 25 video frames and 38 MPEG-2 layer III frames of 24 kbit/s at
// 22050 Hz (78 or 79 bytes, as padding falls), one a chunk, described by
// frames of 576 samples. `frameBytes` gives each audio frame's size.
std::string framedMp3Avi(uint32_t (*frameBytes)(int)) {
  const std::string video = streamHeader("vids", "    ", 1, 25, 25, 0) +
                            chunk("strf", le32(40) + le32(160) + le32(120) + le16(1) + le16(24) +
                                              "DX50" + std::string(20, '\0'));
  // Each of the 38 units lasts 576/22050 s, about 0.993 s in all. The sample size 0 marks sound
  // counted in frames, not in bytes.
  const std::string audio = streamHeader("auds", "    ", 576, 22050, 38, 0) +
                            chunk("strf", le16(0x55) + le16(1) + le32(22050) + le32(3000) +
                                              le16(576) + le16(16) + le16(0));
  std::string movi = "movi";
  std::string index;
  for (int i = 0; i < 38; ++i) {
    // The video ends first: the last 13 sound chunks follow one another without pictures between.
    if (i < 25) {
      index += "00dc" + le32(0x10) + le32(static_cast<uint32_t>(movi.size())) + le32(100);
      movi += chunk("00dc", std::string(100, '\x01'));
    }
    const uint32_t size = frameBytes(i);
    index += "01wb" + le32(0x10) + le32(static_cast<uint32_t>(movi.size())) + le32(size);
    // `frameBytes` must give at least 4, since size - 4 is unsigned and would wrap to a huge
    // length.
    movi += chunk("01wb", std::string("\xFF\xF3\x30\x00", 4) + std::string(size - 4, '\x55'));
  }
  const std::string body = "AVI " +
                           list("hdrl", chunk("avih", std::string(56, '\0')) + list("strl", video) +
                                            list("strl", audio)) +
                           chunk("LIST", movi) + chunk("idx1", index);
  return chunk("RIFF", body);
}

// 2978 bytes in all: 3000 bytes a second for the frames' 0.993 s.
uint32_t constantRate(int frame) { return frame < 14 ? 79 : 78; }
// 116 and 40 in turn average 78 bytes, nearly the constant case's figure, under the same headers:
// only the sizes of the single frames tell the two files apart.
uint32_t variableRate(int frame) { return frame % 2 ? 40 : 116; }

TEST(AviFileTest, DescribesAConstantRateMp3CopiedFromARawFileAsItsBytesOnce) {
  const std::string path = test::makeTempDir("avi") + "/joined.avi";
  test::writeFile(path, framedMp3Avi(constantRate));
  auto mended = mendFramedMpegAudioHeader(path);
  ASSERT_TRUE(mended.ok()) << mended.error();
  ASSERT_TRUE(*mended);
  EXPECT_NE((*mended)->find("3000 bytes/s"), std::string::npos) << **mended;
  auto avi = readAviSummary(path);
  ASSERT_TRUE(avi.ok());
  const AviStream& sound = avi->streams[1];
  EXPECT_EQ(sound.sampleSize, 1u);
  EXPECT_EQ(sound.scale, 1u);
  EXPECT_EQ(sound.rate, 3000u);
  EXPECT_EQ(sound.length, 2978u);
  EXPECT_EQ(sound.audio->blockAlign, 1u);
  // 2978 bytes at 3000 a second and 38 frames of 576 samples both come to about 0.9927 s.
  EXPECT_NEAR(*avi->seconds(1), 38 * 576 / 22050.0, 0.001);  // as long as before

  auto again = mendFramedMpegAudioHeader(path);
  ASSERT_TRUE(again.ok());
  EXPECT_FALSE(*again) << "a byte stream is left alone";
  EXPECT_FALSE(mendFramedMpegAudioHeader(path + ".missing").ok());
}

TEST(AviFileTest, LeavesFramesOfManyRatesDescribedByFrames) {
  const std::string path = test::makeTempDir("avi") + "/vbr.avi";
  test::writeFile(path, framedMp3Avi(variableRate));
  auto mended = mendFramedMpegAudioHeader(path);
  ASSERT_TRUE(mended.ok()) << mended.error();
  EXPECT_FALSE(*mended);
  // Still 0: the sound goes on being counted in frames.
  EXPECT_EQ(readAviSummary(path)->streams[1].sampleSize, 0u);
}

}  // namespace
}  // namespace velmora
