#include "core/CopiedSoundCut.h"

#include <gtest/gtest.h>

#include "core/ExactCut.h"
#include "tests/support/EncoderTestText.h"

namespace velmora {
namespace {

using test::words;

TEST(CopiedSoundCutTest, CutsOnlySoundMadeOfFramesOfItsOwn) {
  const struct {
    const char* format;
    const char* codec;
    const char* ending;
  } cases[] = {
      {"80", "mpg123", ".mpa"},  // MPEG audio layer 2, as a program stream names it
      {"85", "mpg123", ".mpa"},  // MP3
      {"0x55", "", ".mpa"},
      {"8192", "a52", ".ac3"},
      {"", "ffac3", ".ac3"},
      {"MP4A", "ffaac", ""},
      {"1", "pcm", ""},
      {"vrbs", "ffvorbis", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SourceDescription source;
    source.audioFormat = c.format;
    source.audioCodec = c.codec;
    EXPECT_EQ(framedSoundEnding(source), c.ending) << c.format << " " << c.codec;
  }
}

TEST(CopiedSoundCutTest, TakesTheFramesWhoseMiddleFallsInTheCut) {
  const double frame = 0.024;  // MPEG audio at 48 kHz
  const struct {
    double start;
    std::optional<double> end;
    double frameStart;
    bool in;
  } cases[] = {
      {4.0, 7.0, 3.990, true},          // holds the start, its larger part after it
      {4.0, 7.0, 3.986, false},         // holds the start, its larger part before it
      {4.0, 7.0, 3.976, false},         // the frame before
      {4.0, 7.0, 6.987, true},          // holds the end, its larger part before it
      {4.0, 7.0, 6.990, false},         // holds the end, its larger part after it
      {4.0, std::nullopt, 99.0, true},  // a cut to the end
  };
  for (const auto& c : cases)
    EXPECT_EQ(soundFrameInCut(c.frameStart, frame, c.start, c.end), c.in) << c.frameStart;
}

TEST(CopiedSoundCutTest, MakesACopiedCutExactWhenItsSoundIsFramed) {
  const MencoderCommand copied(words("in.mpg -ss 4 -endpos 3 -ovc lavc -oac copy -o o.avi"));
  EXPECT_TRUE(whyCutIsNotMadeExact(copied, true).empty());
  EXPECT_NE(whyCutIsNotMadeExact(copied, false).find("not cut at its own frames"),
            std::string::npos);
  // The frames copied are the first track's: another chosen track is not cut so.
  const MencoderCommand chosen(
      words("in.mpg -ss 4 -endpos 3 -aid 129 -ovc lavc -oac copy -o o.avi"));
  EXPECT_NE(whyCutIsNotMadeExact(chosen, true).find("chosen track"), std::string::npos);
}

TEST(CopiedSoundCutTest, MuxesTheCutPicturesWithTheRawSoundFromTheirStarts) {
  const MencoderCommand call(
      words("in.mpg -ss 4 -endpos 3 -oac copy -audio-preload 0.8 -noodml -ovc lavc -ffourcc DX50 "
            "-o out.avi"));
  const std::vector<std::string> expected = words(
      "p.avi -audiofile s.mpa -ovc copy -oac copy -mc 0 -noskip -noodml -audio-preload 0.8 "
      "-ffourcc DX50 -o out.avi");
  EXPECT_EQ(copiedSoundMuxCommand(call, "p.avi", "s.mpa").args(), expected);
}

}  // namespace
}  // namespace velmora
