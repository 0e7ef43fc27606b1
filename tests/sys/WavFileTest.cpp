/*
 * Shortens, pads and cuts small generated WAV files on disk, then checks the bytes left behind.
 * The samples count up from one, so the value at an index tells how far the sound has moved. In
 * the first two tests the edits work on one file in turn, so each expectation rests on what the
 * calls before it left.
 */
#include "platform/WavFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

// A 16-bit mono WAV at 1000 Hz whose samples count 1, 2, 3 ...
std::string wav(int samples) {
  // Lowest byte first, as RIFF stores numbers: le(1000, 4) gives e8 03 00 00.
  auto le = [](uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(v >> (8 * i));
    return out;
  };
  std::string data;
  for (int i = 1; i <= samples; ++i) data += le(static_cast<uint32_t>(i), 2);
  // The RIFF size leaves out its own first 8 bytes, hence 36 and not 44: 100 samples give 236.
  return "RIFF" + le(36 + static_cast<uint32_t>(data.size()), 4) + "WAVEfmt " + le(16, 4) +
         le(1, 2) + le(1, 2) + le(1000, 4) + le(2000, 4) + le(2, 2) + le(16, 2) + "data" +
         le(static_cast<uint32_t>(data.size()), 4) + data;
}

// The index is not checked against the file's length, so the tests assert the size before they
// call this.
int16_t sample(const std::string& file, int index) {
  int16_t value = 0;
  std::memcpy(&value, file.data() + 44 + 2 * index, 2);
  return value;
}

TEST(WavFileTest, DropsOrPadsTheStartAndKeepsTheHeaderTrue) {
  const std::string dir = test::makeTempDir("wav");
  const std::string path = dir + "/s.wav";
  test::writeFile(path, wav(100));
  ASSERT_TRUE(moveWavStart(path, 0.010));  // 10 samples fewer
  std::string moved = test::readFile(path);
  ASSERT_EQ(moved.size(), 44u + 2 * 90);
  EXPECT_EQ(sample(moved, 0), 11);
  EXPECT_EQ(moved.substr(40, 4), std::string("\xb4\x00\x00\x00", 4));  // 180 data bytes

  ASSERT_TRUE(moveWavStart(path, -0.005));  // 5 samples of silence first
  moved = test::readFile(path);
  ASSERT_EQ(moved.size(), 44u + 2 * 95);
  EXPECT_EQ(sample(moved, 4), 0);
  EXPECT_EQ(sample(moved, 5), 11);

  ASSERT_TRUE(moveWavStart(path, 0.0001));  // less than a sample: as it was
  EXPECT_EQ(test::readFile(path), moved);
  // One second is 1000 samples and only 95 remain; the call still succeeds and leaves the bare
  // header.
  ASSERT_TRUE(moveWavStart(path, 1));  // more than all of it: no sound left
  EXPECT_EQ(test::readFile(path).size(), 44u);
}

TEST(WavFileTest, EndsAfterTheLengthAsked) {
  const std::string dir = test::makeTempDir("wav");
  const std::string path = dir + "/s.wav";
  test::writeFile(path, wav(100));
  ASSERT_TRUE(endWavAfter(path, 0.060));  // 60 samples kept
  const std::string ended = test::readFile(path);
  ASSERT_EQ(ended.size(), 44u + 2 * 60);
  EXPECT_EQ(sample(ended, 59), 60);
  EXPECT_EQ(ended.substr(40, 4), std::string("\x78\x00\x00\x00", 4));  // 120 data bytes
  EXPECT_EQ(ended.substr(4, 4), std::string("\x9c\x00\x00\x00", 4));   // 36 + 120
  ASSERT_TRUE(endWavAfter(path, 1));  // longer than the sound: as it was
  EXPECT_EQ(test::readFile(path), ended);
  EXPECT_FALSE(endWavAfter(dir + "/missing.wav", 1));
}

TEST(WavFileTest, RefusesWhatIsNotPcmWav) {
  const std::string dir = test::makeTempDir("wav");
  test::writeFile(dir + "/x.wav", "not a wav file at all");
  EXPECT_FALSE(moveWavStart(dir + "/x.wav", 0.1));
  EXPECT_FALSE(moveWavStart(dir + "/missing.wav", 0.1));
}

}  // namespace
}  // namespace velmora
