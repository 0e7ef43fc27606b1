/*
 * Checks three ways of saving picture work: moving or dropping the deblocking filter, putting the
 * encoder on one thread, and judging whether deblocking is worth doing at all. The two rewriting
 * functions take an option text and return a new one, or nothing when it stays as it is. The
 * judgement combines the source's codec with the bits its video spends on each pixel.
 */
#include "core/PictureWork.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(PictureWorkTest, MovesTheDeblockingAfterTheScaleOrLeavesItOut) {
  struct Case {
    const char* filters;
    const char* deblocked;  // nullptr: left as it is
    const char* without;
  };
  // Only a pp=ac at the head of the chain with a scale after it is touched. Without a scale, or
  // with another filter in front, both variants return nothing.
  const Case cases[] = {
      {"pp=ac,scale=300:240,harddup", "scale=300:240,pp=ac,harddup", "scale=300:240,harddup"},
      // The crop belongs to the picture's geometry: the deblocking follows it.
      {"pp=ac,scale=704:384,crop=640:352,eq2=1.0:1.10:0.10:1.3,dsize=-1,harddup",
       "scale=704:384,crop=640:352,pp=ac,eq2=1.0:1.10:0.10:1.3,dsize=-1,harddup",
       "scale=704:384,crop=640:352,eq2=1.0:1.10:0.10:1.3,dsize=-1,harddup"},
      // Deinterlacing and inverse telecine stay on the full-size picture.
      {"pp=ac,pp=lb,pullup,softskip,scale=320:240,rotate=2",
       "pp=lb,pullup,softskip,scale=320:240,pp=ac,rotate=2",
       "pp=lb,pullup,softskip,scale=320:240,rotate=2"},
      {"scale=320:240,harddup", nullptr, nullptr},
      {"pp=ac,harddup", nullptr, nullptr},
      {"pp=lb,pp=ac,scale=320:240", nullptr, nullptr},
      {"", nullptr, nullptr},
  };
  // The same chain is run twice: true moves the filter, false removes it. The "(unchanged)" text
  // lets an empty result be compared as a string.
  for (const auto& c : cases) {
    const auto deblocked = deblockAfterScale(c.filters, true);
    const auto without = deblockAfterScale(c.filters, false);
    EXPECT_EQ(deblocked.value_or("(unchanged)"), c.deblocked ? c.deblocked : "(unchanged)")
        << c.filters;
    EXPECT_EQ(without.value_or("(unchanged)"), c.without ? c.without : "(unchanged)") << c.filters;
  }
}

TEST(PictureWorkTest, PutsTheEncoderOnOneThread) {
  struct Case {
    const char* options;
    const char* after;  // nullptr: left as it is
  };
  // Only a number other than 1 is rewritten. A missing threads option is not added, and a value
  // that is no number is left alone.
  const Case cases[] = {
      {"vcodec=mpeg4:mbd=1:last_pred=2:vstrict=1:threads=2:vmax_b_frames=0:vbitrate=248",
       "vcodec=mpeg4:mbd=1:last_pred=2:vstrict=1:threads=1:vmax_b_frames=0:vbitrate=248"},
      {"vcodec=mpeg4:threads=8", "vcodec=mpeg4:threads=1"},
      {"vcodec=mpeg4:threads=1:vbitrate=248", nullptr},
      {"vcodec=mpeg4:vbitrate=248", nullptr},
      {"vcodec=mpeg4:threads=x", nullptr},
  };
  for (const auto& c : cases)
    EXPECT_EQ(oneEncoderThread(c.options).value_or("(unchanged)"),
              c.after ? c.after : "(unchanged)")
        << c.options;
}

SourceDescription described(const char* codec, int width, int height, double fps, double seconds,
                            int audioBitrate) {
  SourceDescription s;
  s.demuxer = "mpegps";
  s.videoCodec = codec;
  s.width = width;
  s.height = height;
  s.fps = fps;
  s.lengthSeconds = seconds;
  s.audioBitrate = audioBitrate;
  return s;
}

TEST(PictureWorkTest, JudgesBlockinessFromTheCodecAndTheBitsPerPixel) {
  struct Case {
    const char* what;
    SourceDescription source;
    uint64_t bytes;
    bool helps;
  };
  // 60 s of 720x576 at 25 frames a second is 622 million pixels.
  const Case cases[] = {
      {"DVD at 6 Mb/s", described("ffmpeg2", 720, 576, 25, 60, 192000), 46'500'000, false},
      {"MPEG-2 at 800 kb/s", described("ffmpeg2", 720, 576, 25, 60, 192000), 7'440'000, true},
      {"MPEG-2 at 2.13 Mb/s, just above", described("ffmpeg2", 720, 576, 25, 60, 0), 16'000'000,
       false},
      {"MPEG-2 at 2.00 Mb/s, just below", described("ffmpeg2", 720, 576, 25, 60, 0), 15'000'000,
       true},
      {"MPEG-4 ASP at 300 kb/s", described("ffodivx", 640, 480, 25, 60, 128000), 3'200'000, true},
      {"H.264 at 600 kb/s deblocks itself", described("ffh264", 1280, 720, 25, 60, 128000),
       5'500'000, false},
      {"length unknown", described("ffmpeg2", 720, 576, 25, 0, 0), 46'500'000, true},
      {"frame rate unknown", described("ffmpeg2", 720, 576, 0, 60, 0), 46'500'000, true},
      {"audio alone above the file's rate", described("ffmpeg2", 720, 576, 25, 60, 9000000),
       46'500'000, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(deblockingHelps(c.source.videoCodec, videoBitsPerPixel(c.source, c.bytes)), c.helps)
        << c.what;
  // 46.5 MB are 372 million bits; less 192000 * 60 = 11.52 million for audio, 360.48 million
  // remain over 622.08 million pixels, or 0.579.
  EXPECT_NEAR(*videoBitsPerPixel(described("ffmpeg2", 720, 576, 25, 60, 192000), 46'500'000), 0.579,
              0.001);
}

}  // namespace
}  // namespace velmora
