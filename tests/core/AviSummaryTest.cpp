#include "core/AviSummary.h"

#include <gtest/gtest.h>

#include "tests/support/AviBytes.h"

namespace velmora {
namespace {

using namespace test::avi;

// MEncoder's layout: a DX50 video at 25 fps and an MP3 byte stream at 16000 B/s.
std::string headerList() {
  const std::string video = streamHeader("vids", "DX50", 1, 25, 75, 0) +
                            chunk("strf", le32(40) + le32(320) + le32(240) + le16(1) + le16(24) +
                                              "DX50" + std::string(20, '\0'));
  // The audio header gives 0 where the video gives 75 frames, so its playing time has to come from
  // the index. The explicit length 4 keeps the NUL bytes that a plain literal would lose.
  const std::string audio =
      streamHeader("auds", std::string("U\0\0\0", 4), 1, 16000, 0, 1) +
      chunk("strf", le16(0x55) + le16(2) + le32(44100) + le32(16000) + le16(1) + le16(0) + le16(0));
  return chunk("avih", std::string(56, '\0')) + list("strl", video) + list("strl", audio);
}

std::string indexEntry(const char* id, uint32_t offset, uint32_t size) {
  return std::string(id, 4) + le32(0x10) + le32(offset) + le32(size);
}

TEST(AviSummaryTest, ReadsStreamsAndMeasuresThemByTheIndex) {
  auto streams = parseAviHeaderList(headerList(), 1000);
  ASSERT_TRUE(streams.ok()) << streams.error();
  ASSERT_EQ(streams->size(), 2u);
  const AviStream& video = (*streams)[0];
  EXPECT_EQ(video.type, "vids");
  ASSERT_TRUE(video.video);
  EXPECT_EQ(video.video->width, 320);
  EXPECT_EQ(video.video->height, 240);
  EXPECT_EQ(video.video->compression, "DX50");
  const AviStream& audio = (*streams)[1];
  ASSERT_TRUE(audio.audio);
  EXPECT_EQ(audio.audio->formatTag, 0x55);
  EXPECT_EQ(audio.audio->avgBytesPerSec, 16000u);
  EXPECT_GT(audio.strhOffset, 1000u);
  EXPECT_GT(audio.strfOffset, audio.strhOffset);

  std::string index;
  // Chunk 10 has size 0: it still takes up a frame's time, so it counts for the duration but not
  // as a non-empty chunk.
  for (int i = 0; i < 75; ++i) index += indexEntry("00dc", 4 + i * 100, i == 10 ? 0 : 90);
  for (int i = 0; i < 6; ++i) index += indexEntry("01wb", 8000 + i * 8000, 8000);
  // An entry without a stream number must leave the counts alone: stream 0 still has 75 chunks.
  index += indexEntry("rec ", 0, 0);
  AviSummary summary;
  summary.streams = std::move(streams).value();
  summary.chunks = countAviIndex(index);
  summary.hasIndex = true;
  EXPECT_EQ(summary.chunks[0].chunks, 75u);
  EXPECT_EQ(summary.chunks[0].nonEmptyChunks, 74u);
  EXPECT_EQ(summary.chunks[0].firstChunkOffset, 4u);
  EXPECT_EQ(summary.streamOf("auds"), 1);
  EXPECT_DOUBLE_EQ(*summary.seconds(0), 3.0);  // 75 frames / 25
  EXPECT_DOUBLE_EQ(*summary.seconds(1), 3.0);  // 48000 bytes / 16000
  summary.streams[1].sampleSize = 0;           // a frame per chunk: what the header says
  EXPECT_DOUBLE_EQ(*summary.seconds(1), 6.0 / 16000);
  // The counts are still filled in, but without this flag no duration is given.
  summary.hasIndex = false;
  EXPECT_FALSE(summary.seconds(0));
}

TEST(AviSummaryTest, RefusesDamagedHeaderLists) {
  const std::string good = headerList();
  EXPECT_FALSE(parseAviHeaderList("", 0).ok());
  // The cut leaves the last list shorter than the size it states.
  EXPECT_FALSE(parseAviHeaderList(good.substr(0, good.size() - 20), 0).ok());
  EXPECT_FALSE(parseAviHeaderList(chunk("avih", std::string(56, '\0')), 0).ok());
  EXPECT_FALSE(parseAviHeaderList(list("strl", chunk("strh", "short")), 0).ok());
}

TEST(AviSummaryTest, AFormatIsLocatedWhereItWasRead) {
  // A second "strf" too short to hold a format: the mend of the audio
  // header writes 8 bytes at the format's offset + 8, which there would land
  // in the chunks after it.
  const std::string audio =
      streamHeader("auds", "    ", 1, 16000, 0, 1) +
      chunk("strf", le16(0x2000) + le16(2) + le32(48000) + le32(16000) + le16(1) + le16(0)) +
      chunk("strf", "??");
  auto streams = parseAviHeaderList(list("strl", audio), 0);
  ASSERT_TRUE(streams.ok()) << streams.error();
  ASSERT_TRUE((*streams)[0].audio);
  EXPECT_EQ((*streams)[0].audio->formatTag, 0x2000);
  EXPECT_EQ((*streams)[0].strfOffset, 12u + 64u + 8u);  // list and strl words, strh, strf's own
}

TEST(AviSummaryTest, TheMostNegativeHeightIsReadAsTheLargest) {
  // Negative heights are top-down rows; this one has no positive int.
  const std::string video = streamHeader("vids", "DX50", 1, 25, 75, 0) +
                            chunk("strf", le32(40) + le32(320) + le32(0x80000000u) + le16(1) +
                                              le16(24) + "DX50" + std::string(20, '\0'));
  auto streams = parseAviHeaderList(list("strl", video), 0);
  ASSERT_TRUE(streams.ok()) << streams.error();
  ASSERT_TRUE((*streams)[0].video);
  EXPECT_EQ((*streams)[0].video->height, INT32_MAX);
}

TEST(AviSummaryTest, ReadsTheByteRateOfAnAc3Frame) {
  // Sync word, CRC, then sample rate code 0 (48 kHz) and frame size code.
  EXPECT_EQ(ac3BytesPerSecond(std::string("\x0B\x77\x00\x00\x14", 5)), 24000u);  // 192 kbit/s
  EXPECT_EQ(ac3BytesPerSecond(std::string("\x0B\x77\x00\x00\x1E", 5)), 56000u);  // 448 kbit/s
  // The top two bits of the fifth byte are the rate code and the low six the frame size code: 0x14
  // is size code 20, and 0xD4 is the same size code with rate code 3. The explicit length 5 is
  // needed because the literals contain NUL bytes.
  EXPECT_FALSE(ac3BytesPerSecond(std::string("\xFF\xFB\x90\x00\x14", 5)));       // MP3
  EXPECT_FALSE(ac3BytesPerSecond(std::string("\x0B\x77\x00\x00\xD4", 5)));       // rate code 3
  EXPECT_FALSE(ac3BytesPerSecond(std::string("\x0B\x77", 2)));
}

}  // namespace
}  // namespace velmora
