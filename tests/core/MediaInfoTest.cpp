/*
 * Feeds captured and hand-written player logs to parseIdentifyLog() and checks the Identification
 * it builds. Parsing goes line by line from a set of start values, so a key that is missing keeps
 * its default and the order of the lines can matter. Numbers that cannot be converted end in an
 * error instead of a result. The last two tests cover helpers that need no log: formatFramerate()
 * for the rate text and adaptAudio() for the settings suggested by a poor sound track.
 */
#include "core/MediaInfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace velmora {
namespace {

using Strings = std::vector<std::string>;

// Captured from the player on the generated Matroska clip (two audio streams
// with languages, one subtitle stream).
constexpr const char* kMkvLog = R"(MPlayer UNKNOWN-12 (C) 2000-2023 MPlayer Team

Playing v1-two-audio-one-subtitle.mkv.
libavformat version 59.27.100 (external)
libavformat file format detected.
ID_VIDEO_ID=0
[lavf] stream 0: video (h264), -vid 0
ID_AUDIO_ID=0
ID_AID_0_LANG=eng
[lavf] stream 1: audio (aac), -aid 0, -alang eng
ID_AUDIO_ID=1
ID_AID_1_LANG=fre
[lavf] stream 2: audio (aac), -aid 1, -alang fre
ID_SUBTITLE_ID=0
ID_SID_0_LANG=ger
[lavf] stream 3: subtitle (srt), -sid 0, -slang ger
VIDEO:  [H264]  160x120  0bpp  25.000 fps    0.0 kbps ( 0.0 kbyte/s)
ID_VIDEO_CODEC=ffh264
Clip info:
 ENCODER: Lavf59.27.100
ID_CLIP_INFO_NAME0=ENCODER
ID_CLIP_INFO_VALUE0=Lavf59.27.100
ID_CLIP_INFO_N=1
Load subtitles in ./
ID_FILENAME=v1-two-audio-one-subtitle.mkv
ID_DEMUXER=lavfpref
ID_VIDEO_FORMAT=H264
ID_VIDEO_BITRATE=0
ID_VIDEO_WIDTH=160
ID_VIDEO_HEIGHT=120
ID_VIDEO_FPS=25.000
ID_VIDEO_ASPECT=0.0000
ID_AUDIO_FORMAT=MP4A
ID_AUDIO_BITRATE=0
ID_AUDIO_RATE=48000
ID_AUDIO_NCH=1
ID_START_TIME=0.00
ID_LENGTH=2.02
ID_SEEKABLE=1
ID_CHAPTERS=0
AUDIO: 48000 Hz, 1 ch, floatle, 0.0 kbit/0.00% (ratio: 0->192000)
ID_AUDIO_BITRATE=0
ID_AUDIO_RATE=48000
ID_AUDIO_NCH=1
Selected audio codec: [ffaac] afm: ffmpeg (FFmpeg AAC (MPEG-2/MPEG-4 Audio))
ID_AUDIO_CODEC=ffaac
Starting playback...
Movie-Aspect is 1.33:1 - prescaling to correct movie aspect.
ID_VIDEO_ASPECT=1.3333
VO: [null] 160x120 => 160x120 Planar YV12


Exiting... (End of file)
ID_EXIT=EOF
)";

