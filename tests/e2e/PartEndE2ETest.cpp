// Parts that end at the file's end, one row each: the real program encodes a
// short clip generated for the case (tests/support/HangFixtures.h), and the
// output is measured by decoding it with ffmpeg. Before the wrapper's mend
// (core/PartEnd.h) MEncoder never ended the rows marked so (it wrote the
// file and ran on at full speed), and the keyframe cut lost the frames its
// decoder held back. A row must end by itself, not by the wrapper's watch
// of a stalled encoder.

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/CliProcess.h"
#include "tests/support/HangFixtures.h"
#include "tests/support/OutputProbe.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

namespace media = test::media;
using Args = std::vector<std::string>;

struct Row {
  const char* what;
  std::function<std::string()> source;
  Args options;
  double videoSeconds;  // what a viewer sees of the part
};

const Row kRows[] = {
    {"a ten-second preview of a ten-second H.264 MP4 (never ended before)",
     media::tenSecondH264Mp4,
     {"--preview"},
     10.0},
    {"the same preview, the video copied (-ovc copy, never ended before)",
     media::tenSecondH264Mp4,
     {"--preview", "--video-copy"},
     10.0},
    {"a ten-second preview of a ten-second transport stream (never ended before)",
     media::tenSecondTransportStream,
     {"--preview"},
     10.0},
    {"a preview of an all-intra MPEG-4 ASP AVI (never ended before)",
     media::tenSecondAllIntraAvi,
     {"--preview"},
     10.0},
    {"the same preview at a forced 20 frames a second, frames skipped (never ended before)",
     media::tenSecondAllIntraAvi,
     {"--preview", "--fps", "20"},
     9.9},
    {"the same preview, the sound copied (never ended before)",
     media::tenSecondAllIntraAvi,
     {"--preview", "--audio-copy"},
     10.0},
    {"a cut to the end of a B-frame MPEG-4 ASP AVI, from between keyframes (its two runs "
     "count their frames)",
     media::fourSecondBFrameAvi,
     {"--start", "1", "--length", "3"},
     3.0},
    {"the same cut, the sound copied (never ended before)",
     media::fourSecondBFrameAvi,
     {"--start", "1", "--length", "3", "--audio-copy"},
     3.0},
    {"the same cut at a forced rate (never ended before)",
     media::fourSecondBFrameAvi,
     {"--start", "1", "--length", "3", "--fps", "25"},
     3.0},
    {"a cut from a keyframe to the end of an H.264 MP4 keeps the frames a threaded decoder "
     "holds back (14 lost before on 15 cores)",
     media::tenSecondH264Mp4,
     {"--start", "2", "--length", "8"},
     8.0},
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.what; }

class PartEndE2ETest : public ::testing::TestWithParam<Row> {};

TEST_P(PartEndE2ETest, EndsWithThePartAsked) {
  const Row& row = GetParam();
  const std::string output = test::makeTempDir("part-end") + "/out.avi";
  Args args{"encode", "--device", "PDA", "--log", "--output", output};
  args.insert(args.end(), row.options.begin(), row.options.end());
  args.push_back(row.source());
  const test::CliResult result = test::runCli(args);
  const std::string encoderLog = test::readFile(test::cliWorkDir() + "2.txt");
  ASSERT_EQ(result.status, 0) << result.all() << "\n--- 2.txt\n" << encoderLog;
  EXPECT_EQ(encoderLog.find("the encoder was ended"), std::string::npos)
      << "ended by the watch, not by itself:\n"
      << encoderLog;
  EXPECT_NEAR(test::decodeStream(output, "v").seconds, row.videoSeconds, 0.12);
  EXPECT_NEAR(test::decodeStream(output, "a").seconds, row.videoSeconds, 0.2);
}

INSTANTIATE_TEST_SUITE_P(Rows, PartEndE2ETest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                           return "Row" + std::to_string(info.index + 1);
                         });

}  // namespace
}  // namespace velmora
