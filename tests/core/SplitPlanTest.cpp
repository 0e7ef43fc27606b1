// Where a long encode is cut into segments, the calls that encode and join
// them, and the one set of progress figures they publish.

#include <gtest/gtest.h>

#include "core/SplitCommands.h"
#include "core/SplitPlan.h"
#include "core/SplitProgress.h"
#include "core/Text.h"

namespace velmora {
namespace {

// A keyframe every `every` frames of a source of `frames` frames.
std::vector<SourceKeyframe> keyframesEvery(int64_t every, int64_t frames, double fps = 25) {
  // The loop runs while f is below the length, so with 6000 frames and a keyframe every 50 the
  // last one is frame 5950, and an empty source gives an empty list.
  std::vector<SourceKeyframe> keyframes;
  // At 25 fps frame 50 becomes {50, 2.0, no byte position, 1.98}. The last figure lies half a
  // frame before the picture's own time, and the third is left empty, so these keyframes can't be
  // sought by byte.
  for (int64_t f = 0; f < frames; f += every)
    keyframes.push_back({f, f / fps, std::nullopt, f / fps - 0.5 / fps});
  return keyframes;
}

// An unsplit plan is expected to hold no segments, so this gives an empty list for it, which is
// how the cases below write "one piece".
std::vector<int64_t> startsOf(const SplitPlan& plan) {
  std::vector<int64_t> starts;
  for (const SplitSegment& segment : plan.segments) starts.push_back(segment.firstFrame);
  return starts;
}

// Ranges and keyframe distances are in frames of a 25 fps source. A range is its first frame and
// its number of frames, not its end: {100, 1200} runs up to frame 1300.
struct PlanCase {
  const char* what;
  int64_t keyframeEvery;
  SplitRange range;
  std::vector<int64_t> starts;  // empty: one piece
};

// The number of segments is the part's length divided by 20 s, rounded down, and each ideal cut
// then moves to the closest keyframe. With keyframes every 12 frames the ideal cut 500 lies
// between 492 and 504 and goes to 504, while 1000 goes back to 996.
TEST(SplitPlanTest, SegmentsStartOnTheKeyframesNearestToEqualShares) {
  // The 59 s case has its ideal cut at 737.5, nearer to keyframe 750 than to 700. The cut from
  // frame 100 is 48 s long, so its two shares are 600 frames each and the second starts at 100 +
  // 600 = 700.
  const PlanCase cases[] = {
      {"120 s, keyframe every 2 s: six segments of 20 s",
       50,
       {0, 3000},
       {0, 500, 1000, 1500, 2000, 2500}},
      {"keyframes every 12 frames: the nearest to each share",
       12,
       {0, 3000},
       {0, 504, 996, 1500, 2004, 2496}},
      {"39 s is shorter than two segments", 50, {0, 975}, {}},
      {"40 s: two segments", 50, {0, 1000}, {0, 500}},
      {"59 s: still two, of 29.5 s", 50, {0, 1475}, {0, 750}},
      {"a cut from frame 100: shares of the part", 50, {100, 1200}, {100, 700}},
      {"keyframes too far apart to split", 5000, {0, 3000}, {}},
  };
  // The source is longer than each range, so there are keyframes past the part's end too. With one
  // every 5000 frames, frame 5000 exists but lies outside the 3000 frames asked for and must not
  // become a cut.
  for (const PlanCase& c : cases) {
    const SplitPlan plan = planSegments(keyframesEvery(c.keyframeEvery, 6000), 25, c.range);
    EXPECT_EQ(startsOf(plan), c.starts) << c.what;
    EXPECT_EQ(plan.split(), !c.starts.empty()) << c.what;
    // A plan of one piece has to give its reason. Its segment list is empty, so the loop moves on
    // before front() and back() are called on it.
    if (!plan.split()) {
      EXPECT_FALSE(plan.whyOnePiece.empty()) << c.what;
      continue;
    }
    // Moving a cut to a keyframe lengthens one segment by what it takes from its neighbour: 504 +
    // 492 + 504 + 504 + 492 + 504 is still 3000. A wrong sum would mean frames lost or encoded
    // twice at a join.
    int64_t total = 0;
    for (const SplitSegment& segment : plan.segments) total += segment.frames;
    EXPECT_EQ(total, c.range.frames) << c.what << ": the segments cover the part exactly";
    EXPECT_TRUE(plan.segments.back().last) << c.what;
    // A cut starts on its keyframe, the whole source where the call does.
    EXPECT_EQ(plan.segments.front().start.has_value(), c.range.firstFrame > 0) << c.what;
    // With no lead time asked for and the ranges starting on keyframes, a segment's first frame is
    // itself a keyframe, so nothing has to be decoded ahead of it.
    for (const SplitSegment& segment : plan.segments) EXPECT_EQ(segment.leadFrames, 0) << c.what;
  }
}

// A cut between keyframes starts its first segment on the keyframe before
// it, and with burnt-in subtitles every later segment starts half a second
// or more before its first frame; the frames before are led in and left out.
TEST(SplitPlanTest, SegmentsLeadInFromAnEarlierKeyframe) {
  // starts and leads go together by index: leads[i] is the number of frames encoded ahead of
  // starts[i] and then left out of the output.
  struct Case {
    const char* what;
    SplitRange range;
    double leadSeconds;
    std::vector<int64_t> starts, leads;
  };
  // The part from frame 75 has shares of 525 frames, so its second segment starts at 600; its
  // first has to begin at keyframe 50 and leads in 25 frames. For subtitles half a second is 12.5
  // frames, taken as 13, so the second segment needs a keyframe at or before 587. That is 550, a
  // lead of 50.
  const Case cases[] = {
      {"a cut from frame 75, keyframes every 50", {75, 1050}, 0, {75, 600}, {25, 0}},
      {"a cut on a keyframe", {100, 1100}, 0, {100, 650}, {0, 0}},
      {"subtitles: the keyframe 0.5 s (13 frames) or more before",
       {0, 1200},
       0.5,
       {0, 600},
       {0, 50}},
      {"both", {75, 1050}, 0.5, {75, 600}, {25, 50}},
  };
  for (const Case& c : cases) {
    const SplitPlan plan = planSegments(keyframesEvery(50, 1200), 25, c.range, 20, c.leadSeconds);
    // Stops the test here when the plan isn't split, and prints the planner's own reason, since
    // the checks below would have no segments to look at.
    ASSERT_TRUE(plan.split()) << c.what << ": " << plan.whyOnePiece;
    EXPECT_EQ(startsOf(plan), c.starts) << c.what;
    std::vector<int64_t> leads;
    int64_t total = 0;
    for (const SplitSegment& segment : plan.segments) {
      leads.push_back(segment.leadFrames);
      total += segment.frames;
      // A segment may go without a start keyframe just when it begins at frame 0, where the
      // encoder reads from the beginning anyway.
      ASSERT_TRUE(segment.start || segment.firstFrame == 0) << c.what;
      if (segment.start) {
        // The lead is exactly the distance from the keyframe to the first frame kept, as in 550 +
        // 50 = 600. If the two disagreed, the join would repeat or lose frames.
        EXPECT_EQ(segment.start->frame + segment.leadFrames, segment.firstFrame) << c.what;
      }
      // The encoder has to work through the lead frames as well: the first segment of the cut from
      // frame 75 encodes 25 + 525 = 550 frames for 525 kept.
      EXPECT_EQ(segment.encodedFrames(), segment.leadFrames + segment.frames) << c.what;
    }
    EXPECT_EQ(leads, c.leads) << c.what;
    EXPECT_EQ(total, c.range.frames) << c.what << ": the output holds the part exactly";
  }
  // Frame 600 is shown at 24 s, so no keyframe can lie 60 s before it. The whole plan then falls
  // back to one piece instead of using a shorter lead.
  EXPECT_EQ(planSegments(keyframesEvery(50, 1200), 25, {0, 1200}, 20, 60).whyOnePiece,
            "no keyframe 60.0 s before frame 600 to lead the segment in from");
}

TEST(SplitPlanTest, TheReasonsForOnePieceNameTheLengths) {
  // 900 frames at 25 fps are 36 s, below the 40 s that two segments of the default length need.
  EXPECT_EQ(planSegments(keyframesEvery(50, 1000), 25, {0, 900}).whyOnePiece,
            "the part encoded (36.0 s) is shorter than two segments of 20.0 s");
  // There are no keyframes here either, but the unknown rate is the reason given, because without
  // it frames can't be turned into seconds.
  EXPECT_EQ(planSegments({}, 0, {0, 900}).whyOnePiece, "the frame rate or the length is unknown");
}

// The result is a list of indices into the segments, which stay where they are. Segments 0 and 2
// both have 500 frames and must keep their order, so the sort has to be stable.
TEST(SplitPlanTest, LongestFirstKeepsSourceOrderForTies) {
  std::vector<SplitSegment> segments(4);
  segments[0].frames = 500;
  segments[1].frames = 520;
  segments[2].frames = 500;
  segments[3].frames = 300;
  EXPECT_EQ(longestFirst(segments), (std::vector<size_t>{1, 0, 2, 3}));
  segments[3].leadFrames = 250;  // its encoder works on 550 frames
  // The order goes by the frames encoded, not those kept: 300 + 250 = 550 puts segment 3 ahead of
  // the 520 of segment 1.
  EXPECT_EQ(longestFirst(segments), (std::vector<size_t>{3, 1, 0, 2}));
}

// The soundtrack (a tenth of the part's frames by weight) starts where it
// shortens the job most: among the segments by its weight, or beside them
// when they fill every round of the cores and the run may use all of them.
TEST(SplitPlanTest, TheSoundtrackIsScheduledWhereItEndsTheJobSoonest) {
  // One segment is slightly longer so that the expected orders show the sort at work. The total is
  // 3010 frames, which gives the soundtrack a weight of about 301, less than any of these
  // segments.
  std::vector<SplitSegment> six(6);
  for (size_t i = 0; i < six.size(); ++i) six[i].frames = i == 2 ? 510 : 500;
  // In an order the soundtrack is written as the index one past the last segment, so code that
  // walks the order must check for it before using it to look up a segment.
  const size_t sound = six.size();
  struct Case {
    const char* what;
    std::vector<SplitSegment> segments;
    int slots;
    bool mayRunBeside;
    std::vector<size_t> order;
    bool beside;
  };
  // On 2 cores six segments fill three rounds of two, and a queued soundtrack would run alone in a
  // fourth, so it runs beside them where that is allowed. On 4 cores the second round has two
  // segments and two free places, and the soundtrack takes one. Being lighter than the segments it
  // is queued last.
  const Case cases[] = {
      {"2 cores, 3 rounds full: beside", six, 2, true, {2, 0, 1, 3, 4, 5}, true},
      {"2 cores, held to fewer than it may run on",
       six,
       2,
       false,
       {2, 0, 1, 3, 4, 5, sound},
       false},
      {"4 cores: in the second round's free place", six, 4, true, {2, 0, 1, 3, 4, 5, sound}, false},
      {"7 cores: all at once", six, 7, true, {2, 0, 1, 3, 4, 5, sound}, false},
  };
  for (const Case& c : cases) {
    const SplitSchedule schedule = scheduleJobs(c.segments, true, c.slots, c.mayRunBeside);
    // When the soundtrack runs beside the segments its index must be missing from the order, or it
    // would be started twice.
    EXPECT_EQ(schedule.order, c.order) << c.what;
    EXPECT_EQ(schedule.soundtrackBeside, c.beside) << c.what;
  }
  // Without a soundtrack the schedule is just the longest-first order, even with permission to run
  // one beside.
  EXPECT_EQ(scheduleJobs(six, false, 2, true).order, longestFirst(six));
  // Two hours of 20-second segments: the soundtrack outweighs each, so it
  // starts first rather than end the job alone.
  const std::vector<SplitSegment> film(360, six[0]);
  // 360 segments of 500 frames are 180000 frames, so the soundtrack weighs 18000 against 500 for a
  // segment.
  EXPECT_EQ(scheduleJobs(film, true, 2, false).order.front(), film.size());
}

TEST(SplitPlanTest, TheNoticeSaysWhereAndOnHowManyCores) {
  // The notice names the frames where a new segment begins and leaves out the part's own start, so
  // the starts 0 and 500 are written as "500". The length is the average: 1000 frames over 2
  // segments at 25 fps is 20.0 s.
  const SplitPlan plan = planSegments(keyframesEvery(50, 3000), 25, {0, 1000});
  EXPECT_EQ(splitNotice(plan, 25, 2),
            "split into 2 segments at frames 500 (about 20.0 s each), encoded at once on 2 cores "
            "and joined");
  // Here 1050 frames in two segments average 21.0 s; the lead frames don't count towards that
  // length. Segments are numbered from 1 in the text, and a single core is written in the
  // singular.
  const SplitPlan cut = planSegments(keyframesEvery(50, 3000), 25, {75, 1050}, 20, 0.5);
  EXPECT_EQ(splitNotice(cut, 25, 1),
            "split into 2 segments at frames 600 (about 21.0 s each) (segment 1 from 25 frames "
            "before, 2 from 50 frames before, from a keyframe, those frames left out), encoded at "
            "once on 1 core and joined");
}

TEST(SplitProgressTest, OnePositionSpeedTimeAndSizeForTheWholeJob) {
  // The figures given are the frames of each segment, and their sum of 2500 is what the percentage
  // is measured against.
  SplitProgress progress({1000, 1000, 500});
  MencoderStatus line;
  line.frames = 500;
  line.projectedMegabytes = 4;
  progress.onSegmentStatus(0, line);
  // Only the frame count changes, so this second line still carries the 4 MB set above and both
  // segments project 4 MB each.
  line.frames = 250;
  progress.onSegmentStatus(1, line);
  // 750 of 2500 frames after 10 s; the two segments started project 8 MB
  // for their 2000 frames.
  MencoderStatus whole = progress.combined(10);
  EXPECT_EQ(whole.percent, 30);
  EXPECT_EQ(whole.frames, 750);
  EXPECT_DOUBLE_EQ(whole.fps, 75);
  EXPECT_EQ(whole.remainingMinutes, 0);  // 23 s
  // The 8 MB are scaled from the segments that have reported to the whole job: 8 * 2500 / 2000 =
  // 10.
  EXPECT_EQ(whole.projectedMegabytes, 10);
  progress.onSegmentEnd(0);
  progress.onSegmentEnd(1);
  // Segment 2 never sent a status line, as can happen with a very short one. Its end alone has to
  // count its 500 frames as done, or the job would stop short of 100 percent.
  progress.onSegmentEnd(2);
  MencoderStatus sound;
  sound.projectedMegabytes = 1;
  progress.onSoundtrackStatus(sound);
  whole = progress.combined(200);
  EXPECT_EQ(whole.percent, 100);
  // The soundtrack's size is added as it stands, 10 + 1, because its projection already covers the
  // whole sound and must not be scaled by video frames.
  EXPECT_EQ(whole.projectedMegabytes, 11);
  // A late status line of a segment never moves it back.
  line.frames = 10;
  progress.onSegmentStatus(0, line);
  EXPECT_EQ(progress.combined(200).percent, 100);
}

// With no status line yet there are no frames to divide by, so the figures must come out as zero
// and not as a division by zero.
TEST(SplitProgressTest, NothingIsProjectedBeforeTheFirstFrames) {
  SplitProgress progress({1000, 1000});
  const MencoderStatus whole = progress.combined(0.5);
  EXPECT_EQ(whole.percent, 0);
  EXPECT_EQ(whole.fps, 0);
  EXPECT_EQ(whole.projectedMegabytes, 0);
}

// The text is cut at single spaces, so an argument in these tests can't contain one, and the
// pieces of a longer call have to be joined with exactly one space between them.
MencoderCommand command(const std::string& text) { return MencoderCommand(split(text, ' ')); }

// "src.mpg " is eight characters long, so kCall.substr(8) is this call without its source. The
// tests below use that to put another source, with options of its own, in front.
const std::string kCall =
    "src.mpg -oac mp3lame -lameopts br=24 -delay 0.1 -noodml -vf scale=320:240,harddup -sws 2 "
    "-ovc lavc -lavcopts vcodec=mpeg4:threads=1:vbitrate=248 -lavdopts threads=4 -ffourcc DX50 "
    "-o out.avi";

// The segment's call is the job's call with its start, length, output and threads replaced, while
// the filters and the remaining encoder options pass through unchanged.
TEST(SplitCommandsTest, ASegmentIsTheJobsVideoFromItsKeyframeForItsFrames) {
  SplitSegment segment;
  segment.firstFrame = 500;
  segment.frames = 480;
  // This keyframe has a byte position, so the call seeks with "-sb" to exactly that place instead
  // of by time with "-ss".
  segment.start = SourceKeyframe{500, 20.0, 123456, 0};
  SegmentCall how;
  how.output = "scratch/segment-2.avi";
  how.rateTolerance = 1333;
  const MencoderCommand made = segmentCommand(command(kCall), segment, how);
  EXPECT_EQ(made.optionValue("-sb"), "123456");
  EXPECT_FALSE(made.hasOption("-ss"));
  EXPECT_EQ(made.optionValue("-frames"), "480");
  // The sound is encoded once for the whole job by a call of its own, so a segment leaves it out.
  EXPECT_TRUE(made.hasOption("-nosound"));
  // With "-mc 0" and "-noskip" MEncoder neither corrects against the sound's clock nor skips
  // frames. The segment then gives the number of frames planned, which the join depends on.
  EXPECT_EQ(made.optionValue("-mc"), "0");
  EXPECT_TRUE(made.hasOption("-noskip"));
  // The call asked for four decoder threads, but several segments run at once on the cores, so
  // each is held to one.
  EXPECT_EQ(made.optionValue("-lavdopts"), "threads=1");
  // The tolerance is added behind the options already there, so the codec and bitrate of the call
  // stay as they were.
  EXPECT_EQ(made.optionValue("-lavcopts"), "vcodec=mpeg4:threads=1:vbitrate=248:vratetol=1333");
  EXPECT_EQ(made.optionValue("-o"), "scratch/segment-2.avi");
  EXPECT_EQ(made.optionValue("-vf"), "scale=320:240,harddup");
  EXPECT_EQ(made.source(), "src.mpg");
}

TEST(SplitCommandsTest, LeadFramesAreEncodedBeforeAKeyframeForcedAtTheFirstFrame) {
  SplitSegment segment;
  segment.firstFrame = 75;
  segment.frames = 525;
  segment.leadFrames = 25;
  // This keyframe has no byte position, so the segment is read from a piece cut out beforehand
  // that begins at frame 50.
  segment.start = SourceKeyframe{50, 2.0, std::nullopt, 1.98};
  SegmentCall how;
  how.output = "seg.avi";
  how.piece = "scratch/piece-1.nut";
  how.fps = 25;
  const MencoderCommand made = segmentCommand(
      command("src.mp4 -ss 3 -endpos 42 " + kCall.substr(8) + " -sub s.srt"), segment, how);
  EXPECT_EQ(made.optionValue("-frames"), "550");
  // Frame 75 is the 25th after the piece's start, at 1.000 s. The time asked for is half a frame
  // (0.020 s) earlier, so rounding can't push the keyframe on to the next frame. Without a
  // keyframe there, the frames kept would depend on the lead frames that are left out.
  EXPECT_EQ(made.optionValue("-force-key-frames"), "0.980");
  // The added filter comes last and gives the pictures even times from zero at 25 fps, the clock
  // that the forced keyframe's time is counted on.
  EXPECT_EQ(made.optionValue("-vf"), "scale=320:240,harddup,fixpts=fps=25.000000:start=0");
  EXPECT_FALSE(made.hasOption("-ss"));
  EXPECT_FALSE(made.hasOption("-subdelay"));  // its piece's clock is the source's
}

// MEncoder times burnt-in subtitles by the clock it reads: a piece's
// starts at zero where the source's showed `startSeconds`.
TEST(SplitCommandsTest, TheSubtitlesComeAsMuchEarlierAsTheSegmentsClockStartsLater) {
  SplitSegment segment;
  segment.firstFrame = 600;
  segment.frames = 600;
  SegmentCall how;
  how.output = "seg.avi";
  how.startSeconds = 21.92;
  const std::string subtitled = kCall + " -sub s.srt";
  EXPECT_EQ(segmentCommand(command(subtitled), segment, how).optionValue("-subdelay"), "-21.920");
  // A delay the call already has is kept and the shift added to it: 1.5 - 21.92 = -20.42. Writing
  // the shift alone would lose the user's own correction.
  EXPECT_EQ(
      segmentCommand(command(subtitled + " -subdelay 1.5"), segment, how).optionValue("-subdelay"),
      "-20.420");
  how.startSeconds = -0.08;  // a clock whose first picture is decoded before zero
  EXPECT_EQ(segmentCommand(command(subtitled), segment, how).optionValue("-subdelay"), "0.080");
  how.startSeconds = 21.92;
  // Without a subtitle file there is nothing to shift, so the option is not added even though the
  // clock starts late.
  EXPECT_FALSE(segmentCommand(command(kCall), segment, how).hasOption("-subdelay"));
}

TEST(SplitCommandsTest, APieceReplacesTheSourceAndItsStart) {
  SplitSegment segment;
  segment.frames = 500;
  segment.last = true;
  SegmentCall how;
  how.output = "seg.avi";
  how.piece = "scratch/piece-1.nut";
  // The piece ends where the segment does, so the encoder reads to its end and gets no "-frames",
  // although the segment knows its 500 frames.
  how.stopsAtFrames = false;
  how.passLog = "divx2pass.log.segment-1";
  const MencoderCommand made =
      segmentCommand(command("src.mp4 -ss 4.00 -endpos 42 " + kCall.substr(8)), segment, how);
  EXPECT_EQ(made.source(), "scratch/piece-1.nut");
  EXPECT_EQ(made.optionValue("-demuxer"), "lavf");
  // The piece already begins at the asked start. The call's "-ss" and "-endpos" count from the
  // source's beginning, and applied to the piece they would cut it a second time.
  EXPECT_FALSE(made.hasOption("-ss"));
  EXPECT_FALSE(made.hasOption("-endpos"));
  EXPECT_FALSE(made.hasOption("-frames"));
  // Segments of a two-pass encode run at once, so each needs a log of its own; sharing one file
  // they would overwrite each other.
  EXPECT_EQ(made.optionValue("-passlogfile"), "divx2pass.log.segment-1");
}

TEST(SplitCommandsTest, TheSoundtrackIsTheJobsAudioIntoARawFile) {
  const MencoderCommand made = soundtrackCommand(
      command("src.mpg -ss 4 -endpos 42 " + kCall.substr(8)), "scratch/soundtrack");
  // MEncoder wants a video codec even when just the sound is written. Copying costs no encoding,
  // and the raw audio format leaves the pictures out of the file.
  EXPECT_EQ(made.optionValue("-ovc"), "copy");
  EXPECT_EQ(made.optionValue("-of"), "rawaudio");
  EXPECT_EQ(made.optionValue("-o"), "scratch/soundtrack");
  // This call reads the source itself, not a piece, so it still needs the job's start, length and
  // delay.
  EXPECT_EQ(made.optionValue("-ss"), "4");
  EXPECT_EQ(made.optionValue("-endpos"), "42");
  EXPECT_EQ(made.optionValue("-delay"), "0.1");
  EXPECT_FALSE(made.hasOption("-vf"));
  EXPECT_FALSE(made.hasOption("-lavcopts"));
}

// A cut's sound, decoded from its asked start, is encoded with the call's
// sound options, a blank picture timing it that runs a second past the
// cut's frames (the sound ends with its own end, the encoder emptied).
TEST(SplitCommandsTest, ACutsSoundtrackIsItsDecodedSoundEncodedForItsFrames) {
  const MencoderCommand made = cutSoundtrackCommand(
      command("src.mpg -ss 3 -endpos 42 -af volnorm -srate 22050 " + kCall.substr(8)),
      "scratch/sound.wav", 1050, 25, "scratch/soundtrack");
  // /dev/zero never ends, so it is "-frames" that stops this encode: 1050 frames of the cut plus
  // 25 for the extra second make 1075.
  EXPECT_EQ(made.source(), "/dev/zero");
  EXPECT_EQ(made.optionValue("-demuxer"), "rawvideo");
  EXPECT_EQ(made.optionValue("-rawvideo"), "w=16:h=16:fps=25.000000:format=y8");
  EXPECT_EQ(made.optionValue("-frames"), "1075");
  EXPECT_EQ(made.optionValue("-audiofile"), "scratch/sound.wav");
  for (const char* kept : {"-oac", "-lameopts", "-af", "-srate"})
    EXPECT_EQ(made.optionValue(kept),
              command(kCall + " -af volnorm -srate 22050").optionValue(kept))
        << kept;
  // The decoded sound already starts at the cut's start, so seeking again would drop sound from
  // it, and the video options have no use on a blank picture.
  for (const char* left : {"-ss", "-endpos", "-delay", "-vf", "-lavcopts", "-ffourcc"})
    EXPECT_FALSE(made.hasOption(left)) << left;
  EXPECT_EQ(made.optionValue("-of"), "rawaudio");
  EXPECT_EQ(made.optionValue("-o"), "scratch/soundtrack");
}

// MPEG audio of a program stream is read faster by libavformat's reader,
// which cuts the sound short with "-delay".
TEST(SplitCommandsTest, AProgramStreamsMpegSoundtrackIsReadThroughLibavformat) {
  SourceDescription ps;
  ps.demuxer = "mpegps";
  ps.audioCodec = "mpg123";
  // Each refusal further down changes one thing about this accepted case: the sound's codec, the
  // container's reader, a reader chosen by the call itself, or sound that is copied and not
  // encoded.
  EXPECT_TRUE(soundtrackThroughLibavformat(command(kCall), ps));
  const MencoderCommand made = soundtrackCommand(command(kCall), "scratch/soundtrack", true);
  EXPECT_EQ(made.optionValue("-demuxer"), "lavf");
  EXPECT_FALSE(made.hasOption("-delay"));
  EXPECT_EQ(made.optionValue("-oac"), "mp3lame");
  SourceDescription ac3 = ps;
  ac3.audioCodec = "a52";
  SourceDescription mp4 = ps;
  mp4.demuxer = "lavfpref";
  EXPECT_FALSE(soundtrackThroughLibavformat(command(kCall), ac3));
  EXPECT_FALSE(soundtrackThroughLibavformat(command(kCall), mp4));
  EXPECT_FALSE(soundtrackThroughLibavformat(command(kCall + " -demuxer mpegps"), ps));
  EXPECT_FALSE(soundtrackThroughLibavformat(command("src.mpg -oac copy -ovc lavc -o o.avi"), ps));
}

TEST(SplitCommandsTest, TheJoinAndTheMuxWriteTheCallsOutput) {
  const MencoderCommand call = command(kCall + " -audio-preload 0.8");
  // The inputs come first and in source order, since MEncoder writes them one after another as
  // given. The pictures are copied, so joining costs no quality.
  const MencoderCommand join = joinCommand({"a.avi", "b.avi"}, "joined.avi", call);
  EXPECT_EQ(join.args().front(), "a.avi");
  EXPECT_EQ(join.args()[1], "b.avi");
  EXPECT_EQ(join.optionValue("-ovc"), "copy");
  EXPECT_TRUE(join.hasOption("-nosound"));
  EXPECT_EQ(join.optionValue("-ffourcc"), "DX50");
  // The mux is the step that writes the call's own output. It copies both streams, and options on
  // how sound and picture are interleaved, such as "-audio-preload", belong here and not in the
  // segments.
  const MencoderCommand mux = muxCommand("joined.avi", "soundtrack", call);
  EXPECT_EQ(mux.source(), "joined.avi");
  EXPECT_EQ(mux.optionValue("-audiofile"), "soundtrack");
  EXPECT_EQ(mux.optionValue("-oac"), "copy");
  EXPECT_EQ(mux.optionValue("-audio-preload"), "0.8");
  EXPECT_EQ(mux.optionValue("-o"), "out.avi");
}

TEST(SplitCommandsTest, CallsThatChangeTheFrameCountOrTimingRunInOnePiece) {
  // An empty reason means the call may be split. A subtitle text file passes because its times can
  // be shifted for each segment, while subtitle pictures do not. A first pass is fine, since the
  // segments' logs can be joined afterwards, but a third pass is not.
  const std::pair<std::string, const char*> cases[] = {
      {kCall, ""},
      {"src.avi -ovc copy -oac copy -o out.avi", "it does not encode video"},
      {"- -demuxer 2 " + kCall.substr(8), "the source is read from a pipe"},
      {kCall + " -ofps 23.976",
       "a forced frame rate drops frames by the time since the encode's start and by the sound's "
       "clock, which a segment does not share"},
      {"src.mpg -vf pullup,softskip,scale=320:240 -ovc lavc -o o.avi",
       "its filters change the number of frames by the pictures they have seen, which a segment "
       "starts without"},
      {kCall + " -frames 100", "the call sets its own number of frames"},
      // A cut is split when the wrapper makes it exact (SplitEncode decides).
      {kCall + " -ss 10 -endpos 20", ""},
      {kCall + " -sub film.srt", ""},
      {kCall + " -sid 1",
       "burnt-in subtitle pictures are shown from where they begin in the stream"},
      {kCall + " -vobsub film",
       "burnt-in subtitle pictures are shown from where they begin in the stream"},
      {"src.mpg -ovc lavc -lavcopts vcodec=mpeg4:vpass=3 -o o.avi",
       "a third pass reads the whole second pass's log"},
      {"src.mpg -ovc xvid -xvidencopts bitrate=500:pass=1 -o o.avi", ""},
  };
  for (const auto& [call, why] : cases) EXPECT_EQ(whyCallIsOnePiece(command(call)), why) << call;
}

TEST(SplitCommandsTest, EachSegmentGetsItsShareOfTheRateTolerance) {
  // The call sets no tolerance, so the encoder's default of 8000 is shared out by frames: 8000 *
  // 500 / 3000 = 1333, rounded down. With the full value each segment could miss its size by as
  // much as the whole job may.
  EXPECT_EQ(rateToleranceShare(command(kCall), 500, 3000), 1333);
  EXPECT_EQ(rateToleranceShare(command("s -ovc lavc -lavcopts vratetol=3000 -o o"), 1000, 3000),
            1000);
  // The option belongs to libavcodec, so an XviD call gets no value at all, which is not the same
  // as a share of zero.
  EXPECT_EQ(rateToleranceShare(command("s -ovc xvid -xvidencopts bitrate=500 -o o"), 1, 2),
            std::nullopt);
  EXPECT_EQ(encodePass(command("s -ovc lavc -lavcopts vcodec=mpeg4:vpass=2 -o o")), 2);
  EXPECT_EQ(encodePass(command("s -ovc xvid -xvidencopts pass=1 -o o")), 1);
  // Zero stands for an encode in a single pass, without a log to read or write.
  EXPECT_EQ(encodePass(command(kCall)), 0);
}

// The segments' first passes as one log of the output's frames, the lead
// frames left out: libavcodec's entries renumbered, XviD's under one header.
TEST(SplitCommandsTest, PassLogsAreJoinedIntoOneNumberedThroughout) {
  const std::string first = "in:0 out:0 type:1 q:2;\nin:1 out:1 type:2 q:3;\n";
  const std::string second = "in:0 out:0 type:1 q:4;\n";
  // The second log starts again at 0, and its entry becomes number 2 because two entries come
  // before it.
  EXPECT_EQ(joinPassLogs({{first, 0}, {second, 0}}),
            "in:0 out:0 type:1 q:2;\nin:1 out:1 type:2 q:3;\nin:2 out:2 type:1 q:4;\n");
  // The number beside each log is its count of lead frames. The second log loses its entry 0, and
  // the one left takes number 1 after the single entry before it.
  EXPECT_EQ(joinPassLogs({{second, 0}, {first, 1}}),
            "in:0 out:0 type:1 q:4;\nin:1 out:1 type:2 q:3;\n");
  EXPECT_EQ(passLogEntries(first), 2);
  // A text of neither kind gives no result, rather than an empty log that a second pass might take
  // as valid.
  EXPECT_EQ(joinPassLogs({{"not a log", 0}}), std::nullopt);

  const std::string header =
      "# XviD 2pass stat file (core version 1.3.7)\n# Please do not modify this file\n\n";
  const std::string xvidFirst = header + "i 2 300 0 0 4442 991\np 2 8 105 187 2906 197\n";
  const std::string xvidSecond = header + "i 3 300 0 0 4000 900\np 3 8 100 190 2800 190\n";
  EXPECT_EQ(passLogEntries(xvidFirst), 2);
  // XviD's lines carry no frame number and are copied as they stand. The second log's "i 3" line
  // belongs to its one lead frame and is dropped.
  EXPECT_EQ(joinPassLogs({{xvidFirst, 0}, {xvidSecond, 1}}),
            header + "i 2 300 0 0 4442 991\np 2 8 105 187 2906 197\np 3 8 100 190 2800 190\n");
  EXPECT_EQ(joinPassLogs({{xvidFirst, 0}, {second, 0}}), std::nullopt);  // not one kind
}

}  // namespace
}  // namespace velmora
