// Jobs that ended well with a wrong output, or failed with the wrong words,
// one row each: the real program runs on a clip generated for the case and
// the output is measured with ffprobe and ffmpeg, never with Velmora's own
// check. Every row failed before its mend: a picture larger than its device
// takes, or a tiny one blown up; an unknown subtitle character set taken; a
// subtitle lost when it starts with the picture or its name holds a comma;
// a cut past the end encoded; a task list's missing source met by the
// encoder; a zero-filled file read to its end and taken for a DV video.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "tests/support/CliProcess.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/OutputProbe.h"
#include "tests/support/SubtitleFixtures.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

namespace media = test::media;
using test::CliResult;
using Args = std::vector<std::string>;

CliResult encode(Args args) {
  args.insert(args.begin(), "encode");
  return test::runCli(args);
}

void succeeded(const CliResult& result) {
  EXPECT_EQ(result.status, 0) << result.all() << "\n--- 2.txt\n"
                              << test::readFile(test::cliWorkDir() + "2.txt");
}

// Refused before anything ran: status 2, the words said, no output made.
void refusedBeforeRunning(const CliResult& result, const std::string& words,
                          const std::string& output) {
  EXPECT_EQ(result.status, 2) << result.all();
  EXPECT_NE(result.err.find(words), std::string::npos) << result.all();
  EXPECT_FALSE(test::fileExists(output)) << "something ran";
}

std::string copyInto(const std::string& fixture, const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  test::writeFile(path, test::readFile(fixture));
  return path;
}

std::pair<int, int> pictureSize(const std::string& output) {
  const test::Probe probed = test::probe(output);
  const auto* video = probed.first("video");
  if (!video) return {0, 0};
  return {video->width, video->height};
}

// A burnt-in line of "HELLO WORLD" lights a few hundred pixels at this size.
constexpr int kLetters = 100;

// A task line of the 2-second MPEG-2 clip for the PDA, with its source and
// output as given (relative ones are read from the list's folder).
std::string taskLine(const std::string& source, const std::string& output) {
  return source + "," + output +
         ",12-22050-24- -Mono-2-25.000-0x10000002-0-0-36- - - -0,160x120,"
         "0;0;0;0;0;0;0;0;0;0;0;0;-1;25.000\r\n";
}

struct Row {
  const char* what;
  std::function<void(const std::string& dir)> tryIt;
};

