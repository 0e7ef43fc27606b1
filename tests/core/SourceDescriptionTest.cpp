#include "core/SourceDescription.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(SourceDescriptionTest, ReadsThePlayersIdentifyLines) {
  const auto s = parseSourceDescription(
      "ID_VIDEO_ID=0\nID_AUDIO_ID=1\nID_FILENAME=asp.avi\nID_DEMUXER=avi\n"
      "ID_VIDEO_FORMAT=XVID\nID_VIDEO_BITRATE=0\nID_AUDIO_FORMAT=85\nID_LENGTH=3.04\n"
      "ID_VIDEO_CODEC=ffodivx\nID_AUDIO_CODEC=mpg123\nID_EXIT=EOF\n");
  EXPECT_EQ(s.demuxer, "avi");
  EXPECT_EQ(s.videoFormat, "XVID");
  EXPECT_EQ(s.videoCodec, "ffodivx");
  EXPECT_EQ(s.audioFormat, "85");
  EXPECT_EQ(s.audioCodec, "mpg123");
  EXPECT_DOUBLE_EQ(s.lengthSeconds, 3.04);
  EXPECT_TRUE(s.identified() && s.hasVideo() && s.hasAudio());
  EXPECT_FALSE(s.needsLavfDemuxer || s.delayCutsAudio);
}

TEST(SourceDescriptionTest, UnreadableOutputDescribesNothing) {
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
  s.needsLavfDemuxer = true;
  s.delayCutsAudio = true;
  const auto back = parseSourceDescription(formatSourceDescription(s));
  EXPECT_EQ(formatSourceDescription(back), formatSourceDescription(s));
  EXPECT_TRUE(back.needsLavfDemuxer && back.delayCutsAudio);
  EXPECT_DOUBLE_EQ(back.lengthSeconds, 12.5);
}

}  // namespace
}  // namespace velmora
