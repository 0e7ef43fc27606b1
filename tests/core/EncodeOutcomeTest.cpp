/*
 * Feeds the closing lines and error messages of encoder runs into a collector, then checks whether
 * the run should be repeated and with which changes. The output has to be collected before the
 * decision is asked for, since the stream lengths stand in the last lines. The decision also reads
 * the command that was run: a cut is measured against the length asked for, and a demuxer already
 * in use is not proposed again.
 */
#include "core/EncodeOutcome.h"

#include <gtest/gtest.h>

#include "tests/support/EncoderTestText.h"

#include "core/Text.h"

namespace velmora {
namespace {

using test::words;

constexpr const char* kPda = "in -delay 0.1 -oac mp3lame -ovc lavc -o out.avi";

// The closing lines and duplicate counts of real runs of the installed MEncoder.
struct RunCase {
  const char* what;
  const char* video;
  const char* audio;  // "" when the run had no audio
  // The number of separate messages, each with the figure 1, so 74 lines stand for 74 duplicated
  // frames.
  int duplicateLines;
  const char* options;
  // The expected answer: read the source again through lavf, drop the -delay option, or both.
  bool lavf;
  bool dropDelay;
};

EncodeOutcome outcomeOf(const RunCase& run) {
  EncodeOutcome outcome;
  // A status line comes before the closing lines and must not be taken for their figures.
  outcome.onOutputLine("Pos:   3.0s     76f (100%)  0.00fps Trem:   0min   0mb  A-V:-0.046 [18:0]");
  outcome.onOutputLine(run.video);
  if (*run.audio) outcome.onOutputLine(run.audio);
  for (int i = 0; i < run.duplicateLines; ++i) outcome.onErrorLine("1 duplicate frame(s)!");
  return outcome;
}

TEST(EncodeOutcomeTest, RedoesOnlyRunsThatLostVideoOrAudio) {
  // In the first row 74 of 77 frames are duplicates and the audio has 0.104 s against 3.080 s of
  // video, so both fixes apply. The second has only 4 duplicates and lost just its audio, so
  // dropping -delay is enough. In the third the video is the short one, 1.580 s against 2.952 s.
  // Cuts are compared with -endpos: 0 s of 5 is a loss, 5.040 s is not. The full video copy is
  // left alone even at 1.000 s against 3.056 s.
  const RunCase runs[] = {
      {"AVI read by the own reader, -delay",
       "Video stream:   18.153 kbit/s  (2269 B/s)  size: 6989 bytes  3.080 secs  77 frames",
       "Audio stream:   24.041 kbit/s  (3005 B/s)  size: 314 bytes  0.104 secs", 74, kPda, true,
       true},
      {"MP4 with -delay",
       "Video stream:  103.818 kbit/s  (12977 B/s)  size: 40489 bytes  3.120 secs  77 frames",
       "Audio stream:   23.990 kbit/s  (2998 B/s)  size: 235 bytes  0.078 secs", 4, kPda, false,
       true},
      {"H.264 in TS, own reader",
       "Video stream:  106.621 kbit/s  (13327 B/s)  size: 21000 bytes  1.580 secs  40 frames",
       "Audio stream:   24.000 kbit/s  (3000 B/s)  size: 8934 bytes  2.952 secs", 7,
       "in -oac mp3lame -ovc xvid -o out.avi", true, false},
      {"MPEG-2 PS, fine",
       "Video stream:  134.856 kbit/s  (16856 B/s)  size: 48548 bytes  2.880 secs  75 frames",
       "Audio stream:   24.000 kbit/s  (3000 B/s)  size: 9169 bytes  3.056 secs", 1, kPda, false,
       false},
      {"first pass without sound, duplicates",
       "Video stream:   18.153 kbit/s  (2269 B/s)  size: 6989 bytes  3.000 secs  76 frames", "", 74,
       "in -nosound -ovc lavc -o out.avi", true, false},
      {"already read through lavf",
       "Video stream:   18.153 kbit/s  (2269 B/s)  size: 6989 bytes  3.000 secs  76 frames", "", 74,
       "-demuxer lavf in -nosound -ovc lavc -o out.avi", false, false},
      {"video copy is never re-read",
       "Video stream:  300.000 kbit/s  (2269 B/s)  size: 6989 bytes  1.000 secs  25 frames",
       "Audio stream:   24.000 kbit/s  (3000 B/s)  size: 9169 bytes  3.056 secs", 0,
       "in -ovc copy -oac copy -o o", false, false},
      {"PS cut by the own reader: nearly nothing, status 0",
       "Video stream:     -nan kbit/s  (-2147483648 B/s)  size: 0 bytes  0.000 secs  1 frames",
       "Audio stream:   32.000 kbit/s  (4000 B/s)  size: 96 bytes  0.024 secs", 0,
       "in -ss  3  -endpos 5 -oac mp3lame -ovc lavc -o out.avi", true, false},
      {"cut copied, nothing came out",
       "Video stream:     -nan kbit/s  (-2147483648 B/s)  size: 0 bytes  0.000 secs  0 frames",
       "Audio stream:     -nan kbit/s  (-2147483648 B/s)  size: 0 bytes  0.000 secs", 0,
       "in -ss  3  -endpos 0:05 -ovc copy -oac copy -o o", true, false},
      {"cut that got its length",
       "Video stream:  107.398 kbit/s  (13424 B/s)  size: 67661 bytes  5.040 secs  124 frames",
       "Audio stream:  154.947 kbit/s  (19368 B/s)  size: 97152 bytes  5.016 secs", 0,
       "in -ss  3  -endpos 5 -oac mp3lame -ovc lavc -o out.avi", false, false},
      {"cut through lavf already",
       "Video stream:     -nan kbit/s  (-2147483648 B/s)  size: 0 bytes  0.000 secs  1 frames", "",
       0, "-demuxer lavf in -ss  3  -endpos 5 -nosound -ovc lavc -o out.avi", false, false},
      {"cut by size is not judged",
       "Video stream:     -nan kbit/s  (-2147483648 B/s)  size: 0 bytes  0.000 secs  1 frames", "",
       0, "in -ss  3  -endpos 10mb -nosound -ovc lavc -o out.avi", false, false},
  };
  for (const auto& run : runs) {
    const auto decision = decideRetry(outcomeOf(run), MencoderCommand(words(run.options)));
    EXPECT_EQ(decision.fixes.useLavfDemuxer, run.lavf) << run.what;
    EXPECT_EQ(decision.fixes.dropDelay, run.dropDelay) << run.what;
    // A retry and its reason go together: neither may appear without the other.
    EXPECT_EQ(decision.retry(), !decision.reason.empty()) << run.what;
  }
}

TEST(EncodeOutcomeTest, ACutEndingWithItsSourceIsNoFault) {
  EncodeOutcome outcome;
  outcome.onOutputLine(
      "Video stream:  107.398 kbit/s  (13424 B/s)  size: 67661 bytes  2.000 secs  50 frames");
  // The cut asks for 600 s from second 10 and yields 2 s. The source length, passed as the third
  // argument below, decides whether that is too short.
  const MencoderCommand cut(words("in -ss  10  -endpos 600 -nosound -ovc lavc -o out.avi"));
  EXPECT_FALSE(decideRetry(outcome, cut, 12.0).retry());  // 2 s were left after 10 s
  EXPECT_TRUE(decideRetry(outcome, cut, 0).retry());      // length unknown: 600 s asked
  // Here 90 s were left after the start, so 2 s is a loss.
  EXPECT_TRUE(decideRetry(outcome, cut, 100.0).retry());
}

TEST(EncodeOutcomeTest, ReadsMencoderTimePositions) {
  // Fields count from the right as seconds, minutes and hours, so "1:30" is 60 + 30. A fraction is
  // allowed in the last field only. An empty field, a fourth field, a minus sign or a size suffix
  // gives no value, and so does empty text.
  const struct {
    const char* text;
    std::optional<double> seconds;
  } cases[] = {{"600", 600},           {"90.5", 90.5},           {"1:30", 90},
               {"0:01:30.5", 90.5},    {"10mb", std::nullopt},   {"", std::nullopt},
               {"1::2", std::nullopt}, {"1.5:30", std::nullopt}, {"1:2:3:4", std::nullopt},
               {"-5", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(parseTimePosition(c.text), c.seconds) << c.text;
}

TEST(EncodeOutcomeTest, ReadsTheClosingFigures) {
  EncodeOutcome outcome;
  outcome.onOutputLine(
      "Video stream: 1532.585 kbit/s  (191573 B/s)  size: 5739532 bytes  29.960 secs  751 frames");
  outcome.onOutputLine(
      "Audio stream:   93.636 kbit/s  (11704 B/s)  size: 351918 bytes  30.067 secs");
  outcome.onErrorLine("3 duplicate frame(s)!");
  // This is not a duplicate message, so it must not raise the count checked below.
  outcome.onErrorLine("Skipping frame!");
  outcome.onErrorLine("39 duplicate frame(s)!");
  EXPECT_DOUBLE_EQ(*outcome.videoSeconds(), 29.96);
  EXPECT_EQ(outcome.videoFrames(), 751);
  EXPECT_DOUBLE_EQ(*outcome.audioSeconds(), 30.067);
  EXPECT_EQ(outcome.streamBytes(), 5739532u + 351918u);
  // Messages are counted, not their figures: the ASF reader repeats a running
  // "39 duplicate frame(s)!" on every frame.
  EXPECT_EQ(outcome.duplicatedFrames(), 2);
  // Two duplicates in 751 frames and audio within 0.2 s of the video make a normal run, so -delay
  // alone is no reason to repeat it.
  EXPECT_FALSE(decideRetry(outcome, MencoderCommand(words(kPda))).retry());
}

TEST(EncodeOutcomeTest, StreamBytesComeOnlyFromTheClosingLines) {
  EncodeOutcome outcome;
  EXPECT_EQ(outcome.streamBytes(), 0u);
  // The "0mb" in the status line is a size too, but not one that counts towards the stream bytes.
  outcome.onOutputLine("Pos:   3.0s     76f (100%)  0.00fps Trem:   0min   0mb  A-V:-0.046 [18:0]");
  outcome.onOutputLine("Writing index...");
  EXPECT_EQ(outcome.streamBytes(), 0u);
  // A run without audio has one closing line.
  outcome.onOutputLine(
      "Video stream:  151.913 kbit/s  (18989 B/s)  size: 379022 bytes  19.960 secs  501 frames");
  EXPECT_EQ(outcome.streamBytes(), 379022u);
}

}  // namespace
}  // namespace velmora
