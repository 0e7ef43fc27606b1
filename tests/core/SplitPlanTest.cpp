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
  std::vector<SourceKeyframe> keyframes;
  for (int64_t f = 0; f < frames; f += every)
    keyframes.push_back({f, f / fps, std::nullopt, f / fps - 0.5 / fps});
  return keyframes;
}

std::vector<int64_t> startsOf(const SplitPlan& plan) {
  std::vector<int64_t> starts;
  for (const SplitSegment& segment : plan.segments) starts.push_back(segment.firstFrame);
  return starts;
}

struct PlanCase {
  const char* what;
  int64_t keyframeEvery;
  SplitRange range;
  std::vector<int64_t> starts;  // empty: one piece
};

TEST(SplitPlanTest, SegmentsStartOnTheKeyframesNearestToEqualShares) {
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
  for (const PlanCase& c : cases) {
    const SplitPlan plan = planSegments(keyframesEvery(c.keyframeEvery, 6000), 25, c.range);
    EXPECT_EQ(startsOf(plan), c.starts) << c.what;
    EXPECT_EQ(plan.split(), !c.starts.empty()) << c.what;
    if (!plan.split()) {
      EXPECT_FALSE(plan.whyOnePiece.empty()) << c.what;
      continue;
    }
    int64_t total = 0;
    for (const SplitSegment& segment : plan.segments) total += segment.frames;
    EXPECT_EQ(total, c.range.frames) << c.what << ": the segments cover the part exactly";
    EXPECT_TRUE(plan.segments.back().last) << c.what;
    EXPECT_FALSE(plan.segments.front().start) << c.what << ": the first starts where the call does";
  }
}

TEST(SplitPlanTest, TheReasonsForOnePieceNameTheLengths) {
  EXPECT_EQ(planSegments(keyframesEvery(50, 1000), 25, {0, 900}).whyOnePiece,
            "the part encoded (36.0 s) is shorter than two segments of 20.0 s");
  EXPECT_EQ(planSegments({}, 0, {0, 900}).whyOnePiece, "the frame rate or the length is unknown");
}

TEST(SplitPlanTest, LongestFirstKeepsSourceOrderForTies) {
  std::vector<SplitSegment> segments(4);
  segments[0].frames = 500;
  segments[1].frames = 520;
  segments[2].frames = 500;
  segments[3].frames = 300;
  EXPECT_EQ(longestFirst(segments), (std::vector<size_t>{1, 0, 2, 3}));
}

TEST(SplitPlanTest, TheNoticeSaysWhereAndOnHowManyCores) {
  const SplitPlan plan = planSegments(keyframesEvery(50, 3000), 25, {0, 1000});
  EXPECT_EQ(splitNotice(plan, 25, 2),
            "split into 2 segments at frames 500 (about 20.0 s each), encoded at once on 2 cores "
            "and joined");
}

TEST(SplitProgressTest, OnePositionSpeedTimeAndSizeForTheWholeJob) {
  SplitProgress progress({1000, 1000, 500});
  MencoderStatus line;
  line.frames = 500;
  line.projectedMegabytes = 4;
  progress.onSegmentStatus(0, line);
  line.frames = 250;
  progress.onSegmentStatus(1, line);
  // 750 of 2500 frames after 10 s; the two segments started project 8 MB
  // for their 2000 frames.
  MencoderStatus whole = progress.combined(10);
  EXPECT_EQ(whole.percent, 30);
  EXPECT_EQ(whole.frames, 750);
  EXPECT_DOUBLE_EQ(whole.fps, 75);
  EXPECT_EQ(whole.remainingMinutes, 0);  // 23 s
  EXPECT_EQ(whole.projectedMegabytes, 10);
  progress.onSegmentEnd(0);
  progress.onSegmentEnd(1);
  progress.onSegmentEnd(2);
  MencoderStatus sound;
  sound.projectedMegabytes = 1;
  progress.onSoundtrackStatus(sound);
  whole = progress.combined(200);
  EXPECT_EQ(whole.percent, 100);
  EXPECT_EQ(whole.projectedMegabytes, 11);
  // A late status line of a segment never moves it back.
  line.frames = 10;
  progress.onSegmentStatus(0, line);
  EXPECT_EQ(progress.combined(200).percent, 100);
}

