/*
 * Turns the times of a file's frames into a verdict on its rate, and merges what was probed from a
 * container into the identification the player gave. The cases build their times and facts in
 * memory, so no media file is read. In between, the facts travel as lines of KEY=value text, and
 * the round trip must keep their meaning while dropping values that can't be a rate. Facts not
 * marked as probed must leave an identification untouched.
 */
#include "core/StreamFacts.h"

#include <gtest/gtest.h>

#include "core/IdentifiedFacts.h"

namespace velmora {
namespace {

// Frame times from a run of durations (seconds), repeated `times` times.
std::vector<double> timesOf(const std::vector<double>& durations, int times) {
  // The first frame is at zero and each duration adds the time of the next, so two durations
  // repeated 100 times give 201 times.
  std::vector<double> out{0.0};
  for (int i = 0; i < times; ++i)
    for (double d : durations) out.push_back(out.back() + d);
  return out;
}

TEST(StreamFactsTest, TellsSteadyVariableAndSoftPulldownTiming) {
  // The length of one frame at 29.97 fps, about 33.4 ms.
  const double ntsc = 1001.0 / 30000;
  std::vector<double> phone = timesOf({1.0 / 30}, 90);
  for (double t : timesOf({2.0 / 30}, 60)) phone.push_back(phone.back() + 1.0 / 30 + t);
  std::vector<double> reordered = timesOf({0.04}, 100);
  std::swap(reordered[3], reordered[5]);  // stamps of B-frames come out of order
  struct Case {
    const char* what;
    std::vector<double> times;
    bool mpeg2;
    FrameTiming expected;
  };
  // An empty expectation means a steady rate with nothing to correct. In the film case the frames
  // last 1.5 and 1 times the 29.97 length, on average 1.25, and 29.97 / 1.25 is 23.976. The same
  // times count as pulldown only when the codec is MPEG-2.
  const Case cases[] = {
      {"steady 25", timesOf({0.04}, 100), false, {}},
      {"steady, stored out of showing order", reordered, false, {}},
      {"a phone's rate falling to 15", phone, false, {true, false, "30"}},
      {"a phone at 29.97 with gaps",
       timesOf({ntsc, ntsc, ntsc, 2 * ntsc}, 40),
       false,
       {true, false, "30000/1001"}},
      {"film with 3:2 pulldown",
       timesOf({1.5 * ntsc, ntsc}, 100),
       true,
       {false, true, "24000/1001"}},
      {"the same timing from another codec is a variable rate",
       timesOf({1.5 * ntsc, ntsc}, 100),
       false,
       {true, false, "30000/1001"}},
      {"MPEG-2 stored at 23.976: steady", timesOf({1001.0 / 24000}, 100), true, {}},
      {"too few frames to tell", timesOf({0.04, 0.08}, 3), false, {}},
      {"frames hours apart: no rate to keep time at",
       timesOf({5000, 5000, 5000, 9000}, 40),
       false,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const FrameTiming got = analyseFrameTiming(c.times, c.mpeg2);
    EXPECT_EQ(got.variableRate, c.expected.variableRate);
    EXPECT_EQ(got.softPulldown, c.expected.softPulldown);
    EXPECT_EQ(got.shownRate, c.expected.shownRate);
  }
}

TEST(StreamFactsTest, WritesRatesTheDevicesPlay) {
  EXPECT_EQ(playableRate(30), "30");
  // Values close to a broadcast rate are written as the exact fraction, because the rounded 29.97
  // would slowly drift from the source.
  EXPECT_EQ(playableRate(29.97), "30000/1001");
  EXPECT_EQ(playableRate(23.976), "24000/1001");
  EXPECT_EQ(playableRate(60), "30");  // halved: no device plays 60
  // Halving is repeated until the rate is low enough: 119.88 becomes 59.94 and then 29.97.
  EXPECT_EQ(playableRate(119.88), "30000/1001");
  EXPECT_EQ(playableRate(27.5), "27.500");
  EXPECT_EQ(playableRate(0), "");
  EXPECT_EQ(playableRate(1.0 / 5000), "");  // would read "0.000"
}

TEST(StreamFactsTest, TurnsTheDisplayMatrixIntoAClockwiseQuarter) {
  // The matrix angle counts counter-clockwise, so its sign is turned and the result brought into 0
  // to 359: 90 becomes 360 - 90 = 270.
  EXPECT_EQ(clockwiseTurn(-90), 90);  // a phone held upright
  EXPECT_EQ(clockwiseTurn(90), 270);
  EXPECT_EQ(clockwiseTurn(180), 180);
  EXPECT_EQ(clockwiseTurn(-180), 180);
  EXPECT_EQ(clockwiseTurn(0), 0);
  // The angle comes from a matrix of rounded numbers, so it is taken to the nearest quarter turn
  // and not compared exactly.
  EXPECT_EQ(clockwiseTurn(-89.99), 90);
}

TEST(StreamFactsTest, ReadsBackWhatItWrites) {
  StreamFacts facts;
  facts.probed = true;
  facts.container = "mpegts";
  facts.seconds = 10.016;
  facts.rotation = 270;
  facts.variableRate = true;
  facts.storedInShowingOrder = false;
  facts.shownRate = "30000/1001";
  // The tracks cover a positive lead, a negative one and an empty id, each of which has to survive
  // being written as text. Their order matters too, since the first track is the one whose
  // channels are shown.
  facts.audioTracks = {{"288", 2, 0.405}, {"272", 6, -0.1}, {"", 1, 0}};
  // Relies on each written line ending in a newline and having an equals sign after its key. The
  // split is at the first equals sign, so a value may contain more of them.
  const auto readBack = [](const std::string& text) {
    StreamFacts back;
    size_t from = 0;
    while (from < text.size()) {
      const size_t end = text.find('\n', from);
      const std::string line = text.substr(from, end - from);
      const size_t eq = line.find('=');
      readStreamFactsLine(line.substr(0, eq), line.substr(eq + 1), back);
      from = end + 1;
    }
    return back;
  };
  const std::string text = formatStreamFacts(facts);
  EXPECT_EQ(readBack(text), facts) << text;
  // A lead just short of the longest is written as the longest.
  StreamFacts nearHour;
  nearHour.probed = true;
  nearHour.audioTracks = {{"288", 2, 3599.9996}};
  const std::string nearHourText = formatStreamFacts(nearHour);
  // Compares text with text, because three decimals can't hold 3599.9996 and the facts read back
  // differ slightly from those written. What matters is that the written lead is accepted again
  // and not dropped as too long.
  EXPECT_EQ(formatStreamFacts(readBack(nearHourText)), nearHourText);
  // A rate is an encoder option: anything else in its place is dropped.
  for (const char* notRate : {"30 -o /etc/passwd", "0", "0/1001", "30000/0", "/", "..", "1.2.3",
                              "30/", "000.000", ".24000/1001", "30."}) {
    StreamFacts hostile;
    readStreamFactsLine("VELMORA_SHOWN_RATE", notRate, hostile);
    EXPECT_EQ(hostile.shownRate, "") << notRate;
  }
  for (const char* rate : {"25", "12.5", "24000/1001", "30.000"}) {
    StreamFacts kept;
    readStreamFactsLine("VELMORA_SHOWN_RATE", rate, kept);
    EXPECT_EQ(kept.shownRate, rate);
  }
  // A length too short for three decimals would read back as none.
  StreamFacts instant;
  instant.probed = true;
  instant.seconds = 0.0004;
  EXPECT_EQ(formatStreamFacts(instant), "VELMORA_PROBED=1\n");
}

// What identification makes of a source once its container has been read.
TEST(StreamFactsTest, CompletesTheIdentificationAsTheFileIsShown) {
  // What the player reported: a picture of 320 by 180 and 9 s of length, against the 10.5 s probed
  // below. Each case works on its own copy.
  Identification base;
  base.VidInfo.dsMediaVideoWidth = "320";
  base.VidInfo.dsMediaVideoHeight = "180";
  base.VidInfo.dsMediaVideoAspect = 1.7778;
  base.VidInfo.dsMediaDuration = 9;
  base.VidInfo.FPS = 30000.0 / 1001;
  base.VidInfo.dsMediaAudioChannels = "1";
  base.audioStreams = {"Stream 272: fre", "Stream 288: eng"};
  StreamFacts probed;
  probed.probed = true;
  probed.seconds = 10.5;

  StreamFacts portrait = probed;
  portrait.rotation = 90;
  Identification turned = base;
  applyStreamFacts(turned, portrait);
  // A quarter turn swaps width and height and inverts the aspect: 1 / 1.7778 = 0.5625.
  EXPECT_EQ(turned.VidInfo.dsMediaVideoWidth, "180");
  EXPECT_EQ(turned.VidInfo.dsMediaVideoHeight, "320");
  EXPECT_NEAR(turned.VidInfo.dsMediaVideoAspect, 0.5625, 0.001);
  EXPECT_EQ(turned.VidInfo.dsMediaDuration, 9) << "the player's length stands";

  StreamFacts film = probed;
  film.softPulldown = true;
  Identification ntsc = base;
  applyStreamFacts(ntsc, film);
  // With pulldown the probed length replaces the player's, cut from 10.5 to whole seconds. Vidsize
  // follows from those, 10 * 1000 and not 10500.
  EXPECT_EQ(ntsc.VidInfo.dsMediaDuration, 10) << "the player counted fields, not the film";
  EXPECT_EQ(ntsc.Framerate, "23.976");
  EXPECT_EQ(ntsc.Vidsize, 10000);

  StreamFacts broadcast = probed;
  broadcast.audioTracks = {{"288", 2, 0.4}, {"272", 2, 0.4}};
  Identification ts = base;
  ts.VidInfo.dsMediaDuration = 0;
  applyStreamFacts(ts, broadcast);
  EXPECT_EQ(ts.VidInfo.dsMediaDuration, 10) << "the player finds no length";
  // The streams are put in the container's order by matching the ids in their texts, so each keeps
  // its own language.
  EXPECT_EQ(ts.audioStreams, (std::vector<std::string>{"Stream 288: eng", "Stream 272: fre"}));
  EXPECT_EQ(ts.VidInfo.dsMediaAudioChannels, "2") << "the first track's";

  Identification unread = base;
  // Nothing was probed here, so empty tracks and a zero length must not overwrite what the player
  // found.
  applyStreamFacts(unread, StreamFacts{});
  EXPECT_EQ(unread.VidInfo.dsMediaVideoWidth, "320");
  EXPECT_EQ(unread.audioStreams, base.audioStreams);
}

}  // namespace
}  // namespace velmora
