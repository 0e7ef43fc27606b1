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

void encode(Args args, const std::string& output, const sync::Source& source) {
  args.insert(args.begin(), {"encode", "--device", "PDA"});
  args.insert(args.end(), {"--output", output, source.path});
  const test::CliResult result = test::runCli(args);
  ASSERT_EQ(result.status, 0) << result.all() << "\n--- 2.txt\n"
                              << test::readFile(test::cliWorkDir() + "2.txt");
}

// Every frame of the source, in order, in step with the sound.
void expectWholeAndInStep(const std::string& output, const sync::Source& source) {
  const sync::Report r = sync::expectInSync(output, source);
  EXPECT_EQ(static_cast<int>(r.pictures.size()), source.frames) << r.describe();
  EXPECT_EQ(r.firstSourceFrame(), 0) << r.describe();
  EXPECT_EQ(r.lastSourceFrame(), source.frames - 1) << r.describe();
  EXPECT_EQ(r.repeatedPictures() + r.skippedFrames() + r.backwardSteps(), 0) << r.describe();
}

// The video's bitrate, kbit/s, as ffprobe reads the output.
double videoKbits(const std::string& output) {
  const test::Probe probed = test::probe(output);
  const auto* video = probed.first("video");
  return video ? static_cast<double>(video->bitRate) / 1000 : 0;
}

const Args kH264 = {"-c:v", "libx264", "-preset", "fast", "-c:a", "aac"};  // B-frames, as phones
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
