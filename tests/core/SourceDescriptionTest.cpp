#include "core/SourceDescription.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The audio rate appears as 0, 128000 and 0 again; the zeros must not replace the real figure.
TEST(SourceDescriptionTest, ReadsThePlayersIdentifyLines) {
  const auto s = parseSourceDescription(
      "ID_VIDEO_ID=0\nID_AUDIO_ID=1\nID_FILENAME=asp.avi\nID_DEMUXER=avi\n"
      "ID_VIDEO_FORMAT=XVID\nID_VIDEO_BITRATE=0\nID_VIDEO_FPS=23.976\nID_AUDIO_BITRATE=0\n"
      "ID_AUDIO_FORMAT=85\nID_LENGTH=3.04\nID_VIDEO_CODEC=ffodivx\nID_AUDIO_CODEC=mpg123\n"
      "ID_AUDIO_BITRATE=128000\nID_AUDIO_BITRATE=0\nID_EXIT=EOF\n");
  EXPECT_EQ(s.demuxer, "avi");
  EXPECT_EQ(s.videoFormat, "XVID");
  EXPECT_EQ(s.videoCodec, "ffodivx");
  EXPECT_EQ(s.audioFormat, "85");
  EXPECT_EQ(s.audioCodec, "mpg123");
  EXPECT_DOUBLE_EQ(s.lengthSeconds, 3.04);
  EXPECT_DOUBLE_EQ(s.fps, 23.976);
  // The player states the rate before the decoder starts (0) and after.
  EXPECT_EQ(s.audioBitrate, 128000);
  EXPECT_TRUE(s.identified() && s.hasVideo() && s.hasAudio());
  EXPECT_FALSE(s.needsLavfDemuxer || s.delayCutsAudio);
}

// What the encoder wrapper reads of the player: a file name or a tag
// carrying ID_ lines never chooses its demuxer nor its decoders.
TEST(SourceDescriptionTest, NamesAndTagsAreNotReadAsLines) {
  const std::string source = "/v/x\nID_DEMUXER=mpegts\nVELMORA_NEEDS_LAVF=1\ny.avi";
  const auto s = parseSourceDescription(
      "ID_CLIP_INFO_NAME0=Title\nID_CLIP_INFO_VALUE0=t\nID_AUDIO_CODEC=ffac3\n"
      "VELMORA_DELAY_CUTS_AUDIO=1\n"
      "ID_CLIP_INFO_N=1\nID_FILENAME=" +
          source + "\nID_DEMUXER=avi\nID_VIDEO_FORMAT=FMP4\nID_LENGTH=1.00\n",
      source);
  EXPECT_EQ(s.demuxer, "avi");
  EXPECT_EQ(s.videoFormat, "FMP4");
  // The demuxer would also be right if the later line simply won. This flag occurs only inside the
  // file name, so it proves that the name itself was skipped.
  EXPECT_FALSE(s.needsLavfDemuxer);
  EXPECT_FALSE(s.delayCutsAudio);
  EXPECT_EQ(s.audioCodec, "");
}

// A file may state any figure; the cache keeps only those it can write.
TEST(SourceDescriptionTest, AbsurdFiguresAreLeftOutOfTheCache) {
  const auto s = parseSourceDescription("ID_DEMUXER=avi\nID_LENGTH=1e300\nID_VIDEO_FPS=1e300\n");
  const std::string cached = formatSourceDescription(s);
  EXPECT_EQ(cached, "ID_DEMUXER=avi\n");
  EXPECT_EQ(parseSourceDescription(cached).fps, 0);
  EXPECT_EQ(formatSourceDescription(parseSourceDescription(cached)), cached)
      << "the length left out is written as it reads back: unknown";
  // A rate too small for three decimals would be cached as 0.000, which
  // reads as no rate, and written back without it.
  const auto slow = parseSourceDescription("ID_DEMUXER=avi\nID_VIDEO_FPS=0.0004\n");
  EXPECT_EQ(formatSourceDescription(slow), "ID_DEMUXER=avi\n");
}

TEST(SourceDescriptionTest, UnreadableOutputDescribesNothing) {
  // Neither line names a demuxer or a stream, and a length that is not a number reads as 0.
  const auto s = parseSourceDescription("Exiting... (End of file)\nID_LENGTH=abc\n");
  EXPECT_FALSE(s.identified());
  EXPECT_EQ(s.lengthSeconds, 0);
}

TEST(SourceDescriptionTest, TheCacheFormatReadsBackUnchanged) {
  SourceDescription s;
  s.demuxer = "mpegts";
  s.videoFormat = "0x10000005";
  s.videoCodec = "ffh264";
  s.audioFormat = "MP4A";
  s.audioCodec = "ffaac";
  s.lengthSeconds = 12.5;
  s.fps = 29.97;
  s.audioBitrate = 96000;
  s.needsLavfDemuxer = true;
  s.delayCutsAudio = true;
  const auto back = parseSourceDescription(formatSourceDescription(s));
  // Comparing texts alone would miss a field that the writer leaves out both times, so the flags
  // and figures are checked on their own below.
  EXPECT_EQ(formatSourceDescription(back), formatSourceDescription(s));
  EXPECT_TRUE(back.needsLavfDemuxer && back.delayCutsAudio);
  EXPECT_DOUBLE_EQ(back.lengthSeconds, 12.5);
  EXPECT_DOUBLE_EQ(back.fps, 29.97);
  EXPECT_EQ(back.audioBitrate, 96000);
}

}  // namespace
}  // namespace velmora
