/*
 * Checks how late a job's sound would come out, how that is made up by start values in the AVI
 * header, and which encoder calls get this treatment. soundLateness adds up the known delays along
 * the sound's path, startsFor turns a wanted shift into whole units for the picture and the sound,
 * and statedSoundDelay reads such starts back as seconds. The last test parses whole command lines
 * and checks the decisions that feed this calculation.
 */
#include "core/SoundDelay.h"

#include <gtest/gtest.h>

#include "core/MencoderRewrite.h"
#include "core/Text.h"

namespace velmora {
namespace {

// One unit of the stream lasts scale / rate seconds and start counts such units: scale 1, rate 25
// and start 2 mean 0.08 s.
AviStream stream(uint32_t scale, uint32_t rate, uint32_t start = 0) {
  AviStream s;
  s.scale = scale;
  s.rate = rate;
  s.start = start;
  return s;
}

TEST(SoundDelayTest, AddsTheKnownDelaysOfThePathTheSoundTakes) {
  struct Case {
    const char* what;
    SoundPath path;
    double seconds;
    size_t causes;
  };
  // Each delay is a number of samples divided by the rate of the stage that adds it. In the first
  // case 1105 / 22050 is 0.0501 s and 1024 / 48000 is 0.0213 s, together 0.0714 s from two causes.
  // A stage whose rate is 0 adds neither time nor a cause.
  const Case cases[] = {
      {"LAME at 22050 Hz, AAC at 48 kHz",
       {"mp3lame", 22050, "MP4A", 48000},
       1105.0 / 22050 + 1024.0 / 48000,
       2},
      {"LAME at 11025 Hz from PCM", {"mp3lame", 11025, "1", 11025}, 1105.0 / 11025, 1},
      {"MPEG audio and AC-3", {"pcm", 48000, "80", 48000}, 529.0 / 48000, 1},
      {"AC-3", {"pcm", 48000, "8192", 48000}, 256.0 / 48000, 1},
      {"a copied MP3 keeps its encoder's start", {"copy", 44100, "85", 44100}, 1105.0 / 44100, 1},
      {"Vorbis has none", {"mp3lame", 22050, "22127", 48000}, 1105.0 / 22050, 1},
      {"an unknown rate counts nothing", {"mp3lame", 0, "MP4A", 0}, 0, 0},
      {"placed by time stamps: the codec's delay is out already",
       {"mp3lame", 22050, "MP4A", 48000, true},
       1105.0 / 22050,
       1},
      {"pictures up to a frame early: half a frame",
       {"copy", 48000, "", 0, false, true, 1.0 / 30},
       1.0 / 60,
       1},
  };
  for (const Case& c : cases) {
    const SoundLateness late = soundLateness(c.path);
    EXPECT_NEAR(late.seconds, c.seconds, 1e-9) << c.what;
    EXPECT_EQ(late.causes.size(), c.causes) << c.what;
  }
  EXPECT_EQ(soundLateness({"mp3lame", 22050, "MP4A", 48000}).causes.front(),
            "LAME's start delay 0.050 s at 22050 Hz");
  EXPECT_NEAR(sourceCodecDelaySeconds("MP4A", 48000), 0.0213, 0.0001);
  EXPECT_EQ(sourceCodecDelaySeconds("MP4A", 0), 0);
}

TEST(SoundDelayTest, PlacesTheSoundToItsUnitWithTheFewestFramesOfPicture) {
  const AviStream video25 = stream(1, 25);
  const AviStream mp3Bytes = stream(1, 3000);  // a 24 kbit/s MP3 counted in bytes
  // 0.0713 s earlier: the picture two frames later, the sound 26 bytes.
  const StreamStarts early = startsFor(-0.0713, video25, mp3Bytes);
  EXPECT_EQ(early, (StreamStarts{2, 26}));
  EXPECT_NEAR(statedSoundDelay(stream(1, 25, early.video), stream(1, 3000, early.audio)), -0.0713,
              1.0 / 3000);
  // Later: the sound alone moves.
  EXPECT_EQ(startsFor(0.1, video25, mp3Bytes), (StreamStarts{0, 300}));
  // On a frame: no sound start.
  EXPECT_EQ(startsFor(-0.08, video25, mp3Bytes), (StreamStarts{2, 0}));
  // Film frames: the fewest that reach.
  EXPECT_EQ(startsFor(-0.061, stream(1001, 24000), mp3Bytes).video, 2u);
  // A sound counted in MP3 frames of 0.026 s: more frames of picture where
  // they come nearer.
  const StreamStarts coarse = startsFor(-0.011, video25, stream(1152, 44100));
  const double placed =
      statedSoundDelay(stream(1, 25, coarse.video), stream(1152, 44100, coarse.audio));
  EXPECT_NEAR(placed, -0.011, 0.004);
  EXPECT_EQ(startsFor(-0.05, stream(0, 0), mp3Bytes), StreamStarts{}) << "no rate";
}

SourceDescription aacSource(bool variableRate = false) {
  SourceDescription s;
  s.demuxer = "lavfpref";
  s.videoCodec = "ffh264";
  s.videoFormat = "H264";
  s.audioCodec = "ffaac";
  s.audioFormat = "MP4A";
  s.audioRate = 48000;
  s.fps = 30;
  s.stream.variableRate = variableRate;
  return s;
}

// The call is split at single spaces, so a test's command cannot hold an argument with a space in
// it.
MencoderFixes decided(const std::string& call, const SourceDescription& source = aacSource()) {
  return decideFixes(MencoderCommand(split(call, ' ')), source, 1);
}

TEST(SoundDelayTest, TheWrapperDecidesWhatTheSoundsDelaysDependOn) {
  const MencoderFixes encode = decided(
      "in.mp4 -audio-preload 0.8 -delay 0.1 -srate 22050 -oac mp3lame -ovc lavc -o out.avi");
  EXPECT_TRUE(encode.placeSound);
  EXPECT_EQ(encode.sound.encoder, "mp3lame");
  EXPECT_EQ(encode.sound.sourceFormat, "MP4A");
  EXPECT_EQ(encode.sound.sourceRate, 48000);
  EXPECT_FALSE(encode.sound.picturesUpToAFrameEarly);
  // The shift is stated in the header, so keeping -delay as well would move the sound twice.
  EXPECT_TRUE(encode.delayTakenOutInHeader && encode.dropDelay) << "the profile's -delay goes";

  const MencoderFixes vfr = decided(
      "in.mp4 -demuxer mov -ofps 30 -mc 0 -oac mp3lame -ovc lavc -o out.avi", aacSource(true));
  // Needs both a source of variable rate and a fixed output rate; the frame length then comes from
  // -ofps 30.
  EXPECT_TRUE(vfr.sound.picturesUpToAFrameEarly);
  EXPECT_NEAR(vfr.sound.outputFrameSeconds, 1.0 / 30, 1e-9);
  EXPECT_FALSE(decided("in.mpg -ofps 24000/1001 -mc 0 -oac mp3lame -ovc lavc -o out.avi")
                   .sound.picturesUpToAFrameEarly)
      << "a steady rate shows every picture once";

  const MencoderFixes remux = decided("in.avi -delay 0.2 -ovc copy -oac copy -o out.avi");
  EXPECT_TRUE(remux.placeSound);
  EXPECT_EQ(remux.sound.sourceFormat, "") << "a re-mux keeps the timing its header states";
  EXPECT_TRUE(remux.audioDelayInHeader) << "the repair's shift stays";
  // Only the input's ".velmora-streams" ending sets this copy apart from the re-mux above, whose
  // -delay is kept.
  EXPECT_FALSE(
      decided("a.velmora-streams -delay 0.1 -ovc copy -oac copy -o a.avi").audioDelayInHeader)
      << "the container step copies an encode already timed";
  // A source the player could not tell: the same timing of the sound.
  const MencoderFixes unknown =
      decided("a.velmora-streams -delay 0.1 -ovc copy -oac copy -o a.avi", SourceDescription{});
  EXPECT_TRUE(unknown.placeSound);
  EXPECT_TRUE(unknown.dropDelay && !unknown.audioDelayInHeader);
  EXPECT_TRUE(decided("in.avi -delay 0.2 -ovc copy -oac copy -o o.avi", SourceDescription{})
                  .audioDelayInHeader);
  EXPECT_TRUE(
      decided("in.mp4 -delay 0.1 -oac mp3lame -ovc lavc -o o.avi", SourceDescription{}).dropDelay);
  // Without sound, or in a first pass written to /dev/null, there is nothing to place.
  EXPECT_FALSE(decided("in.mp4 -nosound -ovc lavc -o out.avi").placeSound);
  EXPECT_FALSE(decided("in.mp4 -oac mp3lame -ovc lavc -lavcopts vpass=1 -o /dev/null").placeSound);
}

}  // namespace
}  // namespace velmora