const Row kRows[] = {
    {"1. an HD source for the HD TV stays within its 1080x720 and its aspect",
     [](const std::string& dir) {
       const std::string out = dir + "/hd.avi";
       succeeded(encode(
           {"--device", "High Definition TV", "--output", out, media::clipOfSize(1920, 1080)}));
       const auto [width, height] = pictureSize(out);
       EXPECT_LE(width, 1080);
       EXPECT_LE(height, 720);
       EXPECT_EQ(width % 16, 0);
       EXPECT_EQ(height % 16, 0);
       EXPECT_NEAR(static_cast<double>(width) / height, 16.0 / 9, 16.0 / 9 * 0.015);
     }},
    {"2. a 2x2 source is not blown up to the device's size: 16x16, the encoder's least",
     [](const std::string& dir) {
       const std::string out = dir + "/tiny.avi";
       succeeded(encode({"--device", "PDA", "--output", out, media::clipOfSize(2, 2)}));
       EXPECT_EQ(pictureSize(out), std::make_pair(16, 16));
     }},
    {"3. an unknown subtitle character set is refused",
     [](const std::string& dir) {
       const std::string srt = dir + "/cafe.srt";
       media::writeOneLineSrt(srt, "00:00:00,000", "00:00:02,000");
       const std::string out = dir + "/klingon.avi";
       refusedBeforeRunning(encode({"--device", "PDA", "--sub", srt, "--sub-encoding", "klingon",
                                    "--output", out, media::blackClip()}),
                            "--sub-encoding: 'klingon' is not a character set", out);
     }},
    {"4. a subtitle from the first picture of a B-frame source is burnt in, of a cut too",
     [](const std::string& dir) {
       const std::string srt = dir + "/start.srt";
       media::writeOneLineSrt(srt, "00:00:00,000", "00:00:03,000");
       const std::string out = dir + "/start.avi";
       succeeded(
           encode({"--device", "PDA", "--sub", srt, "--output", out, media::blackBFramesMkv()}));
       EXPECT_GT(media::subtitlePixelsAt(out, 1.0), kLetters);
       EXPECT_GT(media::subtitlePixelsAt(out, 2.5), kLetters);
       // A line that starts where the cut does.
       const std::string atCut = dir + "/at-cut.srt";
       media::writeOneLineSrt(atCut, "00:00:02,000", "00:00:05,000");
       const std::string cut = dir + "/cut.avi";
       succeeded(encode({"--device", "PDA", "--start", "2", "--length", "3", "--sub", atCut,
                         "--output", cut, media::blackBFramesMkv()}));
       EXPECT_GT(media::subtitlePixelsAt(cut, 1.0), kLetters);
       EXPECT_GT(media::subtitlePixelsAt(cut, 2.0), kLetters);
       // The sound ends with the picture, to the MP3's last frame (the
       // player's dump of the cut's sound ran 0.17 s past its end: 3.24 s of
       // sound to 3 s of picture).
       EXPECT_NEAR(test::decodeStream(cut, "a").seconds, test::decodeStream(cut, "v").seconds,
                   0.03);
     }},
    {"5. a subtitle file whose name holds a comma is burnt in, chosen or found beside",
     [](const std::string& dir) {
       const std::string srt = dir + "/a,b.srt";
       media::writeOneLineSrt(srt, "00:00:00,500", "00:00:02,000");
       const std::string out = dir + "/comma.avi";
       succeeded(encode({"--device", "PDA", "--sub", srt, "--output", out, media::blackClip()}));
       EXPECT_GT(media::subtitlePixelsAt(out, 1.0), kLetters);
       // The one found beside the source, of the same name.
       const std::string source = copyInto(media::blackClip(), dir + "/found/my,clip.avi");
       media::writeOneLineSrt(dir + "/found/my,clip.srt", "00:00:00,500", "00:00:02,000");
       const std::string found = dir + "/found.avi";
       succeeded(
           encode({"--device", "PDA", "--use-detected-subtitles", "--output", found, source}));
       EXPECT_GT(media::subtitlePixelsAt(found, 1.0), kLetters);
     }},
    {"6. a cut that starts after the end of the source is refused before anything runs",
     [](const std::string& dir) {
       const std::string out = dir + "/late.avi";
       for (const Args& cut : {Args{"--start", "600"}, Args{"--start", "600", "--length", "5"}}) {
         Args args{"--device", "PDA"};
         args.insert(args.end(), cut.begin(), cut.end());
         args.insert(args.end(), {"--output", out, media::mpeg2ProgramStream()});
         refusedBeforeRunning(encode(args), "The cut starts at 600 s, after the end of the video",
                              out);
       }
     }},
    {"7. a task list's missing source is named before anything runs",
     [](const std::string& dir) {
       copyInto(media::mpeg2ProgramStream(), dir + "/lists/clip.mpg");
       test::writeFile(dir + "/lists/typo.vlm", taskLine("cilp.mpg", "typo.avi"));
       refusedBeforeRunning(test::runCli({"run", "--device", "PDA", dir + "/lists/typo.vlm"}),
                            "Task 1: The file \"" + dir + "/lists/cilp.mpg\" does not exist.",
                            dir + "/lists/typo.avi");
     }},
    {"8. a task list with a UTF-8 mark, opened through a link, reads its paths from its folder",
     [](const std::string& dir) {
       copyInto(media::mpeg2ProgramStream(), dir + "/lists/clip.mpg");
       test::writeFile(dir + "/lists/tasks.vlm", "\xEF\xBB\xBF" + taskLine("clip.mpg", "out.avi"));
       std::filesystem::create_directories(dir + "/elsewhere");
       ASSERT_EQ(
           ::symlink((dir + "/lists/tasks.vlm").c_str(), (dir + "/elsewhere/tasks.vlm").c_str()),
           0);
       const CliResult run = test::runCli({"run", "--device", "PDA", dir + "/elsewhere/tasks.vlm"});
       succeeded(run);
       EXPECT_NE(run.err.find("clip.mpg is read from " + dir + "/lists (the list's real folder)"),
                 std::string::npos)
           << run.all();
       EXPECT_GT(test::decodeStream(dir + "/lists/out.avi", "v").seconds, 1.5);
     }},
    {"9. a zero-filled file is refused as not a video, without reading it all",
     [](const std::string& dir) {
       const std::string zeros = dir + "/download.avi";
       const int fd = ::open(zeros.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
       ASSERT_GE(fd, 0);
       ASSERT_EQ(::ftruncate(fd, 30LL << 30), 0);  // 30 GiB, sparse
       ::close(fd);
       const CliResult identified = test::runCli({"identify", "--device", "PDA", zeros});
       EXPECT_EQ(identified.status, 1) << identified.all();  // identify's status for any such file
       EXPECT_NE(identified.err.find("This file holds nothing but zero bytes: it is not a video."),
                 std::string::npos)
           << identified.all();
       refusedBeforeRunning(encode({"--device", "PDA", "--output", dir + "/dv.avi", zeros}),
                            "nothing but zero bytes", dir + "/dv.avi");
     }},
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.what; }

class RefusedAndMendedE2ETest : public ::testing::TestWithParam<Row> {};

TEST_P(RefusedAndMendedE2ETest, IsRightNow) {
  for (const char* program : {"velmora-cli", "VidIzo", "velmora-mencoder"})
    ASSERT_TRUE(test::fileExists(test::binDir() + "/" + program)) << "build " << program;
  GetParam().tryIt(test::makeTempDir("mended"));
}

INSTANTIATE_TEST_SUITE_P(Rows, RefusedAndMendedE2ETest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                           return "Row" + std::to_string(info.index + 1);
                         });

}  // namespace
}  // namespace velmora