// Captured from the player on the first VOB of the dvdauthor title set: the
// AC-3 stream is 128, MPEG-2 has a hexadecimal format code, the aspect comes
// only after the first frame.
constexpr const char* kVobLog = R"(Playing VTS_01_1.VOB.
ID_VIDEO_ID=0
ID_AUDIO_ID=128
MPEG-PS file format detected.
VIDEO:  MPEG2  352x288  (aspect 3)  25.000 fps  9000.0 kbps (1125.0 kbyte/s)
ID_VIDEO_CODEC=ffmpeg2
Load subtitles in VIDEO_TS/
ID_FILENAME=VIDEO_TS/VTS_01_1.VOB
ID_DEMUXER=mpegps
ID_VIDEO_FORMAT=0x10000002
ID_VIDEO_BITRATE=9000000
ID_VIDEO_WIDTH=352
ID_VIDEO_HEIGHT=288
ID_VIDEO_FPS=25.000
ID_VIDEO_ASPECT=0.0000
ID_AUDIO_FORMAT=8192
ID_AUDIO_BITRATE=0
ID_AUDIO_RATE=0
ID_AUDIO_NCH=0
ID_START_TIME=0.53
ID_LENGTH=0.08
ID_SEEKABLE=1
ID_CHAPTERS=0
AUDIO: 48000 Hz, 2 ch, floatle, 192.0 kbit/6.25% (ratio: 24000->384000)
ID_AUDIO_BITRATE=192000
ID_AUDIO_RATE=48000
ID_AUDIO_NCH=2
Selected audio codec: [ffac3] afm: ffmpeg (FFmpeg AC-3)
ID_AUDIO_CODEC=ffac3
Starting playback...
Movie-Aspect is undefined - no prescaling applied.
Movie-Aspect is 1.78:1 - prescaling to correct movie aspect.
ID_VIDEO_ASPECT=1.7778
VO: [null] 352x288 => 512x288 Planar YV12
ID_EXIT=EOF
)";

// For logs that must parse. A failure is recorded with the parser's error, and a default
// Identification is returned so that the caller's checks can go on without dereferencing a failed
// result.
Identification parsed(std::string_view log, std::string_view source = {}) {
  auto result = parseIdentifyLog(log, source);
  EXPECT_TRUE(result.ok()) << result.error();
  return result.ok() ? *result : Identification{};
}

// The player prints some keys twice, first with a placeholder and later with the real value. Here
// ID_VIDEO_ASPECT is 0.0000 and then 1.3333, and the later one must win.
TEST(MediaInfo, ReadsStreamsLanguagesAndTheLastValueOfEachKey) {
  const Identification id = parsed(kMkvLog);
  const EnumVid& v = id.VidInfo;
  EXPECT_TRUE(id.videoIdentified);
  EXPECT_EQ(id.audioStreams, (Strings{"Stream 0: eng", "Stream 1: fre"}));
  EXPECT_EQ(v.dsMediaAudioStreams, 2);
  EXPECT_TRUE(id.offersAudioChooser());
  // This is text and not the number of streams: it is "0" although two streams are listed.
  EXPECT_EQ(id.nb_audio, "0");
  EXPECT_EQ(id.subtitleStreams, Strings{"Subtitle 0: ger"});
  EXPECT_EQ(v.dsMediaSubStreams, 1);
  EXPECT_EQ(v.dsMediaVideoFourCC, "H264");
  // The name is looked up from the format code. A code without a name gives "Unknown Codec", as in
  // the VOB test, while a log without a format line keeps the start value "UNKNOWN".
  EXPECT_EQ(v.dsMediaVideoComp, "Intel Conferencing");
  EXPECT_EQ(v.dsMediaBitrate, 0);
  EXPECT_EQ(v.dsMediaVideoWidth, "160");
  EXPECT_EQ(v.dsMediaVideoHeight, "120");  // 160 * 1000 div 1333
  EXPECT_DOUBLE_EQ(v.dsMediaVideoAspect, 1.3333);
  // The tag comes from the decoder name in ID_AUDIO_CODEC, put in capitals, whereas
  // dsMediaAudioFormat below holds the text of ID_AUDIO_FORMAT.
  EXPECT_EQ(v.dsMediaAudioFormatTag, "FFAAC");
  EXPECT_EQ(v.dsMediaAudioFormat, "MP4A");
  EXPECT_EQ(v.dsMediaAudioHertz, "48000");
  EXPECT_EQ(v.dsMediaAudioChannels, "1");
  EXPECT_EQ(v.dsMediaAudioBitrate, 0);
  EXPECT_FALSE(v.dsMediaAudioVBR);
  // The length 2.02 is cut to whole seconds before anything is derived from it, so Vidsize is 2 *
  // 1000 = 2000 and not 2020.
  EXPECT_EQ(v.dsMediaDuration, 2);
  EXPECT_EQ(id.Vidsize, 2000);
  EXPECT_EQ(id.VidsizeDVD, 2);
  EXPECT_EQ(id.FourCC, "H264");
  EXPECT_EQ(id.Framerate, "25.000");
  // Not filled by identification.
  EXPECT_EQ(v.dsMediaVideoMajorType, "Video");
  EXPECT_EQ(v.dsMediaAudioMajorType, "Audio");
  EXPECT_EQ(v.dsMediaFileSize, 0);
  EXPECT_EQ(v.dsMediaTimeShift, -1);
}

