// The timing of what the encoder wrapper runs, on the sources people have
// today: the picture in step with the sound, every frame of the source kept,
// the part asked for, the bitrate asked for. One row per fault found; each
// failed before its mend. The real program encodes a marked source
// (tests/support/SyncMarks.h) and the output is measured from its decoded
// pictures and sound only. The decoder may use every core of the machine:
// the rows pass on two cores and on fifteen.

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/CliProcess.h"
#include "tests/support/OutputProbe.h"
#include "tests/support/SyncMarks.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

namespace sync = test::sync;
using Args = std::vector<std::string>;

// Returns what velmora-cli printed.
std::string encode(Args args, const std::string& output, const sync::Source& source) {
  args.insert(args.begin(), {"encode", "--device", "PDA"});
  args.insert(args.end(), {"--output", output, source.path});
  const test::CliResult result = test::runCli(args);
  EXPECT_EQ(result.status, 0) << result.all() << "\n--- 2.txt\n"
                              << test::readFile(test::cliWorkDir() + "2.txt");
  return result.out;
}

// Every frame of the source, in order, in step with the sound.
void expectWholeAndInStep(const std::string& output, const sync::Source& source) {
  const sync::Report r = sync::expectInSync(output, source);
  EXPECT_EQ(static_cast<int>(r.pictures.size()), source.frames) << r.describe();
  EXPECT_EQ(r.firstSourceFrame(), 0) << r.describe();
  EXPECT_EQ(r.lastSourceFrame(), source.frames - 1) << r.describe();
  EXPECT_EQ(r.repeatedPictures() + r.skippedFrames() + r.backwardSteps(), 0) << r.describe();
}

// The part from `start` for `length` seconds: its first picture the source's
// at the asked start (within a frame), every frame of it once, in step.
void expectThePart(const std::string& output, const sync::Source& source, double start,
                   double length) {
  const sync::Report r =
      sync::expectInSync(output, source, 0.08, {.start = start, .length = length});
  const auto first = r.firstPictureSeconds(source);
  ASSERT_TRUE(first) << r.describe();
  EXPECT_NEAR(*first, start, source.frameSeconds() * 1.01) << r.describe();
  EXPECT_NEAR(static_cast<double>(r.pictures.size()), length * source.fps, 1) << r.describe();
  EXPECT_EQ(r.repeatedPictures() + r.skippedFrames() + r.backwardSteps(), 0) << r.describe();
}

// The start the last script's encoder line asked ("-ss  N ", the preview's
// is drawn at random), from the script left in the working directory.
double askedStart() {
  const std::string script = test::readFile(test::cliWorkDir() + "temp.bat");
  const auto at = script.find("-ss  ");
  return at == std::string::npos ? -1 : std::stod(script.substr(at + 5));
}

// The video's bitrate, kbit/s, as ffprobe reads the output.
double videoKbits(const std::string& output) {
  const test::Probe probed = test::probe(output);
  const auto* video = probed.first("video");
  return video ? static_cast<double>(video->bitRate) / 1000 : 0;
}

const Args kH264 = {"-c:v", "libx264", "-preset", "fast", "-c:a", "aac"};  // B-frames, as phones
// One keyframe per 250 frames (10 s), as the encoders' defaults give.
const Args kLongGopHevc = {"-c:v",         "libx265",
                           "-preset",      "ultrafast",
                           "-x265-params", "keyint=250:min-keyint=250:scenecut=0:log-level=error",
                           "-c:a",         "aac"};
const Args kLongGopH264 = {"-c:v", "libx264",       "-preset", "fast", "-g",
                           "250",  "-sc_threshold", "0",       "-c:a", "aac"};
const Args kHevc = {"-c:v",         "libx265",         "-preset", "ultrafast",
                    "-x265-params", "log-level=error", "-c:a",    "aac"};

struct Row {
  const char* what;
  std::function<void(const std::string& dir)> tryIt;
};