TEST(SplitProgressTest, NothingIsProjectedBeforeTheFirstFrames) {
  SplitProgress progress({1000, 1000});
  const MencoderStatus whole = progress.combined(0.5);
  EXPECT_EQ(whole.percent, 0);
  EXPECT_EQ(whole.fps, 0);
  EXPECT_EQ(whole.projectedMegabytes, 0);
}

MencoderCommand command(const std::string& text) { return MencoderCommand(split(text, ' ')); }

const std::string kCall =
    "src.mpg -oac mp3lame -lameopts br=24 -delay 0.1 -noodml -vf scale=320:240,harddup -sws 2 "
    "-ovc lavc -lavcopts vcodec=mpeg4:threads=1:vbitrate=248 -lavdopts threads=4 -ffourcc DX50 "
    "-o out.avi";

TEST(SplitCommandsTest, ASegmentIsTheJobsVideoFromItsKeyframeForItsFrames) {
  SplitSegment segment;
  segment.firstFrame = 500;
  segment.frames = 480;
  segment.start = SourceKeyframe{500, 20.0, 123456, 0};
  SegmentCall how;
  how.output = "scratch/segment-2.avi";
  how.rateTolerance = 1333;
  const MencoderCommand made = segmentCommand(command(kCall), segment, how);
  EXPECT_EQ(made.optionValue("-sb"), "123456");
  EXPECT_FALSE(made.hasOption("-ss"));
  EXPECT_EQ(made.optionValue("-frames"), "480");
  EXPECT_TRUE(made.hasOption("-nosound"));
  EXPECT_EQ(made.optionValue("-mc"), "0");
  EXPECT_TRUE(made.hasOption("-noskip"));
  EXPECT_EQ(made.optionValue("-lavdopts"), "threads=1");
  EXPECT_EQ(made.optionValue("-lavcopts"), "vcodec=mpeg4:threads=1:vbitrate=248:vratetol=1333");
  EXPECT_EQ(made.optionValue("-o"), "scratch/segment-2.avi");
  EXPECT_EQ(made.optionValue("-vf"), "scale=320:240,harddup");
  EXPECT_EQ(made.source(), "src.mpg");
}

TEST(SplitCommandsTest, APieceReplacesTheSourceAndItsStart) {
  SplitSegment segment;
  segment.frames = 500;
  segment.last = true;
  SegmentCall how;
  how.output = "seg.avi";
  how.piece = "scratch/piece-1.nut";
  how.stopsAtFrames = false;
  how.passLog = "divx2pass.log.segment-1";
  const MencoderCommand made =
      segmentCommand(command("src.mp4 -ss 4.00 -endpos 42 " + kCall.substr(8)), segment, how);
  EXPECT_EQ(made.source(), "scratch/piece-1.nut");
  EXPECT_EQ(made.optionValue("-demuxer"), "lavf");
  EXPECT_FALSE(made.hasOption("-ss"));
  EXPECT_FALSE(made.hasOption("-endpos"));
  EXPECT_FALSE(made.hasOption("-frames"));
  EXPECT_EQ(made.optionValue("-passlogfile"), "divx2pass.log.segment-1");
}

TEST(SplitCommandsTest, TheSoundtrackIsTheJobsAudioIntoARawFile) {
  const MencoderCommand made = soundtrackCommand(
      command("src.mpg -ss 4 -endpos 42 " + kCall.substr(8)), "scratch/soundtrack");
  EXPECT_EQ(made.optionValue("-ovc"), "copy");
  EXPECT_EQ(made.optionValue("-of"), "rawaudio");
  EXPECT_EQ(made.optionValue("-o"), "scratch/soundtrack");
  EXPECT_EQ(made.optionValue("-ss"), "4");
  EXPECT_EQ(made.optionValue("-endpos"), "42");
  EXPECT_EQ(made.optionValue("-delay"), "0.1");
  EXPECT_FALSE(made.hasOption("-vf"));
  EXPECT_FALSE(made.hasOption("-lavcopts"));
}

