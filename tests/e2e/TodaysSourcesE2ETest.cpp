// Sources as phones, DVDs and broadcasts make them today, one row each: the
// real program identifies and encodes a marked clip generated for the case
// (tests/support/TodaysSources.h), and the output is measured from its
// decoded streams (tests/support/SyncMarks.h: sync at the start, middle and
// end, the source frame of every picture, its turn, the track heard; ffprobe
// and the player for its rate and size), never with Velmora's own check.
// Every row failed before its mend.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/Text.h"
#include "tests/support/CliProcess.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/OutputProbe.h"
#include "tests/support/SyncMarks.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TodaysSources.h"

namespace velmora {
namespace {

namespace media = test::media;
namespace sync = test::sync;
using test::CliResult;
using Args = std::vector<std::string>;

// What `velmora-cli identify` says of `source` for the PDA: its name=value lines.
std::string identified(const std::string& source, const std::string& name) {
  const CliResult result = test::runCli({"identify", "--device", "PDA", source});
  EXPECT_EQ(result.status, 0) << result.all();
  for (const std::string& line : split(result.out, '\n'))
    if (startsWith(line, name + "=")) return line.substr(name.size() + 1);
  ADD_FAILURE() << "identify prints no " << name << ":\n" << result.out;
  return "";
}

// Encodes `source` for the PDA into `output`, expecting success.
void encode(const std::string& source, const std::string& output, Args extra = {}) {
  Args args{"encode", "--device", "PDA", "--log", "--output", output};
  args.insert(args.end(), extra.begin(), extra.end());
  args.push_back(source);
  const CliResult result = test::runCli(args);
  ASSERT_EQ(result.status, 0) << result.all();
}

struct Size {
  int width = 0, height = 0;
};

Size pictureOf(const std::string& path) {
  const test::Probe probed = test::probe(path);
  const auto* video = probed.first("video");
  EXPECT_NE(video, nullptr) << path;
  return video ? Size{video->width, video->height} : Size{};
}

// When the output's picture starts: its header may start it a few frames
// after the sound, which then starts that much earlier (the sound's known
// delays taken out); the picture's times count from there.
double pictureStart(const sync::Report& report) {
  return report.pictures.empty() ? 0 : report.pictures.front().seconds;
}

// Every picture shows the source frame of its time: not later than one frame
// after it, not earlier than `longestGap` before it (a source frame shown on
// while the source had none).
void expectKeepsTime(const sync::Report& report, const sync::Source& source, double longestGap) {
  int faults = 0;
  const double start = pictureStart(report);
  for (const sync::Picture& picture : report.pictures) {
    if (picture.sourceFrame < 0) continue;
    const double shows = source.frameSeconds(picture.sourceFrame);
    const double at = picture.seconds - start;
    if (shows <= at + source.frameSeconds() + 0.001 && shows >= at - longestGap - 0.001) continue;
    ADD_FAILURE() << "the picture at " << at << " s shows source frame " << picture.sourceFrame
                  << " (" << shows << " s)";
    if (++faults > 5) break;
  }
}

// Each source frame once, picture i showing source frame `first` + i (a
// picture whose frame number cannot be read, as in the first blurred group
// of a low-rate encode, is counted in its place), up to the last; at most
// `slips` pictures shown twice and as many left out.
void expectEveryFrameOnce(const sync::Report& report, const sync::Source& source, int first = 0,
                          int slips = 0) {
  const auto& pictures = report.pictures;
  const auto read = [&pictures](size_t i) { return pictures[i].sourceFrame >= 0; };
  size_t head = 0, tail = pictures.size();
  while (head < pictures.size() && !read(head)) ++head;
  while (tail > head && !read(tail - 1)) --tail;
  ASSERT_LT(head, tail) << report.describe();
  EXPECT_EQ(pictures[head].sourceFrame - static_cast<int>(head), first) << report.describe();
  EXPECT_NEAR(pictures[tail - 1].sourceFrame - static_cast<int>(tail - 1), first, slips)
      << report.describe();
  EXPECT_NEAR(pictures[tail - 1].sourceFrame, source.frames - 1, 2) << report.describe();
  EXPECT_LE(report.repeatedPictures(), slips) << report.describe();
  EXPECT_LE(report.skippedFrames(), slips) << report.describe();
}

struct TodaysSource {
  const char* what;
  std::function<void(const std::string& dir)> tryIt;
};

const TodaysSource kTodaysSources[] = {
    {"NTSC film with soft pulldown: its length, its own 23.976 frames, with or without IVTC",
     [](const std::string& dir) {
       const sync::Source film = media::softPulldownFilm();
       EXPECT_GE(std::stoi(identified(film.path, "dsMediaDuration")), 9);
       EXPECT_EQ(identified(film.path, "Framerate"), "23.976");
       for (const Args& extra : {Args{}, Args{"--ivtc"}}) {
         const std::string out = dir + "/film" + (extra.empty() ? "" : "-ivtc") + ".avi";
         encode(film.path, out, extra);
         EXPECT_EQ(test::playerIdentifies(out, "ID_VIDEO_FPS"), "23.976") << out;
         // MEncoder rounds the repeated fields' time once: a picture shown
         // twice and one left out, a frame apart.
         const sync::Report report = sync::expectInSync(out, film);
         EXPECT_NEAR(test::decodeStream(out, "v").seconds - pictureStart(report), 10.0, 0.1) << out;
         expectEveryFrameOnce(report, film, 0, 1);
       }
     }},
    {"broadcast TS with two audio tracks: the file's first track, its length and channels",
     [](const std::string& dir) {
       const sync::Source ts = media::twoAudioTransportStream();
       EXPECT_EQ(identified(ts.path, "dsMediaDuration"), "10");
       EXPECT_EQ(identified(ts.path, "dsMediaAudioChannels"), "2");
       EXPECT_TRUE(startsWith(identified(ts.path, "audioStreams"), "Stream 288: eng"))
           << "the file's first track is offered first";
       // The output starts with the picture, which starts after the sound.
       const sync::Part fromThePicture{media::kBroadcastLead, {}};
       const int firstFrame = static_cast<int>(std::lround(media::kBroadcastLead * ts.fps));
       const std::pair<Args, int> choices[] = {
           {{}, 0}, {{"--aid", "288"}, 0}, {{"--aid", "272"}, 1}};
       for (const auto& [extra, track] : choices) {
         const std::string out =
             dir + "/track" + std::to_string(track) + (extra.empty() ? "-default" : "") + ".avi";
         encode(ts.path, out, extra);
         const sync::Report report = sync::expectInSync(out, ts, 0.08, fromThePicture);
         EXPECT_EQ(report.heardTrack(), track) << out;
         expectEveryFrameOnce(report, ts, firstFrame);
       }
     }},
    {"phone video with rotation metadata: upright, sized to the turned picture, turned again",
     [](const std::string& dir) {
       const sync::Source phone = media::portraitPhoneVideo();
       EXPECT_EQ(identified(phone.path, "dsMediaVideoWidth"), "180");
       EXPECT_EQ(identified(phone.path, "dsMediaVideoHeight"), "320");
       const std::string upright = dir + "/upright.avi";
       encode(phone.path, upright);
       const Size size = pictureOf(upright);
       EXPECT_GT(size.height, size.width) << "shown portrait: the output is portrait";
       const sync::Report report = sync::expectInSync(upright, phone);
       EXPECT_EQ(report.orientation, 0) << "upright";
       expectEveryFrameOnce(report, phone);
       // The orientation "Droite" turns it a quarter anticlockwise for a
       // device held on its side.
       const std::string right = dir + "/right.avi";
       encode(phone.path, right, {"--orientation", "Droite"});
       const Size turned = pictureOf(right);
       EXPECT_GT(turned.width, turned.height);
       EXPECT_EQ(sync::expectInSync(right, phone).orientation, 270);
     }},
    {"variable-frame-rate phone video: a constant 30 frames a second that keeps time",
     [](const std::string& dir) {
       const sync::Source phone = media::variableRatePhoneVideo();
       EXPECT_EQ(identified(phone.path, "dsMediaDuration"), "10");
       const std::string out = dir + "/vfr.avi";
       encode(phone.path, out);
       EXPECT_EQ(test::playerIdentifies(out, "ID_VIDEO_FPS"), "30.000");
       const sync::Report report = sync::expectInSync(out, phone);
       EXPECT_NEAR(test::decodeStream(out, "v").seconds - pictureStart(report), 10.0, 0.1);
       EXPECT_NEAR(static_cast<double>(report.pictures.size()), 300, 2);
       EXPECT_EQ(report.backwardSteps(), 0) << report.describe();
       // The source's longest gap: four frames, in its middle third.
       expectKeepsTime(report, phone, phone.frameSeconds(4));
     }},
};

void PrintTo(const TodaysSource& source, std::ostream* os) { *os << source.what; }

class TodaysSourcesE2ETest : public ::testing::TestWithParam<TodaysSource> {};

TEST_P(TodaysSourcesE2ETest, EncodesAsViewersSeeIt) {
  for (const char* program : {"velmora-cli", "VidIzo", "velmora-mencoder"})
    ASSERT_TRUE(test::fileExists(test::binDir() + "/" + program)) << "build " << program;
  GetParam().tryIt(test::makeTempDir("todays-source"));
}

INSTANTIATE_TEST_SUITE_P(Rows, TodaysSourcesE2ETest, ::testing::ValuesIn(kTodaysSources),
                         [](const ::testing::TestParamInfo<TodaysSource>& info) {
                           return "Row" + std::to_string(info.index + 1);
                         });

}  // namespace
}  // namespace velmora