TEST(MediaInfo, ReadsADvdVob) {
  const Identification id = parsed(kVobLog);
  const EnumVid& v = id.VidInfo;
  // No language line follows this stream, so its entry has no suffix; a single stream also offers
  // no choice.
  EXPECT_EQ(id.audioStreams, Strings{"Stream 128"});
  EXPECT_FALSE(id.offersAudioChooser());
  EXPECT_EQ(v.dsMediaVideoFourCC, "0x10000002");
  EXPECT_EQ(v.dsMediaVideoComp, "Unknown Codec");
  EXPECT_EQ(v.dsMediaBitrate, 9000);
  // The aspect is cut to thousandths, not rounded: 1.7778 becomes 1777 and 352000 div 1777 is 198.
  // Rounding to 1778 would give 197.
  EXPECT_EQ(v.dsMediaVideoHeight, "198");  // display height: 352 * 1000 div 1777
  // The first ID_AUDIO_BITRATE is 0; the second, 192000, replaces it and is divided by 1000.
  EXPECT_EQ(v.dsMediaAudioBitrate, 192);
  EXPECT_FALSE(v.dsMediaAudioVBR);
  // Putting the decoder name ffac3 in capitals would give "FFAC3", so this format needs its own
  // rule.
  EXPECT_EQ(v.dsMediaAudioFormatTag, "AC3");  // format 8192, whatever decoder reads it
  // 0.08 seconds is cut to 0, and Vidsize follows it.
  EXPECT_EQ(v.dsMediaDuration, 0);
  EXPECT_EQ(id.Vidsize, 0);
}

TEST(MediaInfo, WithoutOutputTheStartValuesRemain) {
  // An empty or useless log is not an error. The parse succeeds and videoIdentified is what tells
  // a caller that the values below are mere defaults.
  for (const char* log : {"", "\n\n", "MPlayer crashed\n", "ID_EXIT=EOF\n"}) {
    const Identification id = parsed(log);
    const EnumVid& v = id.VidInfo;
    EXPECT_FALSE(id.videoIdentified);
    EXPECT_EQ(v.dsMediaVideoWidth, "720");
    EXPECT_EQ(v.dsMediaVideoHeight, "576");
    EXPECT_EQ(v.dsMediaDuration, 60);
    EXPECT_EQ(v.dsMediaVideoFourCC, "UNKNOWN");
    EXPECT_EQ(v.dsMediaVideoComp, "UNKNOWN");
    EXPECT_EQ(v.dsMediaAudioFormatTag, "UNKNOWN");
    EXPECT_EQ(v.dsMediaAudioHertz, "48000");
    EXPECT_EQ(v.dsMediaAudioChannels, "2");
    EXPECT_EQ(v.dsMediaAudioBitrate, 320);
    // The variable rate flag starts as true; a bitrate line sets it anew, even when the rate is 0.
    EXPECT_TRUE(v.dsMediaAudioVBR);
    EXPECT_EQ(v.dsMediaBitrate, 9999);
    EXPECT_DOUBLE_EQ(v.FPS, 25.0);
    EXPECT_EQ(id.Vidsize, 60000);
    EXPECT_EQ(id.Framerate, "25.000");
    EXPECT_EQ(id.FourCC, "UNKNOWN");
  }
}