TEST(SplitCommandsTest, TheJoinAndTheMuxWriteTheCallsOutput) {
  const MencoderCommand call = command(kCall + " -audio-preload 0.8");
  const MencoderCommand join = joinCommand({"a.avi", "b.avi"}, "joined.avi", call);
  EXPECT_EQ(join.args().front(), "a.avi");
  EXPECT_EQ(join.args()[1], "b.avi");
  EXPECT_EQ(join.optionValue("-ovc"), "copy");
  EXPECT_TRUE(join.hasOption("-nosound"));
  EXPECT_EQ(join.optionValue("-ffourcc"), "DX50");
  const MencoderCommand mux = muxCommand("joined.avi", "soundtrack", call);
  EXPECT_EQ(mux.source(), "joined.avi");
  EXPECT_EQ(mux.optionValue("-audiofile"), "soundtrack");
  EXPECT_EQ(mux.optionValue("-oac"), "copy");
  EXPECT_EQ(mux.optionValue("-audio-preload"), "0.8");
  EXPECT_EQ(mux.optionValue("-o"), "out.avi");
}

TEST(SplitCommandsTest, CallsThatChangeTheFrameCountOrTimingRunInOnePiece) {
  const std::pair<std::string, const char*> cases[] = {
      {kCall, ""},
      {"src.avi -ovc copy -oac copy -o out.avi", "it does not encode video"},
      {"- -demuxer 2 " + kCall.substr(8), "the source is read from a pipe"},
      {kCall + " -ofps 23.976", "a forced frame rate changes the number of frames"},
      {"src.mpg -vf pullup,softskip,scale=320:240 -ovc lavc -o o.avi",
       "its filters change the number of frames"},
      {kCall + " -frames 100", "the call sets its own number of frames"},
      {kCall + " -ss 10 -endpos 20", "a cut is encoded in one piece, made exact by its own runs"},
      {kCall + " -sb 123456", "a cut is encoded in one piece, made exact by its own runs"},
      {kCall + " -sub film.srt", "burnt-in subtitles are timed from the source's start"},
      {"src.mpg -ovc lavc -lavcopts vcodec=mpeg4:vpass=3 -o o.avi",
       "a third pass reads the whole second pass's log"},
      {"src.mpg -ovc xvid -xvidencopts bitrate=500:pass=1 -o o.avi",
       "XviD's two passes keep one statistics file for the whole encode"},
  };
  for (const auto& [call, why] : cases) EXPECT_EQ(whyCallIsOnePiece(command(call)), why) << call;
}

TEST(SplitCommandsTest, EachSegmentGetsItsShareOfTheRateTolerance) {
  EXPECT_EQ(rateToleranceShare(command(kCall), 500, 3000), 1333);
  EXPECT_EQ(rateToleranceShare(command("s -ovc lavc -lavcopts vratetol=3000 -o o"), 1000, 3000),
            1000);
  EXPECT_EQ(rateToleranceShare(command("s -ovc xvid -xvidencopts bitrate=500 -o o"), 1, 2),
            std::nullopt);
  EXPECT_EQ(encodePass(command("s -ovc lavc -lavcopts vcodec=mpeg4:vpass=2 -o o")), 2);
  EXPECT_EQ(encodePass(command("s -ovc xvid -xvidencopts pass=1 -o o")), 1);
  EXPECT_EQ(encodePass(command(kCall)), 0);
}

TEST(SplitCommandsTest, PassLogsAreJoinedIntoOneNumberedThroughout) {
  const std::string first = "in:0 out:0 type:1 q:2;\nin:1 out:1 type:2 q:3;\n";
  const std::string second = "in:0 out:0 type:1 q:4;\n";
  EXPECT_EQ(joinPassLogs({first, second}),
            "in:0 out:0 type:1 q:2;\nin:1 out:1 type:2 q:3;\nin:2 out:2 type:1 q:4;\n");
  EXPECT_EQ(passLogEntries(first), 2);
  EXPECT_EQ(joinPassLogs({"not a log"}), std::nullopt);
}

}  // namespace
}  // namespace velmora
