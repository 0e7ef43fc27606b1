/*
 * Builds a small AVI in memory, writes it to a temporary folder, and checks both how its streams
 * are measured and how a wrong AC-3 header is mended. Both tests start from the same bytes, whose
 * audio length is wrong by design, so the expected seconds follow from the figures in
 * copiedAc3Avi.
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
  const std::string video = streamHeader("vids", "    ", 1, 25, 25, 0) +
                            chunk("strf", le32(40) + le32(160) + le32(120) + le16(1) + le16(24) +
                                              "DX50" + std::string(20, '\0'));
  // The stated 18432000 bytes/s is 24000 * 768, while 192 kbit/s is really 24000 bytes/s.
  const std::string audio = streamHeader("auds", "    ", 1, 24000, 25, 0) +
                            chunk("strf", le16(0x2000) + le16(2) + le32(48000) + le32(18432000) +
                                              le16(1) + le16(32) + le16(0));
  // The explicit length 5 keeps the zero bytes, at which a plain C string would end; 5 + 763 makes
  // the 768 bytes of one frame.
  const std::string frame = std::string("\x0B\x77\x00\x00\x14", 5) + std::string(763, '\x55');
  std::string movi = "movi";
  std::string index;
  for (int i = 0; i < 25; ++i) {
    // Each offset is taken before its chunk is appended and counts from the "movi" word: the first
    // video chunk is at 4, the first audio chunk at 4 + 8 + 100 = 112.
    index += "00dc" + le32(0x10) + le32(static_cast<uint32_t>(movi.size())) + le32(100);
    movi += chunk("00dc", std::string(100, '\x01'));
    index += "01wb" + le32(0x10) + le32(static_cast<uint32_t>(movi.size())) + le32(768);
    movi += chunk("01wb", frame);
  }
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
  // 25 frames at a rate of 25 over a scale of 1 make one second.
  EXPECT_DOUBLE_EQ(*avi->seconds(0), 1.0);
  EXPECT_NEAR(*avi->seconds(1), 25.0 / 24000, 1e-9);  // what players are told

  // 200 bytes end inside the headers, so this has to fail rather than give a partial summary.
  test::writeFile(path + ".cut", copiedAc3Avi().substr(0, 200));
  EXPECT_FALSE(readAviSummary(path + ".cut").ok()) << "the header list is cut short";
  test::writeFile(path + ".txt", "RIFF but not an AVI file at all");
  EXPECT_FALSE(readAviSummary(path + ".txt").ok());
  EXPECT_FALSE(readAviSummary(path + ".missing").ok());
}

TEST(AviFileTest, MendsACopiedAc3HeaderOnce) {
  const std::string path = test::makeTempDir("avi") + "/copy.avi";
  test::writeFile(path, copiedAc3Avi());
  auto mended = mendCopiedAc3Header(path);
  ASSERT_TRUE(mended.ok()) << mended.error();
  ASSERT_TRUE(*mended);
  EXPECT_NE((*mended)->find("24000 bytes/s"), std::string::npos) << **mended;
  auto avi = readAviSummary(path);
  ASSERT_TRUE(avi.ok());
  // 25 frames * 768 bytes = 19200 bytes, which last 0.8 s; before mending, the same stream
  // measured about a millisecond.
  EXPECT_NEAR(*avi->seconds(1), 0.8, 1e-9);  // 19200 bytes at 24000 B/s
  EXPECT_EQ(avi->streams[1].audio->avgBytesPerSec, 24000u);
  EXPECT_EQ(avi->streams[1].sampleSize, 1u);

  // The second call succeeds but holds no message, which tells "nothing to mend" apart from the
  // failure of a missing file.
  auto again = mendCopiedAc3Header(path);
  ASSERT_TRUE(again.ok());
  EXPECT_FALSE(*again) << "a right header is left alone";
  EXPECT_FALSE(mendCopiedAc3Header(path + ".missing").ok());
}

}  // namespace
}  // namespace velmora