TEST(MediaInfo, AppliesTheValueRules) {
  // One log and the checks on its result. Every log is parsed from fresh start values, so the rows
  // do not influence each other. The height rows divide as before: 720000 div 1333 is 540, and
  // 720000 div 1777 is 405.
  struct Case {
    const char* log;
    std::function<void(const Identification&)> check;
  };
  const Case cases[] = {
      {"ID_VIDEO_WIDTH=0\nID_VIDEO_HEIGHT=0\n",
       [](auto& id) {
         // A size of 0 means unknown and leaves the start values in place.
         EXPECT_EQ(id.VidInfo.dsMediaVideoWidth, "720");
         EXPECT_EQ(id.VidInfo.dsMediaVideoHeight, "576");
       }},
      {"ID_AUDIO_BITRATE=128000\n",
       [](auto& id) {
         EXPECT_EQ(id.VidInfo.dsMediaAudioBitrate, 128);
         EXPECT_FALSE(id.VidInfo.dsMediaAudioVBR);
       }},
      {"ID_AUDIO_BITRATE=127999\n",
       [](auto& id) {
         // The bitrate is cut, not rounded, to 127. One bit per second below 128000 is enough to
         // make the track count as variable.
         EXPECT_EQ(id.VidInfo.dsMediaAudioBitrate, 127);
         EXPECT_TRUE(id.VidInfo.dsMediaAudioVBR);
       }},
      {"ID_AUDIO_BITRATE=0\n",
       [](auto& id) {
         EXPECT_EQ(id.VidInfo.dsMediaAudioBitrate, 0);
         EXPECT_FALSE(id.VidInfo.dsMediaAudioVBR);
       }},
      {"ID_LENGTH=0.50\n",
       [](auto& id) {
         EXPECT_EQ(id.VidInfo.dsMediaDuration, 0);
         EXPECT_EQ(id.Vidsize, 0);
       }},
      {"ID_LENGTH=5400.76\n", [](auto& id) { EXPECT_EQ(id.VidInfo.dsMediaDuration, 5400); }},
      {"ID_LENGTH=-13088\n",
       [](auto& id) {
         // A negative length is taken as 0, unlike one that is too large, which stops the parse.
         EXPECT_EQ(id.VidInfo.dsMediaDuration, 0);
         EXPECT_EQ(id.Vidsize, 0);
       }},
      {"ID_VIDEO_WIDTH=720\nID_VIDEO_HEIGHT=576\nID_VIDEO_ASPECT=0.0000\n",
       [](auto& id) { EXPECT_EQ(id.VidInfo.dsMediaVideoHeight, "576"); }},
      {"ID_VIDEO_WIDTH=720\nID_VIDEO_ASPECT=1.3333\n",
       [](auto& id) { EXPECT_EQ(id.VidInfo.dsMediaVideoHeight, "540"); }},
      {"ID_VIDEO_WIDTH=720\nID_VIDEO_ASPECT=1.7778\n",
       [](auto& id) { EXPECT_EQ(id.VidInfo.dsMediaVideoHeight, "405"); }},
      // The aspect uses the width known at its line: the start value 720 here.
      {"ID_VIDEO_ASPECT=1.7778\nID_VIDEO_WIDTH=352\n",
       [](auto& id) { EXPECT_EQ(id.VidInfo.dsMediaVideoHeight, "405"); }},
      {"ID_VIDEO_FPS=23,976\n", [](auto& id) { EXPECT_EQ(id.Framerate, "23.976"); }},
      {"ID_VIDEO_FPS=29.970\nID_VIDEO_FPS=119.88\n",
       [](auto& id) { EXPECT_EQ(id.Framerate, "119.880"); }},
      {"ID_VIDEO_BITRATE=1999\n", [](auto& id) { EXPECT_EQ(id.VidInfo.dsMediaBitrate, 1); }},
      {"ID_AUDIO_CODEC=mp3\nID_AUDIO_RATE=abc\nID_AUDIO_NCH=6\n",
       [](auto& id) {
         // This decoder name has no "ff" prefix, and it too is simply put in capitals.
         EXPECT_EQ(id.VidInfo.dsMediaAudioFormatTag, "MP3");
         EXPECT_EQ(id.VidInfo.dsMediaAudioHertz, "abc");  // kept as text, never converted here
         EXPECT_EQ(id.VidInfo.dsMediaAudioChannels, "6");
       }},
      // The same stream twice counts once, also after it received a language.
      {"ID_AUDIO_ID=1\nID_AUDIO_ID=1\nID_AID_1_LANG=eng\nID_AUDIO_ID=1\nID_AUDIO_ID=12\n",
       [](auto& id) {
         // The comparison has to look at the whole number: "Stream 12" begins like "Stream 1" but
         // is a stream of its own.
         EXPECT_EQ(id.audioStreams, (Strings{"Stream 1: eng", "Stream 12"}));
         EXPECT_EQ(id.VidInfo.dsMediaAudioStreams, 2);
       }},
      {"ID_SUBTITLE_ID=3\nID_SUBTITLE_ID=3\nID_SID_3_LANG=fre\n",
       [](auto& id) {
         // Subtitles are not merged as audio streams are. A repeated id adds a second entry, and
         // the language line then reaches both.
         EXPECT_EQ(id.subtitleStreams, (Strings{"Subtitle 3: fre", "Subtitle 3: fre"}));
         EXPECT_EQ(id.VidInfo.dsMediaSubStreams, 2);
       }},
      {"ID_AUDIO_ID=128\r\nID_AID_128_LANG=en\r\nID_LENGTH=12.5\r\n",
       [](auto& id) {
         // Windows line ends are removed before the value is read; otherwise the language would
         // end in a carriage return.
         EXPECT_EQ(id.audioStreams, Strings{"Stream 128: en"});
         EXPECT_EQ(id.VidInfo.dsMediaDuration, 12);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.log);
    c.check(parsed(c.log));
  }
}

TEST(MediaInfo, NumbersThatDoNotConvertStopTheParse) {
  // The reasons differ. Some values are not numbers, and "nan" is refused although it names a
  // floating-point value. An aspect of 0.0005 becomes 0 thousandths, which cannot divide. The huge
  // width fits 64 bits, but not after the multiplication by 1000. A bitrate must be whole, and a
  // length of 99999999999 is past the 32-bit range.
  for (const char* log : {
           "ID_VIDEO_BITRATE=fast\n",
           "ID_VIDEO_FPS=abc\n",
           "ID_VIDEO_FPS=nan\n",
           "ID_VIDEO_ASPECT=wide\n",
           "ID_VIDEO_ASPECT=0.0005\n",  // a zero divisor
           "ID_VIDEO_WIDTH=wide\nID_VIDEO_ASPECT=1.5\n",
           "ID_VIDEO_WIDTH=5764607523977176893\nID_VIDEO_ASPECT=1.5\n",  // found by fuzzing
           "ID_VIDEO_WIDTH=-720\nID_VIDEO_ASPECT=1.5\n",
           "ID_AUDIO_BITRATE=1.5\n",
           "ID_LENGTH=\n",
           "ID_LENGTH=99999999999\n",
       }) {
    auto result = parseIdentifyLog(log);
    ASSERT_FALSE(result.ok()) << log;
    // The message has to name the key, so that the bad line can be found in a long log.
    EXPECT_NE(result.error().find("ID_"), std::string::npos) << result.error();
  }
  // A width the player never gives whole is harmless while no aspect follows.
  EXPECT_TRUE(parseIdentifyLog("ID_VIDEO_WIDTH=wide\nID_VIDEO_ASPECT=0\n").ok());
}

// The player echoes the file name ("Playing ...", ID_FILENAME, the subtitle
// folder); a name must never be read as identification lines.
TEST(MediaInfo, FileNamesInTheOutputAreNotReadAsLines) {
  // The line breaks make parts of this name look like real lines. Read as such, ID_LENGTH=abc
  // would stop the parse and ID_AUDIO_ID=7 would add a stream.
  const std::string source = "/films/x\nID_LENGTH=abc\nID_AUDIO_ID=7/ID_VIDEO_FPS=x.avi";
  // The name is echoed three times, the second time cut after its last slash, as the folder
  // searched for subtitles. The genuine lines come after the last echo and must still be read.
  const std::string log = "Playing " + source +
                          ".\nLoad subtitles in /films/x\nID_LENGTH=abc\nID_AUDIO_ID=7/\n"
                          "ID_FILENAME=" +
                          source + "\nID_AUDIO_ID=0\nID_VIDEO_FORMAT=XVID\nID_LENGTH=2.00\n";
  // The parser gets the source name as well, since the log alone does not show where an echoed
  // name ends.
  const Identification id = parsed(log, source);
  EXPECT_EQ(id.audioStreams, Strings{"Stream 0"});
  EXPECT_EQ(id.VidInfo.dsMediaDuration, 2);

  // Without a line break the name stays inside lines that are not ID_ lines.
  const Identification plain =
      parsed("Playing /films/ID_LENGTH.avi.\nLoad subtitles in /ID_VIDEO_FPS/\nID_LENGTH=3.0\n");
  EXPECT_EQ(plain.VidInfo.dsMediaDuration, 3);
}

// The file's tags are echoed as they are: a title holding line breaks and
// ID_ lines adds no stream and changes no value, however many tags follow.
TEST(MediaInfo, TagsInTheOutputAreNotReadAsLines) {
  // The ID_CLIP_INFO_N line closes the tags. ID_AUDIO_ID=7 stands before it, inside the title, and
  // would appear as a second stream; ID_AUDIO_ID=1 stands after it and counts.
  const std::string log =
      "ID_VIDEO_ID=0\nID_CLIP_INFO_NAME0=Title\nID_CLIP_INFO_VALUE0=evil\nID_AUDIO_ID=7\n"
      "ID_LENGTH=9999\nID_CLIP_INFO_NAME1=Artist\nID_CLIP_INFO_VALUE1=a\nID_SID_3_LANG=de\n"
      "ID_CLIP_INFO_N=2\nID_DEMUXER=avi\nID_AUDIO_ID=1\nID_LENGTH=2.00\n";
  const Identification id = parsed(log);
  EXPECT_EQ(id.audioStreams, Strings{"Stream 1"});
  EXPECT_EQ(id.VidInfo.dsMediaDuration, 2);
}

TEST(MediaInfo, FramerateHasFiveSignificantDigitsAndThreeDecimals) {
  // The value is first rounded to five significant digits and then printed with three decimals, so
  // 12345.678 becomes 12346 and then "12346.000", while 119.88 merely gains a zero.
  const std::pair<double, const char*> cases[] = {
      {25, "25.000"},
      {23.976023976, "23.976"},
      {119.88, "119.880"},
      {29.97002997, "29.970"},
      {0, "0.000"},
      {0.5, "0.500"},
      {12345.678, "12346.000"},
      {59.94, "59.940"},
      {14.985, "14.985"},
  };
  for (const auto& [fps, text] : cases) EXPECT_EQ(formatFramerate(fps), text) << fps;
}

TEST(MediaInfo, PoorAudioLowersTheAudioSettings) {
  struct Case {
    const char* channels;
    const char* hertz;
    const char* device;
    std::optional<int> quality;
    std::optional<int> sampleRate;
  };
  // One channel suggests quality 2. A rate up to 32100 suggests 1 and overrides the channel rule,
  // as the row with 1 channel at 16000 shows. The two lowest rates also choose a sample rate
  // position. The last row has the same poor sound but another device, and nothing is changed.
  const Case cases[] = {
      {"2", "48000", "PDA", {}, {}},
      {"1", "44100", "PDA", 2, {}},
      {"2", "32100", "PDA", 1, {}},
      {"2", "32101", "PDA", {}, {}},
      {"2", "22050", "PDA", 1, {}},
      {"1", "16000", "PDA", 1, 6},
      {"2", "11025", "PDA", 1, 7},
      {"1", "abc", "PDA", 2, {}},  // a rate that is not whole stops after the channel test
      {"1", "11025", "iRiver H340", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.channels) + " ch " + c.hertz + " " + c.device);
    EnumVid info;
    info.dsMediaAudioChannels = c.channels;
    info.dsMediaAudioHertz = c.hertz;
    const AudioAdaption adaption = adaptAudio(info, c.device);
    // An empty optional means that the setting is left alone, which is not the same as position 0.
    EXPECT_EQ(adaption.audioQualityPosition, c.quality);
    EXPECT_EQ(adaption.sampleRatePosition, c.sampleRate);
  }
}

}  // namespace
}  // namespace velmora
