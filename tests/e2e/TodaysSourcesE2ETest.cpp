// Sources as phones, DVDs and broadcasts make them today, one row each: the
// real program identifies and encodes a clip generated for the case
// (tests/support/TodaysSources.h), and the output is measured from its
// decoded streams with ffmpeg, ffprobe and the player (length, frames,
// orientation, which track sounds), never with Velmora's own check. Every
// row failed before its mend.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "core/Text.h"
#include "tests/support/CliProcess.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/OutputProbe.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TodaysSources.h"

namespace velmora {
namespace {

namespace media = test::media;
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

struct Picture {
  int width = 0, height = 0;
};

Picture pictureOf(const std::string& path) {
  const test::Probe probed = test::probe(path);
  const auto* video = probed.first("video");
  EXPECT_NE(video, nullptr) << path;
  return video ? Picture{video->width, video->height} : Picture{};
}

// The decoded video: how long it lasts and how many pictures it shows.
void expectVideo(const std::string& path, double seconds, int frames) {
  EXPECT_NEAR(test::decodeStream(path, "v").seconds, seconds, 0.1) << path;
  const Picture size = pictureOf(path);
  const auto pictures = test::greyPictures(path, size.width, size.height);
  EXPECT_NEAR(static_cast<double>(pictures.size()), frames, 2) << path;
}

// The pitch of the decoded sound's first track, from its zero crossings.
double pitchOf(const std::string& path, const std::string& dir) {
  const std::string pcm = dir + "/pitch.s16";
  media::runFixtureTool({"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-i", path, "-map",
                         "0:a:0", "-t", "4", "-ac", "1", "-ar", "48000", "-f", "s16le", pcm},
                        pcm + ".log");
  const std::string bytes = test::readFile(pcm);
  const size_t samples = bytes.size() / 2;
  int crossings = 0;
  int16_t previous = 0;
  for (size_t i = 0; i < samples; ++i) {
    int16_t value = 0;
    std::memcpy(&value, bytes.data() + 2 * i, 2);
    if ((previous < 0) != (value < 0)) ++crossings;
    previous = value;
  }
  return samples ? crossings / 2.0 / (static_cast<double>(samples) / 48000) : 0;
}

// The mean brightness of a square of `side` at (x, y) of a grey picture.
int brightness(const std::string& picture, int width, int x, int y, int side) {
  long sum = 0;
  for (int row = y; row < y + side; ++row)
    for (int col = x; col < x + side; ++col)
      sum += static_cast<unsigned char>(picture[static_cast<size_t>(row) * width + col]);
  return static_cast<int>(sum / (side * side));
}

enum class Corner { TopLeft, BottomLeft };

// The output of the portrait phone video: portrait, its white box in the
// top left corner, as the phone showed it; turned once more by the user's
// orientation "Droite" (a quarter counterclockwise, for a device held on its
// side): landscape, the box in the bottom left corner.
void expectBoxIn(const std::string& path, Corner corner) {
  const Picture size = pictureOf(path);
  if (corner == Corner::TopLeft)
    EXPECT_GT(size.height, size.width) << "shown portrait: the output is portrait";
  else
    EXPECT_GT(size.width, size.height) << "turned for the device: landscape";
  const std::string picture = test::greyPictureAt(path, 1.0, size.width, size.height);
  ASSERT_EQ(picture.size(), static_cast<size_t>(size.width) * size.height);
  const int side = std::min(size.width, size.height) / 10;
  const int low = size.height - side - 1, right = size.width - side - 1;
  const std::pair<const char*, int> corners[] = {
      {"top left", brightness(picture, size.width, 1, 1, side)},
      {"top right", brightness(picture, size.width, right, 1, side)},
      {"bottom left", brightness(picture, size.width, 1, low, side)},
      {"bottom right", brightness(picture, size.width, right, low, side)}};
  const int lit = corner == Corner::TopLeft ? 0 : 2;
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(corners[i].second > 200, i == lit)
        << corners[i].first << " corner, brightness " << corners[i].second << ", " << path;
}

struct TodaysSource {
  const char* what;
  std::function<void(const std::string& dir)> tryIt;
};

const TodaysSource kTodaysSources[] = {
    {"NTSC film with soft pulldown: its length, its own 23.976 frames, with or without IVTC",
     [](const std::string& dir) {
       const std::string film = media::softPulldownFilm();
       EXPECT_GE(std::stoi(identified(film, "dsMediaDuration")), 9);
       EXPECT_EQ(identified(film, "Framerate"), "23.976");
       for (const Args& extra : {Args{}, Args{"--ivtc"}}) {
         const std::string out = dir + "/film" + (extra.empty() ? "" : "-ivtc") + ".avi";
         encode(film, out, extra);
         EXPECT_EQ(test::playerIdentifies(out, "ID_VIDEO_FPS"), "23.976") << out;
         expectVideo(out, 10.0, 240);
       }
     }},
    {"broadcast TS with two audio tracks: the file's first track, its length and channels",
     [](const std::string& dir) {
       const std::string ts = media::twoAudioTransportStream();
       EXPECT_EQ(identified(ts, "dsMediaDuration"), "10");
       EXPECT_EQ(identified(ts, "dsMediaAudioChannels"), "2");
       EXPECT_TRUE(startsWith(identified(ts, "audioStreams"), "Stream 288: eng"))
           << "the file's first track is offered first";
       const std::string byDefault = dir + "/default.avi";
       encode(ts, byDefault);
       EXPECT_NEAR(pitchOf(byDefault, dir), 440, 20) << "the first track (eng, 440 Hz)";
       expectVideo(byDefault, 10.0, 250);
       const std::string first = dir + "/first.avi";
       encode(ts, first, {"--aid", "288"});
       EXPECT_NEAR(pitchOf(first, dir), 440, 20);
       expectVideo(first, 10.0, 250);
       const std::string second = dir + "/second.avi";
       encode(ts, second, {"--aid", "272"});
       EXPECT_NEAR(pitchOf(second, dir), 880, 20) << "the second track (fre, 880 Hz)";
       expectVideo(second, 10.0, 250);
     }},
    {"phone video with rotation metadata: upright, sized to the turned picture, turned again",
     [](const std::string& dir) {
       const std::string phone = media::portraitPhoneVideo();
       EXPECT_EQ(identified(phone, "dsMediaVideoWidth"), "180");
       EXPECT_EQ(identified(phone, "dsMediaVideoHeight"), "320");
       const std::string upright = dir + "/upright.avi";
       encode(phone, upright);
       expectBoxIn(upright, Corner::TopLeft);
       expectVideo(upright, 10.0, 300);
       const std::string right = dir + "/right.avi";
       encode(phone, right, {"--orientation", "Droite"});
       expectBoxIn(right, Corner::BottomLeft);
     }},
    {"variable-frame-rate phone video: a constant 30 frames a second that keeps time",
     [](const std::string& dir) {
       const std::string phone = media::variableRatePhoneVideo();
       EXPECT_EQ(identified(phone, "dsMediaDuration"), "10");
       const std::string out = dir + "/vfr.avi";
       encode(phone, out);
       EXPECT_EQ(test::playerIdentifies(out, "ID_VIDEO_FPS"), "30.000");
       expectVideo(out, 10.0, 300);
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
