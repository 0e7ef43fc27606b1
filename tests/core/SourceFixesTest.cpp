/*
 * Checks how an encoder call is rewritten to suit its source. fitToSource handles rotation,
 * variable frame rate and soft pulldown, and may also mark the source as needing libavformat.
 * fitToReader then adjusts calls that read a transport stream through that demuxer. Both edit the
 * command in place, so each case compares the joined arguments before and after, and their order
 * counts.
 */
#include "core/SourceFixes.h"

#include <gtest/gtest.h>

#include "tests/support/EncoderTestText.h"

namespace velmora {
namespace {

using test::joined;
using test::words;

// Marks the stream details as probed, so a test sets only the facts its case is about. A
// description left at its defaults is the "never identified" case, which changes nothing.
SourceDescription described(const std::string& demuxer) {
  SourceDescription s;
  s.demuxer = demuxer;
  s.videoFormat = "H264";
  s.stream.probed = true;
  return s;
}

// Has a filter before and after the scale, so the cases show where a turn is inserted: after pp
// and before scale, which then works on the upright picture.
constexpr const char* kLine =
    "in.mp4 -oac mp3lame -vf pp=ac,scale=134:240,harddup -ovc lavc -o o.avi";

TEST(SourceFixesTest, FitsTheCallToTheSourcesTurnAndTiming) {
  SourceDescription portrait = described("lavfpref");
  portrait.stream.rotation = 90;
  SourceDescription upsideDown = described("lavfpref");
  upsideDown.stream.rotation = 180;
  // Everything needed for MEncoder's own mov reader: a variable rate, a known shown rate and an
  // MP4 family container. The two copies below each change one fact, which is enough to leave the
  // call alone. They must be made after these fields are set.
  SourceDescription vfr = described("lavfpref");
  vfr.stream.seconds = 10.0;
  vfr.stream.container = "mov,mp4,m4a,3gp,3g2,mj2";
  vfr.stream.variableRate = true;
  vfr.stream.shownRate = "30";
  SourceDescription vfrWithBFrames = vfr;
  vfrWithBFrames.stream.storedInShowingOrder = false;
  SourceDescription vfrMatroska = vfr;
  vfrMatroska.stream.container = "matroska,webm";
  SourceDescription film = described("mpegps");
  film.stream.softPulldown = true;
  film.stream.shownRate = "24000/1001";
  struct Case {
    const char* what;
    const char* before;
    SourceDescription source;
    const char* after;
  };
  // New options go in front of the input. Existing ones may be removed: "-ss 0" goes when the
  // start is the beginning anyway, and pullup and softskip go when the film's pictures are already
  // whole.
  const Case cases[] = {
      {"a quarter turn before the scale", kLine, portrait,
       "in.mp4 -oac mp3lame -vf pp=ac,rotate=1,scale=134:240,harddup -ovc lavc -o o.avi"},
      {"a half turn", kLine, upsideDown,
       "in.mp4 -oac mp3lame -vf pp=ac,flip,mirror,scale=134:240,harddup -ovc lavc -o o.avi"},
      {"a copy is not turned", "in.mp4 -ovc copy -oac copy -o o.avi", portrait,
       "in.mp4 -ovc copy -oac copy -o o.avi"},
      {"a variable rate from MEncoder's own reader", kLine, vfr,
       "-demuxer mov -mc 0 -ofps 30 in.mp4 -oac mp3lame -vf pp=ac,scale=134:240,harddup -ovc "
       "lavc -o o.avi"},
      {"a ten-second sample of a ten-second file from MEncoder's own reader",
       "in.mp4 -ss 0 -endpos 10 -ovc lavc -o o.avi", vfr,
       "-demuxer mov -mc 0 -ofps 30 in.mp4 -endpos 10 -ovc lavc -o o.avi"},
      {"a later start is left to libavformat", "in.mp4 -ss 3 -endpos 4 -ovc lavc -o o.avi", vfr,
       "in.mp4 -ss 3 -endpos 4 -ovc lavc -o o.avi"},
      {"the user's rate is kept", "in.mp4 -ofps 25 -ovc lavc -o o.avi", vfr,
       "in.mp4 -ofps 25 -ovc lavc -o o.avi"},
      {"B-frames: left to libavformat", kLine, vfrWithBFrames, kLine},
      {"Matroska: left to libavformat", kLine, vfrMatroska, kLine},
      {"soft pulldown at the film's rate", "in.mpg -ovc lavc -o o.avi", film,
       "-mc 0 -ofps 24000/1001 in.mpg -ovc lavc -o o.avi"},
      {"soft pulldown with inverse telecine: whole pictures need none",
       "in.mpg -vf pp=ac,pullup,softskip,scale=320:218 -ovc lavc -o o.avi", film,
       "-mc 0 -ofps 24000/1001 in.mpg -vf pp=ac,scale=320:218 -ovc lavc -o o.avi"},
      {"a source never identified", kLine, SourceDescription{}, kLine},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MencoderCommand command(words(c.before));
    // fitToSource can write to the description, as the needsLavfDemuxer check in the next test
    // shows, so it gets a copy of the constant case.
    SourceDescription source = c.source;
    const auto changes = fitToSource(command, source);
    EXPECT_EQ(joined(command.args()), c.after);
    // The list of changes must be empty exactly when the call stays the same. Wrapping one side in
    // std::string makes this compare text and not pointers.
    EXPECT_EQ(changes.empty(), std::string(c.before) == c.after);
  }
}

TEST(SourceFixesTest, ReadsATransportStreamsChosenTrackFromWhereThePictureStarts) {
  SourceDescription ts = described("mpegts");
  ts.stream.seconds = 10.416;
  // Each track has its PID first and, last, the seconds by which its sound is out of step with the
  // start of the picture. The order matters: PID 272 is second in the list and so becomes "-aid
  // 1".
  ts.stream.audioTracks = {{"288", 2, 0.405}, {"272", 2, 0.405}};
  // Copied before the call below marks ts, so inStep does not carry the mark.
  SourceDescription inStep = ts;
  inStep.stream.audioTracks = {{"288", 2, 0.0}, {"272", 2, 0.0}};
  MencoderCommand marked(words("in.ts -ovc lavc -o o.avi"));
  fitToSource(marked, ts);
  EXPECT_TRUE(ts.needsLavfDemuxer) << "read through libavformat";
  struct Case {
    const char* what;
    const char* before;
    SourceDescription source;
    const char* after;
  };
  // The lead is added to any start the call already has: 2.00 + 0.405 gives "-ss 2.405", and the
  // old -ss is removed. -endpos 3 stays because it is a length. A lead of 0 adds no -ss, and a
  // first pass without sound still gets it, so that both passes see the same pictures.
  const Case cases[] = {
      {"the first track by default", "-demuxer lavf in.ts -oac mp3lame -ovc lavc -o o.avi", ts,
       "-noskip -mc 0 -ss 0.405 -demuxer lavf in.ts -oac mp3lame -ovc lavc -o o.avi"},
      {"a track by its PID", "-demuxer lavf in.ts -aid 272 -oac mp3lame -ovc lavc -o o.avi", ts,
       "-noskip -mc 0 -ss 0.405 -demuxer lavf in.ts -aid 1 -oac mp3lame -ovc lavc -o o.avi"},
      {"a cut starts later by the lead",
       "-demuxer lavf in.ts -ss 2.00 -endpos 3 -oac mp3lame -ovc lavc -o o.avi", ts,
       "-noskip -mc 0 -ss 2.405 -demuxer lavf in.ts -endpos 3 -oac mp3lame -ovc lavc -o o.avi"},
      {"sound and picture starting together", "-demuxer lavf in.ts -oac mp3lame -ovc lavc -o o.avi",
       inStep, "-noskip -mc 0 -demuxer lavf in.ts -oac mp3lame -ovc lavc -o o.avi"},
      {"a first pass starts where the second does",
       "-demuxer lavf in.ts -nosound -ovc lavc -o /dev/null", ts,
       "-noskip -mc 0 -ss 0.405 -demuxer lavf in.ts -nosound -ovc lavc -o /dev/null"},
      {"MEncoder's own reader (a copy) is left as it is", "in.ts -aid 272 -ovc copy -o o.avi", ts,
       "in.ts -aid 272 -ovc copy -o o.avi"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MencoderCommand command(words(c.before));
    fitToReader(command, c.source);
    EXPECT_EQ(joined(command.args()), c.after);
  }
}

}  // namespace
}  // namespace velmora
