// One encode on every core, judged as a viewer would: the real program
// encodes 48-second marked sources (tests/support/SyncMarks.h: flashes and
// beeps, the source frame number in every picture), split into segments
// (the default) on 2 and on 8 cores and in one piece (VELMORA_ONE_PIECE=1,
// the benchmarks' switch), and the outputs are measured with ffprobe and
// ffmpeg: sync within 0.08 s at every mark (the start, the joins, the end),
// every source frame of the part once and in order, the bitrate and the
// picture of the one-piece encode, burnt-in subtitles on the same frames, a
// clean decode, the same bytes whatever the number of cores, and no process
// left behind by a Stop. The jobs: whole files, two passes (libavcodec and
// XviD), cuts, subtitles, a program stream read through libavformat, the
// Archos container step. 320x240 pictures keep each encode near a second.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/Text.h"
#include "tests/support/CliProcess.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/OutputProbe.h"
#include "tests/support/SplitFixtures.h"
#include "tests/support/SyncMarks.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/Wait.h"

namespace velmora {
namespace {

namespace media = test::media;
namespace sync = test::sync;
using Args = std::vector<std::string>;
namespace fs = std::filesystem;

struct Encoded {
  test::CliResult result;
  std::string output;
  std::string log;  // 2.txt: the wrapper's lines
};

Encoded encode(const std::string& output, Args args, const Args& environment = {}) {
  Encoded encoded;
  encoded.output = output;
  args.insert(args.begin(), {"encode", "--overwrite", "--output", output});
  encoded.result = test::runCli(args, environment);
  encoded.log = test::readFile(test::cliWorkDir() + "2.txt");
  EXPECT_EQ(encoded.result.status, 0) << encoded.result.all() << "\n--- 2.txt\n" << encoded.log;
  return encoded;
}

const Args kOnePiece = {"VELMORA_ONE_PIECE=1"};

// Checks that the frames are `first`, first + 1, ... `last` with none
// missing, repeated or unreadable, except that of the last `endSlack`
// frames some may be missing.
void expectEveryFrameOnce(const std::vector<std::optional<int>>& frames, int first, int last,
                          int endSlack, const std::string& what) {
  ASSERT_FALSE(frames.empty()) << what;
  int faults = 0;
  for (size_t i = 0; i < frames.size() && faults < 5; ++i) {
    const int expected = first + static_cast<int>(i);
    const bool inTheTail = expected > last - endSlack && frames[i] && *frames[i] > expected &&
                           *frames[i] <= last && (i == 0 || frames[i - 1] < frames[i]);
    if (frames[i] != expected && !inTheTail) {
      ADD_FAILURE() << what << ": picture " << i << " shows "
                    << (frames[i] ? std::to_string(*frames[i]) : std::string("no frame"))
                    << ", expected source frame " << expected;
      ++faults;
    }
  }
  const int shown = frames.back().value_or(-1);
  EXPECT_GE(shown, last - endSlack) << what << ": the output ends early";
}

// The source frame each picture of `output` shows; nullopt for a picture
// whose number cannot be read.
std::vector<std::optional<int>> framesOf(const std::string& output, const sync::Source& source,
                                         const sync::Part& part = {}) {
  std::vector<std::optional<int>> frames;
  for (const sync::Picture& picture : sync::measure(output, source, part).pictures)
    frames.push_back(picture.sourceFrame >= 0 ? std::optional<int>(picture.sourceFrame)
                                              : std::nullopt);
  return frames;
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

int occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

std::string lines(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += item + "\n";
  return text;
}

// A job that is split, as a row: the PDA with `options` on a 48-second
// source, the output holding `part` of it.
struct SplitCase {
  const char* what;
  sync::Source (*source)();
  Args options;
  sync::Part part;
  int endSlack = 0;        // source frames the output may lack at its end
  int passes = 1;          // the encodes that are split
  bool subtitles = false;  // burns in writeSplitSubtitles' lines
};

// The program stream's last pictures: MEncoder ends a stream of open groups
// without its last picture or two, in one piece as in the last segment.
constexpr int kEndSlack = 2;

class SplitEncodeE2ETest : public testing::TestWithParam<SplitCase> {
 protected:
  std::string dir = test::makeTempDir("split");
};

Args withCores(Args args, const char* cores) {
  args.insert(args.begin(), {"--cores", cores});
  return args;
}

// The split output against the same job in one piece, as a viewer judges
// them: in sync at every mark of the part (those beside the join included),
// every source frame of the part once and in order, what the one piece
// shows in the same order, the one piece's bitrate within 3 % and its
// picture within 0.002 of SSIM, a clean decode, the soundtrack ending with
// the picture; the same bytes with 2 and with 8 cores allowed.
TEST_P(SplitEncodeE2ETest, TheSplitHasTheFramesSyncRateAndPictureOfOnePieceOnAnyCores) {
  const SplitCase& c = GetParam();
  const sync::Source marked = c.source();
  Args args = {"--device", "PDA"};
  args.insert(args.end(), c.options.begin(), c.options.end());
  if (c.subtitles) {
    media::writeSplitSubtitles(dir + "/film.srt");
    args.insert(args.end(), {"--sub", dir + "/film.srt"});
  }
  args.push_back(marked.path);
  const Encoded split = encode(dir + "/two.avi", withCores(args, "2"));
  const Encoded eight = encode(dir + "/eight.avi", withCores(args, "8"));
  const Encoded whole = encode(dir + "/whole.avi", args, kOnePiece);
  EXPECT_EQ(occurrences(split.log, "velmora-mencoder: split into 2 segments"), c.passes)
      << split.log;
  EXPECT_TRUE(contains(split.log, "on 2 cores")) << split.log;
  EXPECT_FALSE(contains(split.log, "did not finish")) << split.log;  // no fallback to one piece
  EXPECT_FALSE(contains(whole.log, "split into")) << whole.log;
  EXPECT_TRUE(test::readFile(split.output) == test::readFile(eight.output))
      << "2 and 8 cores gave other bytes";

  sync::expectInSync(split.output, marked, 0.08, c.part);
  const int first = static_cast<int>(std::lround(c.part.start * marked.fps));
  const int last = c.part.length
                       ? first + static_cast<int>(std::lround(*c.part.length * marked.fps)) - 1
                       : marked.frames - 1;
  const auto splitFrames = framesOf(split.output, marked, c.part);
  expectEveryFrameOnce(splitFrames, first, last, c.endSlack, "split");
  size_t at = 0;
  for (const auto& frame : framesOf(whole.output, marked, c.part)) {
    if (!frame) continue;
    while (at < splitFrames.size() && splitFrames[at] != frame) ++at;
    ASSERT_LT(at, splitFrames.size())
        << "the one piece shows frame " << frame.value_or(-1) << " where the split has none";
  }

  const double splitRate = media::videoKilobits(split.output);
  const double wholeRate = media::videoKilobits(whole.output);
  EXPECT_NEAR(splitRate, wholeRate, wholeRate * 0.03);
  EXPECT_GE(media::ssimAgainst(split.output, marked.path, c.part.start),
            media::ssimAgainst(whole.output, marked.path, c.part.start) - 0.002);
  const test::Decoded video = test::decodeStream(split.output, "v");
  const test::Decoded audio = test::decodeStream(split.output, "a");
  EXPECT_TRUE(video.complaints.empty()) << lines(video.complaints);
  EXPECT_TRUE(audio.complaints.empty()) << lines(audio.complaints);
  // The soundtrack ends with the picture, within 0.08 s or as in one piece,
  // and the picture ends (its frames the same, so starts) where the one
  // piece's does: the sound placed alike, the picture waits as long.
  const double wholeVideo = test::decodeStream(whole.output, "v").seconds;
  const double wholeGap = test::decodeStream(whole.output, "a").seconds - wholeVideo;
  EXPECT_LE(std::fabs(audio.seconds - video.seconds), std::max(0.08, std::fabs(wholeGap)));
  EXPECT_NEAR(video.seconds, wholeVideo, 0.5 / marked.fps) << "the picture starts later";

  if (c.subtitles) {
    // Every line on the frames the one piece shows it on, the one across
    // the join too.
    const std::vector<bool> shown = media::subtitleShown(split.output);
    EXPECT_EQ(shown, media::subtitleShown(whole.output));
    EXPECT_NEAR(std::count(shown.begin(), shown.end(), true), 7.5 * 25, 5) << "the lines' frames";
  }
  // The segments' pass logs are gone with the job.
  for (const auto& entry : fs::directory_iterator(test::cliWorkDir()))
    EXPECT_FALSE(contains(entry.path().filename().string(), ".segment-")) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, SplitEncodeE2ETest,
    testing::Values(
        SplitCase{"ProgramStream", media::splitProgramStream, {}, {}, kEndSlack},
        SplitCase{"H264", media::splitH264, {}, {}},
        SplitCase{"AudioCopy", media::splitProgramStream, {"--audio-copy"}, {}, kEndSlack},
        SplitCase{"TwoPass", media::splitProgramStream, {"--two-pass"}, {}, kEndSlack, 2},
        SplitCase{
            "XvidTwoPass", media::splitProgramStream, {"--xvid", "--two-pass"}, {}, kEndSlack, 2},
        // A cut starts between keyframes: its first segment from the one before.
        SplitCase{"ProgramStreamCut",
                  media::splitProgramStream,
                  {"--start", "3", "--length", "42"},
                  {.start = 3, .length = 42}},
        SplitCase{"H264CutToTheEnd", media::splitH264, {"--start", "3"}, {.start = 3}},
        SplitCase{"TransportStream", media::splitH264Transport, {}, {}},
        SplitCase{"TransportStreamCut",
                  media::splitH264Transport,
                  {"--start", "3", "--length", "42"},
                  {.start = 3, .length = 42}},
        SplitCase{"TwoPassCut",
                  media::splitH264,
                  {"--two-pass", "--start", "5", "--length", "41"},
                  {.start = 5, .length = 41},
                  0,
                  2},
        SplitCase{"ProgramStreamSubtitles", media::splitProgramStream, {}, {}, kEndSlack, 1, true},
        SplitCase{"H264Subtitles", media::splitH264, {}, {}, 0, 1, true},
        // Read through libavformat: MEncoder's own reader finds no sound in it.
        SplitCase{"Ac3SystemStream", media::splitAc3SystemStream, {}, {}}),
    [](const auto& info) { return std::string(info.param.what); });

class SplitJobE2ETest : public testing::Test {
 protected:
  std::string dir = test::makeTempDir("split");
};

TEST_F(SplitJobE2ETest, TheArchosContainerStepCopiesTheJoinedOutputInSync) {
  const sync::Source marked = media::splitProgramStream();
  const Args args = {"--device", "Archos AV400/PMA400 series", marked.path};
  const Encoded split = encode(dir + "/clip.avi", args);
  const Encoded whole = encode(dir + "/whole.avi", args, kOnePiece);
  EXPECT_TRUE(contains(split.log, "split into 2 segments")) << split.log;
  ASSERT_TRUE(test::fileExists(split.output)) << split.log;
  // The encode step left its streams in step, so the container step copies
  // them without the profile's "-delay 0.1" (which put the sound 0.085 s
  // early all through), the split as the one piece.
  EXPECT_EQ(occurrences(split.log, "-delay 0.1 left out"), 1) << split.log;
  const sync::Report report = sync::expectInSync(split.output, marked);
  ASSERT_TRUE(report.startOffset() && report.endOffset()) << report.describe();
  EXPECT_NEAR(*report.startOffset(), *report.endOffset(), 0.01) << report.describe();
  sync::expectInSync(whole.output, marked);
  expectEveryFrameOnce(framesOf(split.output, marked), 0, marked.frames - 1, kEndSlack,
                       "container copy");
  const test::Decoded video = test::decodeStream(split.output, "v");
  EXPECT_TRUE(video.complaints.empty()) << lines(video.complaints);
}

// What cannot be cut into segments that join frame-exactly runs in one
// piece, and the log says why. A forced frame rate and inverse telecine
// drop and repeat frames by where the encode starts and by the sound's
// clock, which no segment shares (measured: from the group at frame 588 a
// segment at 20 frames a second drops frames 594, 599 ..., the one piece
// 593, 598 ...; a segment with pullup shows its first picture twice).
TEST_F(SplitJobE2ETest, WhatCannotBeSplitExactlyRunsInOnePieceAndTheLogSaysWhy) {
  const std::string source = media::splitProgramStream().path;
  const std::pair<Args, const char*> cases[] = {
      {{media::mpeg2TwelveSeconds()},
       "encoded in one piece: the part encoded (11.0 s) is shorter than two segments"},
      {{"--start", "10", "--length", "20", source},
       "encoded in one piece: the part encoded (20.0 s) is shorter"},
      {{"--fps", "20", source}, "encoded in one piece: a forced frame rate"},
      {{"--ivtc", source}, "encoded in one piece: its filters change the number of frames"},
  };
  int row = 0;
  for (const auto& [options, why] : cases) {
    Args args = {"--device", "PDA"};
    args.insert(args.end(), options.begin(), options.end());
    const Encoded encoded = encode(dir + "/" + std::to_string(++row) + ".avi", args);
    EXPECT_TRUE(contains(encoded.log, why)) << encoded.log;
    EXPECT_FALSE(contains(encoded.log, "split into")) << encoded.log;
  }
}

// The processes that work on the split's scratch files.
std::vector<std::string> splitProcesses() {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string cmdline = test::readFile(entry.path().string() + "/cmdline");
    if (contains(cmdline, test::cliWorkDir() + "velmora-split-"))
      found.push_back(entry.path().filename().string());
  }
  return found;
}

std::string scratchFolders() {
  std::string names;
  for (const auto& entry : fs::directory_iterator(test::cliWorkDir()))
    if (startsWith(entry.path().filename().string(), "velmora-split-"))
      names += entry.path().filename().string() + " ";
  return names;
}

TEST_F(SplitJobE2ETest, StopEndsEverySegmentsEncoderAndLeavesNothing) {
  // Larger pictures, so that the segments are still at work when stopped.
  const std::string source = sync::makeSource({.seconds = 60,
                                               .width = 720,
                                               .height = 576,
                                               .audioTracks = 0,
                                               .output = {"-c:v", "mpeg2video", "-b:v", "6M"},
                                               .extension = "mpg",
                                               .format = "vob"})
                                 .path;
  const std::string out = dir + "/out.txt", err = dir + "/err.txt";
  const pid_t cli = test::spawnCli(
      {"encode", "--overwrite", "--device", "PDA", "--output", dir + "/stopped.avi", source}, out,
      err);
  ASSERT_GT(cli, 0);
  ASSERT_TRUE(
      test::waitUntil([] { return splitProcesses().size() >= 2; }, std::chrono::seconds(60)))
      << test::readFile(test::cliWorkDir() + "2.txt");
  ::kill(cli, SIGINT);  // Ctrl-C stops the run as the window's Stop does
  const test::CliResult result = test::finishCli(cli, out, err);
  EXPECT_EQ(result.status, 130) << result.all();
  EXPECT_TRUE(test::waitUntil([] { return splitProcesses().empty(); }))
      << "left: " << lines(splitProcesses());
  // The Stop killed the wrapper with its encoders; the next split removes
  // the scratch folder it left.
  encode(dir + "/next.avi", {"--device", "PDA", media::splitProgramStream().path});
  EXPECT_EQ(scratchFolders(), "");
}

}  // namespace
}  // namespace velmora