const Row kRows[] = {
    {"1. H.264 in MP4: every frame, in step, on any number of decoder threads",
     [](const std::string& dir) {
       const auto source = sync::makeSource({.seconds = 6, .output = kH264});
       encode({}, dir + "/h264.avi", source);
       expectWholeAndInStep(dir + "/h264.avi", source);
     }},
    {"1. HEVC in Matroska: every frame, in step",
     [](const std::string& dir) {
       const auto source = sync::makeSource({.seconds = 6, .output = kHevc, .extension = "mkv"});
       encode({}, dir + "/hevc.avi", source);
       expectWholeAndInStep(dir + "/hevc.avi", source);
     }},
    {"1. a 0.2 s H.264 clip keeps its 5 frames",
     [](const std::string& dir) {
       const auto source = sync::makeSource({.seconds = 0.2, .output = kH264});
       encode({}, dir + "/short.avi", source);
       const sync::Report r = sync::measure(dir + "/short.avi", source);
       EXPECT_EQ(r.pictures.size(), 5u) << r.describe();
       EXPECT_EQ(r.firstSourceFrame(), 0) << r.describe();
       EXPECT_EQ(r.lastSourceFrame(), 4) << r.describe();
     }},
    {"11. MJPEG camera AVI with 8-bit PCM at 11025 Hz: in step, no frame skipped",
     [](const std::string& dir) {
       const auto source =
           sync::makeSource({.seconds = 6,
                             .pixelFormat = "yuvj420p",
                             .sampleRate = 11025,
                             .channels = 1,
                             .output = {"-c:v", "mjpeg", "-q:v", "4", "-c:a", "pcm_u8"},
                             .extension = "avi"});
       encode({}, dir + "/camera.avi", source);
       expectWholeAndInStep(dir + "/camera.avi", source);
     }},
    {"11. Theora and Vorbis in Ogg: in step, no frame skipped",
     [](const std::string& dir) {
       const auto source =
           sync::makeSource({.seconds = 6,
                             .output = {"-c:v", "libtheora", "-q:v", "6", "-c:a", "libvorbis"},
                             .extension = "ogg"});
       encode({}, dir + "/theora.avi", source);
       expectWholeAndInStep(dir + "/theora.avi", source);
     }},
    {"3. --start 6 --length 3 of a 10 s HEVC file with one keyframe holds 6 to 9 s",
     [](const std::string& dir) {
       const auto source =
           sync::makeSource({.seconds = 10, .output = kLongGopHevc, .extension = "mkv"});
       encode({"--start", "6", "--length", "3"}, dir + "/cut.avi", source);
       expectThePart(dir + "/cut.avi", source, 6, 3);
     }},
    {"3. a cut between the keyframes of a long-GOP H.264 MP4 starts on its frame",
     [](const std::string& dir) {
       const auto source = sync::makeSource({.seconds = 8, .output = kLongGopH264});
       encode({"--start", "3", "--length", "4"}, dir + "/cut.avi", source);
       expectThePart(dir + "/cut.avi", source, 3, 4);
     }},
    {"3. a cut of a transport stream starts at the asked 2.0 s",
     [](const std::string& dir) {
       const auto source = sync::makeSource(
           {.seconds = 6,
            .output = {"-c:v", "libx264", "-preset", "fast", "-g", "50", "-c:a", "aac"},
            .extension = "ts"});
       encode({"--start", "2", "--length", "3"}, dir + "/cut.avi", source);
       expectThePart(dir + "/cut.avi", source, 2, 3);
     }},
    {"3. a byte cut of an MPEG-2 program stream with B-frames starts on its frame",
     [](const std::string& dir) {
       const auto source = sync::makeSource(
           {.seconds = 8,
            .output = {"-c:v", "mpeg2video", "-b:v", "2M", "-bf", "2", "-g", "15", "-c:a", "mp2"},
            .extension = "mpg"});
       encode({"--start", "4", "--length", "3"}, dir + "/cut.avi", source);
       expectThePart(dir + "/cut.avi", source, 4, 3);
     }},
    {"3. the preview sample of a long-GOP source is the ten seconds from its start",
     [](const std::string& dir) {
       const auto source =
           sync::makeSource({.seconds = 30, .output = kLongGopHevc, .extension = "mkv"});
       encode({"--preview"}, dir + "/sample.avi", source);
       const double start = askedStart();
       ASSERT_GE(start, 0) << "the log names the sample's start";
       expectThePart(dir + "/sample.avi", source, start, 10);
     }},
    {"10. a 10 s part of a long source gets the asked bitrate, as the whole file does",
     [](const std::string& dir) {
       const auto source = sync::makeSource({.seconds = 60});
       // 150 kbit/s for the PDA: less than this picture could use, so a rate
       // control that spends too much shows it. A part is held as well as
       // ten seconds allow (its first frames cost what they cost).
       constexpr double kAsked = 150;
       const Args quality = {"--video-quality", "5"};
       encode(quality, dir + "/whole.avi", source);
       EXPECT_NEAR(videoKbits(dir + "/whole.avi"), kAsked, kAsked * 0.05) << "the whole file";
       Args cut = quality;
       cut.insert(cut.end(), {"--start", "30", "--length", "10"});
       encode(cut, dir + "/part.avi", source);
       EXPECT_NEAR(videoKbits(dir + "/part.avi"), kAsked, kAsked * 0.07) << "the cut";
       Args preview = quality;
       preview.push_back("--preview");
       encode(preview, dir + "/sample.avi", source);
       EXPECT_NEAR(videoKbits(dir + "/sample.avi"), kAsked, kAsked * 0.07) << "the preview";
     }},
    // The frame after a keyframe (24, at 0.96 s): the copy of the picture
    // from the keyframe forced at the start landed on the keyframe before
    // it, one frame early.
    {"3. a cut one frame after a keyframe starts on its frame",
     [](const std::string& dir) {
       const auto source =
           sync::makeSource({.seconds = 4,
                             .output = {"-c:v", "libx264", "-preset", "fast", "-g", "24",
                                        "-sc_threshold", "0", "-c:a", "aac"}});
       encode({"--start", "1", "--length", "2"}, dir + "/cut.avi", source);
       expectThePart(dir + "/cut.avi", source, 1, 2);
       EXPECT_EQ(sync::measure(dir + "/cut.avi", source).firstSourceFrame(), 25);
     }},
    // From a keyframe (at 20 s) to the file's end: made in one run with its
    // sound, MEncoder stopped by the frame count lost the pictures the
    // decoder's threads still held (16 on 15 cores, 3 on 2). The preview's
    // random start lands there too.
    {"3. a cut from a keyframe to the file's end keeps its last frames",
     [](const std::string& dir) {
       const auto source =
           sync::makeSource({.seconds = 30, .output = kLongGopHevc, .extension = "mkv"});
       encode({"--start", "20", "--length", "10"}, dir + "/end.avi", source);
       expectThePart(dir + "/end.avi", source, 20, 10);
       EXPECT_EQ(sync::measure(dir + "/end.avi", source).lastSourceFrame(), source.frames - 1);
     }},
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.what; }

class SourceTimingE2ETest : public ::testing::TestWithParam<Row> {};

TEST_P(SourceTimingE2ETest, IsRightNow) {
  for (const char* program : {"velmora-cli", "VidIzo", "velmora-mencoder"})
    ASSERT_TRUE(test::fileExists(test::binDir() + "/" + program)) << "build " << program;
  GetParam().tryIt(test::makeTempDir("source-timing"));
}

INSTANTIATE_TEST_SUITE_P(Rows, SourceTimingE2ETest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                           return "Row" + std::to_string(info.index + 1);
                         });

}  // namespace
}  // namespace velmora
