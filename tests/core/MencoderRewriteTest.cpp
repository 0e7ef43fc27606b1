/*
 * Checks how a MEncoder command line is adapted before it runs. translateDivx4() replaces an
 * encoder, decideFixes() derives a MencoderFixes from the command and the SourceDescription,
 * applyFixes() edits the command in place and returns the changes, and rewriteNotice() puts those
 * into one line of text. Many tests look at the decision alone or fill in the fixes by hand, so
 * that deciding and applying can fail separately. The expected commands are compared as whole
 * strings, which makes the position of an inserted option part of the contract.
 */
#include "core/MencoderRewrite.h"

#include <gtest/gtest.h>

#include "tests/support/EncoderTestText.h"

#include "core/Text.h"

namespace velmora {
namespace {

using test::joined;
using test::words;

TEST(MencoderRewriteTest, TranslatesTheDivx4EncoderIntoLibavcodecMpeg4) {
  struct Case {
    const char* before;
    const char* after;
  };
  // br becomes vbitrate and pass becomes vpass, written after the bitrate whatever their order
  // was, while q has no counterpart and is dropped. Without -divx4opts there is nothing to replace
  // in place, so the new -lavcopts goes to the front.
  const Case cases[] = {
      {"in.avi -vf pp=ac,harddup -ovc divx4 -divx4opts q=5:br=248 -ffourcc DX50 -o o.avi",
       "in.avi -vf pp=ac,harddup -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=248 -ffourcc DX50 "
       "-o o.avi"},
      {"in.avi -nosound -ovc divx4 -divx4opts q=5:pass=1:br=1200 -o o.avi",
       "in.avi -nosound -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=1200:vpass=1 -o o.avi"},
      {"in.avi -ovc divx4 -divx4opts q=5:pass=2:br=1200 -o o.avi",
       "in.avi -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=1200:vpass=2 -o o.avi"},
      {"in.avi -ovc divx4 -o o.avi", "-lavcopts vcodec=mpeg4 in.avi -ovc lavc -o o.avi"},
  };
  for (const auto& c : cases) {
    MencoderCommand command(words(c.before));
    const auto note = translateDivx4(command);
    ASSERT_TRUE(note) << c.before;
    EXPECT_EQ(joined(command.args()), c.after);
    EXPECT_NE(note->find("-ovc lavc"), std::string::npos) << *note;
  }
  // Another encoder gives no note, and the arguments must come back unchanged.
  MencoderCommand xvid(words("in.avi -ovc xvid -xvidencopts bitrate=800 -o o.avi"));
  EXPECT_FALSE(translateDivx4(xvid));
  EXPECT_EQ(joined(xvid.args()), "in.avi -ovc xvid -xvidencopts bitrate=800 -o o.avi");
}

// Describes a source by its reader, codecs and formats at 25 frames per second. Size, length and
// file bytes keep their defaults; tests that depend on them set them afterwards.
SourceDescription source(const char* demuxer, const char* videoCodec, const char* videoFormat,
                         const char* audioCodec, const char* audioFormat) {
  SourceDescription s;
  s.demuxer = demuxer;
  s.videoCodec = videoCodec;
  s.videoFormat = videoFormat;
  s.audioCodec = audioCodec;
  s.audioFormat = audioFormat;
  s.fps = 25;
  return s;
}

// A command that encodes both streams and carries -delay 0.1, so the rows that use it can show
// whether the delay is dropped.
constexpr const char* kPda =
    "in -audio-preload 0.8 -delay 0.1 -srate 22050 -oac mp3lame -noodml -vf pp=ac,harddup "
    "-ovc lavc -lavcopts vcodec=mpeg4:vbitrate=248 -o out.avi";
// Has no -delay, which is why dropDelay stays false for it even where libavformat is chosen.
constexpr const char* kArchos =
    "in -oac mp3lame -noodml -vf pp=ac,harddup -ovc xvid -xvidencopts bitrate=1200 -o out.avi";
// Copies both streams and has a delay. Its output is an ordinary name, not the unfinished file of
// a container step.
constexpr const char* kCopy = "in -noodml -audio-preload 1.0 -delay 0.1 -ovc copy -oac copy -o o";

TEST(MencoderRewriteTest, DecidesTheReaderTheDelayAndTheThreadsFromTheSource) {
  struct Case {
    const char* what;
    SourceDescription src;
    std::string options;
    bool lavf;
    bool dropDelay;
    int threads;
  };
  // The choice needs the source and the command together. A transport stream goes to libavformat
  // with H.264 but not with MPEG-2, and a program stream goes there once its sound is copied. A
  // cut or a reader named in the command can turn that round again.
  const Case cases[] = {
      {"ASP in AVI", source("avi", "ffodivx", "XVID", "mpg123", "85"), kPda, true, true, 0},
      {"MJPEG+MP3 in AVI", source("avi", "ffmjpeg", "MJPG", "mpg123", "85"), kArchos, true, false,
       0},
      // An encode's sound has its known delays taken out in the header: the
      // profile's -delay, which stood for them, goes with any reader.
      {"MJPEG+PCM in AVI", source("avi", "ffmjpeg", "MJPG", "pcm", "1"), kPda, false, true, 0},
      {"WMV in ASF", source("asf", "ffwmv2", "WMV2", "ffwmav2", "353"), kPda, true, true, 0},
      {"H.264/AAC MP4", source("lavfpref", "ffh264", "H264", "ffaac", "MP4A"), kPda, false, true,
       2},
      {"Theora/Vorbis OGG", source("lavfpref", "fftheora", "theo", "ffvorbis", "22127"), kPda,
       false, true, 0},
      {"H.264/AAC TS", source("mpegts", "ffh264", "0x10000005", "ffaac", "MP4A"), kPda, true, true,
       2},
      {"MPEG-2 TS, MPEG audio", source("mpegts", "ffmpeg2", "0x10000002", "mpg123", "80"), kPda,
       false, true, 0},
      {"MPEG-2 PS", source("mpegps", "ffmpeg2", "0x10000002", "mpg123", "80"), kPda, false, true,
       0},
      {"MPEG-2 PS with AC-3", source("mpegps", "ffmpeg2", "0x10000002", "ffac3", "8192"), kPda,
       false, true, 0},
      {"MPEG-2 PS, its sound copied: libavformat copies it in step",
       source("mpegps", "ffmpeg2", "0x10000002", "mpg123", "80"),
       "in -oac copy -audio-preload 1.0 -ovc lavc -o out.avi", true, false, 0},
      {"MPEG-2 PS cut keeps the own reader (it starts at a byte)",
       source("mpegps", "ffmpeg2", "0x10000002", "mpg123", "80"),
       "in -ss  60  -endpos 600 -delay 0.1 -oac mp3lame -ovc lavc -o out.avi", false, true, 0},
      {"MPEG-2 PS cut copied: libavformat names the copy",
       source("mpegps", "ffmpeg2", "0x10000002", "mpg123", "80"),
       "in -ss  60  -endpos 600 -ovc copy -oac copy -o o", true, false, 0},
      {"a PS cut with its sound copied keeps the byte start",
       source("mpegps", "ffmpeg2", "0x10000002", "mpg123", "80"),
       "in -ss  60  -endpos 600 -oac copy -ovc lavc -o o", false, false, 0},
      {"MPEG-2 PS cut with the reader named",
       source("mpegps", "ffmpeg2", "0x10000002", "mpg123", "80"),
       "in -demuxer mpegps -ss  60  -endpos 600 -ovc lavc -o o", false, false, 0},
      {"MPEG-2 TS cut keeps its reader", source("mpegts", "ffmpeg2", "0x10000002", "mpg123", "80"),
       "in -ss  60  -endpos 600 -ovc lavc -o o", false, false, 0},
      {"copy keeps the own AVI reader", source("avi", "ffodivx", "XVID", "mpg123", "85"), kCopy,
       false, false, 0},
      // Nothing read differently, but the sound is still timed in the header.
      {"unidentified", SourceDescription{}, kPda, false, true, 0},
      // A forced rate is reached through the A/V correction, against which
      // the pictures a threaded decoder holds back put the picture late.
      {"H.264 at a forced rate: one decoder thread",
       source("lavfpref", "ffh264", "H264", "ffaac", "MP4A"), std::string(kPda) + " -ofps 23.976",
       false, true, 0},
      {"H.264 with every frame kept by the call",
       source("lavfpref", "ffh264", "H264", "ffaac", "MP4A"), std::string(kPda) + " -mc 0 -noskip",
       false, true, 2},
      // Each thread would show the subtitles a frame earlier.
      {"H.264 with burnt-in subtitles: one decoder thread",
       source("lavfpref", "ffh264", "H264", "ffaac", "MP4A"), std::string(kPda) + " -sub s.srt",
       false, true, 0},
  };
  for (const auto& c : cases) {
    // The last argument limits the decoder threads. With 2, H.264 can get two threads; 0 in the
    // result means that no thread option is added.
    const auto fixes = decideFixes(MencoderCommand(words(c.options)), c.src, 2);
    EXPECT_EQ(fixes.useLavfDemuxer, c.lavf) << c.what;
    EXPECT_EQ(fixes.dropDelay, c.dropDelay) << c.what;
    EXPECT_EQ(fixes.decoderThreads, c.threads) << c.what;
  }
}

// The changes for cuts, AC-3, stream copies and copied MP3 tracks.
TEST(MencoderRewriteTest, DecidesCutStartsDecodersAndCopyTiming) {
  struct Case {
    const char* what;
    SourceDescription src;
    std::string options;
    // The order of these flags is the order of the six values in each row.
    bool byteCut, keyframe, a52, noSync, delayInHeader, dump;
  };
  const auto ps = source("mpegps", "ffmpeg2", "0x10000002", "mpg123", "80");
  // Differs from ps in its sound alone, so a different decision for the two can come from nothing
  // but the AC-3 track.
  const auto psAc3 = source("mpegps", "ffmpeg2", "0x10000002", "ffac3", "8192");
  const auto mp4 = source("lavfpref", "ffh264", "H264", "ffaac", "MP4A");
  const auto aspAvi = source("avi", "ffodivx", "XVID", "mpg123", "85");
  const auto mkvAc3 = source("mkv", "ffh264", "avc1", "ffac3", "8192");
  // With this cut a program stream is entered at a byte position and an MP4 at a keyframe. The -sb
  // variant below turns the byte cut off, because the command then names its own start.
  const std::string cut = "in -ss  3  -endpos 10 -oac mp3lame -ovc lavc -o o.avi";
  const Case cases[] = {
      {"PS cut starts at a byte", ps, cut, true, false, false, true, false, false},
      {"PS cut at 0 is no cut", ps, "in -ss 0 -endpos 10 -oac mp3lame -ovc lavc -o o", false, false,
       false, false, false, false},
      {"PS cut with -sb given", ps, cut + " -sb 4096", false, false, false, false, false, false},
      {"MP4 cut seeks back to a keyframe", mp4, cut, false, true, false, false, false, false},
      {"AC-3 from the PS reader: liba52", psAc3, kPda, false, false, true, false, false, false},
      {"AC-3 through libavformat keeps its decoder", psAc3, std::string(kPda) + " -demuxer lavf",
       false, false, false, false, false, false},
      {"AC-3 with -ac given", psAc3, std::string(kPda) + " -ac ffac3", false, false, false, false,
       false, false},
      {"AC-3 copied from MKV: no sync correction", mkvAc3,
       "in -oac copy -audio-preload 1.0 -ovc lavc -o o", false, false, false, true, false, false},
      {"container step: delay into the header", aspAvi, kCopy, false, false, false, true, true,
       false},
      {"MP3 copied from an AVI read through libavformat", aspAvi,
       "in -oac copy -audio-preload 1.0 -vf harddup -ovc lavc -o o", false, false, false, true,
       false, true},
      // The pipe's frame timing is the stream's (a soft-pulldown film repeats
      // frames): no correction by the sound, unless the call changes the rate.
      {"title set pipe: liba52, no sync correction", SourceDescription{},
       "-demuxer 2 -oac mp3lame -ovc lavc -o o -", false, false, true, true, false, false},
      {"title set pipe at a forced rate", SourceDescription{},
       "-demuxer 2 -ofps 25 -oac mp3lame -ovc lavc -o o -", false, false, true, false, false,
       false},
      {"title set pipe through inverse telecine", SourceDescription{},
       "-demuxer 2 -vf pullup,softskip -oac mp3lame -ovc lavc -o o -", false, false, true, false,
       false, false},
      {"a pipe of another reader", SourceDescription{},
       "-demuxer lavf -oac mp3lame -ovc lavc -o o -", false, false, false, false, false, false},
      {"title set pipe copied", SourceDescription{}, "-demuxer 2 -oac copy -ovc lavc -o o -", false,
       false, false, true, false, false},
  };
  for (const auto& c : cases) {
    // decideFixes() says which kind of start is needed. The position itself is not checked here;
    // the test that applies the fixes fills it in by hand.
    const auto f = decideFixes(MencoderCommand(words(c.options)), c.src, 2);
    EXPECT_EQ(f.byteCut, c.byteCut) << c.what;
    EXPECT_EQ(f.seekToKeyframe, c.keyframe) << c.what;
    EXPECT_EQ(f.a52Decoder, c.a52) << c.what;
    EXPECT_EQ(f.noSyncCorrection, c.noSync) << c.what;
    EXPECT_EQ(f.audioDelayInHeader, c.delayInHeader) << c.what;
    EXPECT_EQ(f.dumpAudio, c.dump) << c.what;
  }
}

// The container step copies the streams the encode has just put in step: the
// profile's delay would move the sound ahead of the picture. The sync repair
// (any other copy) shifts the sound on purpose and keeps it, in the header.
TEST(MencoderRewriteTest, TheContainerStepKeepsTheTimingOfTheStreamsItCopies) {
  const auto asp = source("avi", "ffodivx", "XVID", "mp3", "85");
  // The names are those jobFiles() gives a posix job with a container step: the encoded streams go
  // in and the unfinished part comes out.
  const std::string step =
      "/o/clip.avi.velmora-streams -noodml -audio-preload 1.0 -delay 0.1 -ovc copy -oac copy "
      "-ffourcc XVID -o /o/clip.avi.velmora-part";
  auto fixes = decideFixes(MencoderCommand(words(step)), asp, 2);
  EXPECT_TRUE(fixes.delayTakenOutInHeader);
  // The delay is dropped and not moved. Setting audioDelayInHeader as well would bring back the
  // shift that the encode has already taken out.
  EXPECT_TRUE(fixes.dropDelay);
  EXPECT_FALSE(fixes.audioDelayInHeader);
  const auto unidentified = decideFixes(MencoderCommand(words(step)), SourceDescription{}, 2);
  EXPECT_TRUE(unidentified.dropDelay && !unidentified.audioDelayInHeader)
      << "whether or not the streams could be identified";
  MencoderCommand command(words(step));
  // applyFixes() has to run before the options are examined, because it is the call that changes
  // the command.
  const std::string notice = rewriteNotice(applyFixes(fixes, asp, command));
  EXPECT_FALSE(command.hasOption("-delay"));
  EXPECT_FALSE(command.hasOption("-audio-delay"));
  EXPECT_TRUE(command.hasOption("-audio-preload"));
  EXPECT_NE(notice.find("-delay 0.1 left out"), std::string::npos) << notice;

  // Both streams are copied here too, but between ordinary file names, so the delay is kept and
  // goes into the header.
  const std::string repair =
      "/o/clip.avi -noodml -audio-preload 1.0 -delay 0.2 -ovc copy -oac copy -o /o/r.avi";
  fixes = decideFixes(MencoderCommand(words(repair)), asp, 2);
  EXPECT_FALSE(fixes.delayTakenOutInHeader);
  EXPECT_TRUE(fixes.audioDelayInHeader);
}

// A title set piped through cat: MEncoder's program stream reader looks for
// its streams, then returns to the start, which only a cache lets it do.
TEST(MencoderRewriteTest, APipedProgramStreamIsReadThroughACache) {
  const std::string pipe = "-demuxer 2 -oac mp3lame -ovc lavc -o o -";
  // The cache is added for a program stream on standard input when the command says nothing about
  // caching. An explicit -cache or -nocache is respected, and another reader or a regular file
  // does not need it.
  EXPECT_TRUE(decideFixes(MencoderCommand(words(pipe)), SourceDescription{}, 2).pipeCache);
  EXPECT_FALSE(
      decideFixes(MencoderCommand(words("-cache 64 " + pipe)), SourceDescription{}, 2).pipeCache);
  EXPECT_FALSE(
      decideFixes(MencoderCommand(words("-nocache " + pipe)), SourceDescription{}, 2).pipeCache);
  EXPECT_FALSE(decideFixes(MencoderCommand(words("-demuxer lavf -oac mp3lame -ovc lavc -o o -")),
                           SourceDescription{}, 2)
                   .pipeCache);
  auto ps = source("mpegps", "ffmpeg2", "0x10000002", "mpg123", "80");
  EXPECT_FALSE(decideFixes(MencoderCommand(words(kPda)), ps, 2).pipeCache) << "a file is re-read";

  MencoderCommand command(words(pipe));
  // Only this one fix is set, so the comparison below shows its effect alone: the option goes to
  // the very front and the rest keeps its order.
  MencoderFixes fixes;
  fixes.pipeCache = true;
  const std::string notice = rewriteNotice(applyFixes(fixes, SourceDescription{}, command));
  EXPECT_EQ(joined(command.args()), "-cache 8192 " + pipe);
  EXPECT_NE(notice.find("-cache 8192"), std::string::npos) << notice;
}

// Theora through libavformat: a picture that is not a whole number of 16x16
// blocks loses its first pictures unless the decoder's cropping is left off.
TEST(MencoderRewriteTest, TheoraOfAnyPictureSizeKeepsItsFirstPictures) {
  struct Case {
    const char* what;
    int width, height;
    std::string options;
    bool uncropped;
  };
  const std::string pda = kPda;
  // Either side can break the rule: 120 / 16 is 7.5, 360 / 16 is 22.5 and 170 / 16 is 10.625,
  // whereas 320x240 is exactly 20 by 15 blocks. The later rows keep the 160x120 picture and show
  // what in the command turns the fix off.
  const Case cases[] = {
      {"160x120", 160, 120, pda, true},
      {"640x360", 640, 360, pda, true},
      {"170x128", 170, 128, pda, true},
      {"whole blocks", 320, 240, pda, false},
      {"own Ogg reader", 160, 120, pda + " -demuxer ogg", false},
      {"a decoder named", 160, 120, pda + " -vc theora", false},
      {"libavcodec options of the call's own", 160, 120, pda + " -lavdopts o=skip_frame=none",
       false},
      {"video copy", 160, 120, "in -oac mp3lame -ovc copy -o o", false},
  };
  for (const auto& c : cases) {
    auto theora = source("lavfpref", "fftheora", "theo", "ffvorbis", "22127");
    theora.width = c.width;
    theora.height = c.height;
    EXPECT_EQ(decideFixes(MencoderCommand(words(c.options)), theora, 2).uncroppedTheora,
              c.uncropped)
        << c.what;
  }
  // The command already has -lavdopts. The new setting must be joined to its value with a colon,
  // so that "fast" is not lost.
  MencoderCommand command(words(pda + " -lavdopts fast"));
  MencoderFixes fixes;
  fixes.uncroppedTheora = true;
  const std::string notice = rewriteNotice(applyFixes(fixes, SourceDescription{}, command));
  EXPECT_EQ(command.optionValue("-lavdopts"), "fast:o=apply_cropping=0");
  EXPECT_NE(notice.find("Theora decoded with -lavdopts o=apply_cropping=0"), std::string::npos)
      << notice;
}

TEST(MencoderRewriteTest, AppliesCutStartsAndCopyTiming) {
  struct Case {
    const char* what;
    std::string before;
    MencoderFixes fixes;
    std::string after;
    const char* noticeHolds;
  };
  // A start at a byte replaces -ss by -sb, and the seconds appear in the notice alone. -endpos
  // stays as it was.
  MencoderFixes byte;
  byte.byteCut = true;
  byte.cutByte = 112640;
  byte.cutByteSeconds = 2.48;
  byte.noSyncCorrection = true;
  // The two times differ on purpose: keyframeStart is the value written after -ss, while
  // keyframeSeconds is the time of the keyframe reached, which the notice reports.
  MencoderFixes keyframe;
  keyframe.keyframeStart = 1.5;
  keyframe.keyframeSeconds = 0;
  // The sign turns round when the delay moves into the header: -delay 0.2 becomes -audio-delay
  // -0.2. Because the video is copied, -mc 0 comes without the -noskip that the byte cut gets.
  MencoderFixes copy;
  copy.audioDelayInHeader = true;
  copy.noSyncCorrection = true;
  // The sound is read from the extracted file, so the command gains -audiofile and loses -aid 2
  // together with its value.
  MencoderFixes dump;
  dump.audioFile = "/tmp/track";
  const Case cases[] = {
      {"byte cut", "in -ss 3 -endpos 10 -o o", byte, "-noskip -mc 0 -sb 112640 in -endpos 10 -o o",
       "the group of pictures at 2.48 s"},
      {"keyframe cut", "in -ss 3 -endpos 10 -o o", keyframe, "in -ss 1.50 -endpos 10 -o o",
       "starts at 0.00 s, the keyframe at or before the asked 3 s"},
      {"copy", "in -delay 0.2 -ovc copy -oac copy -o o", copy,
       "-mc 0 -audio-delay -0.2 in -ovc copy -oac copy -o o", "-audio-delay -0.2"},
      {"dump", "in -aid 2 -oac copy -o o", dump, "-audiofile /tmp/track in -oac copy -o o",
       "/tmp/track"},
  };
  for (const auto& c : cases) {
    MencoderCommand command(words(c.before));
    const std::string notice = rewriteNotice(applyFixes(c.fixes, SourceDescription{}, command));
    EXPECT_EQ(joined(command.args()), c.after) << c.what;
    EXPECT_NE(notice.find(c.noticeHolds), std::string::npos) << c.what << ": " << notice;
  }
}

TEST(MencoderRewriteTest, RespectsWhatTheCallAlreadySaysAndWhatEarlierRunsLearned) {
  const auto h264 = source("lavfpref", "ffh264", "H264", "ffaac", "MP4A");
  // The command already chooses four threads. The result 0 leaves that choice untouched, and the
  // next check gives 0 because one thread needs no option.
  auto fixes =
      decideFixes(MencoderCommand(words(std::string(kPda) + " -lavdopts threads=4")), h264, 2);
  EXPECT_EQ(fixes.decoderThreads, 0);
  EXPECT_EQ(decideFixes(MencoderCommand(words(kPda)), h264, 1).decoderThreads, 0);

  const auto asf = source("asf", "ffwmv2", "WMV2", "ffwmav2", "353");
  // The same source with the plain command goes to libavformat; naming a reader is enough to
  // prevent that.
  EXPECT_FALSE(decideFixes(MencoderCommand(words(std::string(kPda) + " -demuxer asf")), asf, 2)
                   .useLavfDemuxer);

  auto ps = source("mpegps", "ffmpeg2", "0x10000002", "mpg123", "80");
  // This program stream would normally keep its own reader. The flag overrides that choice, and
  // the delay is dropped along with it.
  ps.needsLavfDemuxer = true;
  fixes = decideFixes(MencoderCommand(words(kPda)), ps, 2);
  EXPECT_TRUE(fixes.useLavfDemuxer && fixes.dropDelay);
  ps.needsLavfDemuxer = false;
  // This flag concerns the delay alone, so the program stream's own reader has to stay.
  ps.delayCutsAudio = true;
  fixes = decideFixes(MencoderCommand(words(kPda)), ps, 2);
  EXPECT_TRUE(!fixes.useLavfDemuxer && fixes.dropDelay);
}

TEST(MencoderRewriteTest, AppliesTheFixesAndSaysSoInOneLine) {
  MencoderCommand command(words(kPda + std::string(" -lavdopts fast")));
  MencoderFixes fixes;
  // Three fixes that touch different places: the reader is put at the front, -delay goes with its
  // value, and threads=2 is joined to the existing -lavdopts.
  fixes.useLavfDemuxer = fixes.dropDelay = true;
  fixes.decoderThreads = 2;
  const auto changes = applyFixes(fixes, source("mpegts", "ffh264", "", "", ""), command);
  EXPECT_EQ(joined(command.args()),
            "-demuxer lavf in -audio-preload 0.8 -srate 22050 -oac mp3lame -noodml -vf "
            "pp=ac,harddup -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=248 -o out.avi "
            "-lavdopts fast:threads=2");
  ASSERT_EQ(changes.size(), 3u);
  const std::string notice = rewriteNotice(changes);
  EXPECT_TRUE(startsWith(notice, kWrapperNoticePrefix));
  // The first line break is also the last character, so the notice is exactly one finished line.
  EXPECT_EQ(notice.find('\n'), notice.size() - 1);
  EXPECT_NE(notice.find("-demuxer lavf"), std::string::npos);
  EXPECT_NE(notice.find("-delay 0.1"), std::string::npos);
  EXPECT_NE(notice.find("threads=2"), std::string::npos);
  // Without changes there is no text at all, not even the prefix.
  EXPECT_EQ(rewriteNotice({}), "");
}

// The line the PDA profile writes, and what the wrapper runs for each kind
// of source.
TEST(MencoderRewriteTest, RunsTheLighterPictureWorkThatKeepsThePicture) {
  // The starting point for most rows: pp=ac runs before the scale, the scaler is 9 and the encoder
  // has two threads. Filtering after the scale means 300x240 = 72000 pixels a frame instead of
  // 720x576 = 414720, less than a fifth of the work.
  const std::string line =
      "in -oac mp3lame -noodml -vf pp=ac,scale=300:240,harddup -sws 9 -ovc lavc -lavcopts "
      "vcodec=mpeg4:mbd=1:vstrict=1:threads=2:vbitrate=248 -ffourcc DX50 -o out.avi";
  auto blocky = source("mpegps", "ffmpeg2", "0x10000002", "mpg123", "80");
  blocky.width = 720;
  blocky.height = 576;
  blocky.fps = 25;
  blocky.lengthSeconds = 60;
  // 6,000,000 bytes in 60 seconds are 800 kbit/s, which counts as blocky for MPEG-2 at this size.
  // The dvd source below differs only in its bytes and reaches 6000 kbit/s, so its pp=ac is
  // removed.
  blocky.fileBytes = 6'000'000;
  auto dvd = blocky;
  dvd.fileBytes = 45'000'000;
  // Keeps the low data rate and changes only the codec: a low rate alone does not make a source
  // blocky, and pp=ac goes.
  auto h264 = blocky;
  h264.videoCodec = "ffh264";
  struct Case {
    const char* what;
    std::string command;
    SourceDescription source;
    // Null skips the comparison of the command, for rows where the notice says enough. A null
    // notice is stricter: the text must then not mention picture work at all.
    const char* after;
    const char* notice;
  };
  // Where the pictures are encoded, the scaler becomes 2 and fixpts is added as the last filter.
  // dsize stays directly behind the scale it belongs to. In the copy row no picture passes through
  // the filters, so -vf and -sws remain as they were.
  const Case cases[] = {
      {"blocky MPEG-2", line, blocky,
       "-noskip -mc 0 in -oac mp3lame -noodml -vf scale=300:240,pp=ac,harddup,fixpts -sws 2 -ovc "
       "lavc -lavcopts vcodec=mpeg4:mbd=1:vstrict=1:threads=1:vbitrate=248 -ffourcc DX50 -o "
       "out.avi",
       "picture work: the encoder on one thread, pp=ac after the scale, the bicubic scaler"},
      {"DVD", line, dvd,
       "-noskip -mc 0 in -oac mp3lame -noodml -vf scale=300:240,harddup,fixpts -sws 2 -ovc lavc "
       "-lavcopts vcodec=mpeg4:mbd=1:vstrict=1:threads=1:vbitrate=248 -ffourcc DX50 -o out.avi",
       "no pp=ac"},
      {"H.264", line, h264, nullptr, "no pp=ac"},
      // Nothing known of the source: it may be blocky.
      {"unidentified", line, SourceDescription{}, nullptr, "pp=ac after the scale"},
      {"title set on standard input", replaceAll(line, "in ", "- "), SourceDescription{},
       "- -oac mp3lame -noodml -vf scale=300:240,pp=ac,harddup,fixpts -sws 2 -ovc lavc -lavcopts "
       "vcodec=mpeg4:mbd=1:vstrict=1:threads=1:vbitrate=248 -ffourcc DX50 -o out.avi",
       "pp=ac after the scale"},
      // XviD's threads were not measured: they stay.
      {"XviD",
       "in -vf pp=ac,scale=300:240,dsize=-1,harddup -sws 9 -ovc xvid -xvidencopts "
       "profile=asp5:threads=2:bitrate=248 -o out.avi",
       dvd,
       "-noskip -mc 0 in -vf scale=300:240,dsize=-1,harddup,fixpts -sws 2 -ovc xvid -xvidencopts "
       "profile=asp5:threads=2:bitrate=248 -o out.avi",
       "picture work: no pp=ac (not a blocky source), the bicubic scaler"},
      {"video copy", "in -vf pp=ac,scale=300:240 -sws 9 -ovc copy -oac copy -o out.avi", dvd,
       "-mc 0 -demuxer lavf in -vf pp=ac,scale=300:240 -sws 9 -ovc copy -oac copy -o out.avi",
       nullptr},
  };
  for (const auto& c : cases) {
    MencoderCommand command(words(c.command));
    // A limit of 1 keeps decoder threads out of the expected commands, so the threads=1 seen there
    // is the encoder's.
    const auto fixes = decideFixes(command, c.source, 1);
    const std::string notice = rewriteNotice(applyFixes(fixes, c.source, command));
    if (c.after) {
      EXPECT_EQ(joined(command.args()), c.after) << c.what;
    }
    if (c.notice) {
      EXPECT_NE(notice.find(c.notice), std::string::npos) << c.what << ": " << notice;
    } else {
      EXPECT_EQ(notice.find("picture work"), std::string::npos) << c.what << ": " << notice;
    }
  }
}

}  // namespace
}  // namespace velmora
