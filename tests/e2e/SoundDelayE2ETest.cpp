// The sound of an encode starts with its picture, whatever the source's
// sound and the encoder: one row per kind of source and per path through
// the encoder wrapper, each a marked source (tests/support/SyncMarks.h)
// encoded by the real program and measured from the decoded output alone.
// The MP3 encoder's start delay (1105 samples at the output's rate), the
// start of the source's own codec (AAC's 1024 samples of priming, MPEG
// audio's and AC-3's filter delays) and MEncoder's repeat of frames at a
// forced output rate each put the sound 0.01 to 0.1 s late, within the
// 0.08 s that a viewer forgives but not near the sound's start; every row
// sits within 0.015 s of the picture now.

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/CliProcess.h"
#include "tests/support/SyncMarks.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TodaysSources.h"

namespace velmora {
namespace {

namespace sync = test::sync;
using Args = std::vector<std::string>;

// Within a few milliseconds of the picture: what remains is the measure's
// own resolution (a millisecond) and the audio header's unit.
constexpr double kNearTheStart = 0.015;

struct Row {
  const char* what = "";
  std::function<sync::Source()> source{};
  Args options{};  // for `velmora-cli encode`, after the device
  const char* device = "PDA";
  sync::Part part{};
  double tolerance = kNearTheStart;
  int pictures = 0;  // the pictures the output must hold; 0: not counted
};

sync::Source marked(const Args& output, const char* extension, int sampleRate = 48000,
                    int channels = 2, double seconds = 6) {
  sync::SourceSpec spec;
  spec.seconds = seconds;
  spec.sampleRate = sampleRate;
  spec.channels = channels;
  spec.output = output;
  spec.extension = extension;
  return sync::makeSource(spec);
}

const Args kH264Aac = {"-c:v", "libx264", "-preset", "fast", "-c:a", "aac"};
// Every picture a keyframe: a cut starts on one.
const Args kH264AacIntra = {"-c:v", "libx264", "-preset", "fast", "-g", "1", "-c:a", "aac"};
const Args kMpeg2Mp2 = {"-c:v", "mpeg2video", "-b:v", "2M", "-c:a", "mp2"};
const Args kMpeg2Ac3 = {"-c:v", "mpeg2video", "-b:v", "2M", "-c:a", "ac3"};
const Args kAspMp3 = {"-c:v", "mpeg4", "-q:v", "4", "-c:a", "libmp3lame", "-b:a", "128k"};

const Row kRows[] = {
    {.what = "H.264 and AAC in MP4: LAME's delay and AAC's priming",
     .source = [] { return marked(kH264Aac, "mp4"); }},
    {.what = "HEVC and AAC in Matroska",
     .source =
         [] {
           return marked({"-c:v", "libx265", "-preset", "ultrafast", "-x265-params",
                          "log-level=error", "-c:a", "aac"},
                         "mkv");
         }},
    {.what = "H.264 and AAC in a transport stream, from its first picture",
     .source =
         [] {
           return marked({"-c:v", "libx264", "-preset", "fast", "-g", "50", "-c:a", "aac"}, "ts");
         }},
    {.what = "MPEG-2 and MPEG audio in a program stream",
     .source = [] { return marked(kMpeg2Mp2, "mpg"); }},
    {.what = "MPEG-2 and AC-3 in a program stream",
     .source = [] { return marked(kMpeg2Ac3, "mpg"); }},
    {.what = "MPEG-4 ASP and MP3 in AVI at 44.1 kHz",
     .source = [] { return marked(kAspMp3, "avi", 44100); }},
    {.what = "MJPEG and 8-bit PCM at 11025 Hz in AVI: LAME's delay at 11025 Hz",
     .source =
         [] {
           return marked({"-c:v", "mjpeg", "-q:v", "4", "-c:a", "pcm_u8"}, "avi", 11025, 1);
         }},
    {.what = "Theora and Vorbis in Ogg",
     .source =
         [] {
           return marked({"-c:v", "libtheora", "-q:v", "6", "-c:a", "libvorbis"}, "ogg");
         }},
    {.what = "VP9 and Opus in WebM",
     .source =
         [] {
           return marked(
               {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8", "-c:a", "libopus"},
               "webm");
         }},
    {.what = "a 44.1 kHz stereo MP3 for the PC",
     .source = [] { return marked(kH264Aac, "mp4"); },
     .device = "PC"},
    {.what = "the Archos container step keeps the encode's timing",
     .source = [] { return marked(kH264Aac, "mp4"); },
     .device = "Archos AV400/PMA400 series"},
    {.what = "a two-pass encode",
     .source = [] { return marked(kH264Aac, "mp4"); },
     .options = {"--two-pass"}},
    {.what = "an exact cut: the sound decoded by the player",
     .source =
         [] {
           return marked({"-c:v", "libx264", "-preset", "fast", "-g", "250", "-sc_threshold", "0",
                          "-c:a", "aac"},
                         "mp4", 48000, 2, 8);
         },
     .options = {"--start", "3", "--length", "4"},
     .part = {3, 4}},
    {.what = "an exact cut of Matroska: the player's seek places the sound by its time stamps",
     .source =
         [] {
           return marked({"-c:v", "libx264", "-preset", "fast", "-g", "250", "-sc_threshold", "0",
                          "-c:a", "aac"},
                         "mkv", 48000, 2, 8);
         },
     .options = {"--start", "3", "--length", "4"},
     .part = {3, 4}},
    {.what = "a cut on a keyframe of an MP4, its sound decoded by the player",
     .source = [] { return marked(kH264AacIntra, "mp4", 48000, 2, 8); },
     .options = {"--start", "3", "--length", "4"},
     .part = {3, 4}},
    {.what = "a cut on a keyframe of Matroska",
     .source = [] { return marked(kH264AacIntra, "mkv", 48000, 2, 8); },
     .options = {"--start", "3", "--length", "4"},
     .part = {3, 4}},
    {.what = "a cut on a keyframe of H.264 with B-frames: its sound from the keyframe's picture",
     .source =
         [] {
           return marked({"-c:v", "libx264", "-preset", "fast", "-g", "25", "-c:a", "aac"}, "mp4",
                         48000, 2, 8);
         },
     .options = {"--start", "3", "--length", "4"},
     .part = {3, 4},
     .pictures = 100},
    {.what = "a cut on the last keyframe of a long-GOP HEVC, to the file's end: every picture",
     .source =
         [] {
           return marked({"-c:v", "libx265", "-preset", "ultrafast", "-x265-params",
                          "keyint=250:min-keyint=250:scenecut=0:log-level=error", "-c:a", "aac"},
                         "mkv", 48000, 2, 20);
         },
     .options = {"--start", "10", "--length", "10"},
     .part = {10, 10},
     .pictures = 250},
    {.what = "an exact cut of a program stream, read from its first picture",
     .source = [] { return marked(kMpeg2Mp2, "mpg", 48000, 2, 8); },
     .options = {"--start", "4", "--length", "3"},
     .part = {4, 3}},
    // MEncoder repeats a picture once it is a whole frame behind, so the
    // pictures come 0 to 1 frame early (this source's, whose frames last
    // whole multiples of a frame, one): half a frame is taken out.
    {.what = "a variable-frame-rate phone video at a constant 30 frames a second",
     .source = test::media::variableRatePhoneVideo,
     .tolerance = 0.5 / 30 + kNearTheStart / 3},
    {.what = "an MP3 track copied from an AVI",
     .source = [] { return marked(kAspMp3, "avi", 44100); },
     .options = {"--audio-copy"}},
    {.what = "an MPEG audio track copied from a program stream",
     .source = [] { return marked(kMpeg2Mp2, "mpg"); },
     .options = {"--audio-copy"}},
    {.what = "an AC-3 track copied from a program stream",
     .source = [] { return marked(kMpeg2Ac3, "mpg"); },
     .options = {"--audio-copy"}},
    // A copied sound is cut at its own frames (24 to 32 ms), the nearest
    // to the asked start, and placed by the header to the sample.
    {.what = "a cut of a program stream, its MPEG audio copied",
     .source = [] { return marked(kMpeg2Mp2, "mpg", 48000, 2, 8); },
     .options = {"--start", "4", "--length", "3", "--audio-copy"},
     .part = {4, 3}},
    // Its pictures start a frame early (0.04 s), as they do with the sound
    // encoded; the sound is placed by the asked frame's time.
    {.what = "a cut of an AVI between keyframes, its MP3 copied",
     .source = [] { return marked(kAspMp3, "avi", 44100, 2, 8); },
     .options = {"--start", "4", "--length", "3", "--audio-copy"},
     .part = {4, 3},
     .tolerance = 0.08},
    {.what = "a cut of a program stream, its AC-3 copied",
     .source = [] { return marked(kMpeg2Ac3, "mpg", 48000, 2, 8); },
     .options = {"--start", "4", "--length", "3", "--audio-copy"},
     .part = {4, 3}},
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.what; }

class SoundDelayE2ETest : public ::testing::TestWithParam<Row> {};

TEST_P(SoundDelayE2ETest, TheSoundStartsWithThePicture) {
  for (const char* program : {"velmora-cli", "VidIzo", "velmora-mencoder"})
    ASSERT_TRUE(test::fileExists(test::binDir() + "/" + program)) << "build " << program;
  const Row& row = GetParam();
  const sync::Source source = row.source();
  const std::string output = test::makeTempDir("sound-delay") + "/out.avi";
  Args args{"encode", "--device", row.device};
  args.insert(args.end(), row.options.begin(), row.options.end());
  args.insert(args.end(), {"--output", output, source.path});
  const test::CliResult result = test::runCli(args);
  ASSERT_EQ(result.status, 0) << result.all() << "\n--- 2.txt\n"
                              << test::readFile(test::cliWorkDir() + "2.txt");
  const sync::Report report = sync::expectInSync(output, source, row.tolerance, row.part);
  if (row.pictures > 0) {
    EXPECT_EQ(static_cast<int>(report.pictures.size()), row.pictures) << report.describe();
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, SoundDelayE2ETest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                           return "Row" + std::to_string(info.index + 1);
                         });

}  // namespace
}  // namespace velmora
