#pragma once

// Where one long encode is cut into segments that are encoded at once, each
// on a core of its own, and joined frame for frame (platform/SplitEncode.h
// runs them).
//
// A segment starts on a keyframe of the source (the group of pictures of an
// MPEG program stream): a decoder started there gives the same pictures as
// one that ran from the start, so a segment that stops after exactly the
// frames up to the next segment's keyframe leaves no frame out and repeats
// none. The previous segment decodes on into the next group far enough to
// give it the pictures that an open group shows before its keyframe.
//
// The boundaries depend on the source and the part of it that is encoded,
// never on the machine: a source encodes to the same bytes whatever the
// number of cores. They are the keyframes nearest to equal shares of the
// part, about every kSegmentSeconds; a part shorter than two segments stays
// in one piece.
//
// A segment may start on an earlier keyframe than its first frame and
// encode "lead" frames before it, which the join leaves out (its encode
// forces a keyframe at its first frame): the first segment of a cut that
// starts between keyframes, so that the cut starts on its asked frame, and
// every later segment of an encode that burns in subtitles, so that a line
// shown across the join is drawn from the join's first frame on (MEncoder
// draws no subtitle found for the frames a decoder holds back before its
// first picture, core/SubtitlePieces.h).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// Measured on 120 s sources (README, "One job on every core"): short enough
// for six segments of a two-minute file, so seven cores are kept busy, long
// enough that each segment's fresh start of the rate control and its
// encoder start cost little.
inline constexpr double kSegmentSeconds = 20;

struct SourceKeyframe {
  int64_t frame = 0;             // in display order, from the source's first frame (0)
  double seconds = 0;            // its time stamp, from the first frame's
  std::optional<uint64_t> byte;  // MPEG program streams: the pack to start reading at
  double seekSeconds = 0;        // else the "-ss" that lands on it
};

// The frames encoded: the whole source, or a cut.
struct SplitRange {
  int64_t firstFrame = 0;
  int64_t frames = 0;
};

struct SplitSegment {
  int64_t firstFrame = 0;
  int64_t frames = 0;                   // frames it gives the output
  int64_t leadFrames = 0;               // encoded before firstFrame and left out
  bool last = false;                    // reads on to the part's end
  std::optional<SourceKeyframe> start;  // nullopt: where the call itself starts
  int64_t encodedFrames() const { return leadFrames + frames; }
};

struct SplitPlan {
  std::vector<SplitSegment> segments;  // empty: one piece
  std::string whyOnePiece;             // then, for the log
  bool split() const { return segments.size() >= 2; }
};

// The segments of `range` of a source of `fps` frames a second whose
// keyframes are `keyframes` (in order). `segmentSeconds` is the wanted
// length; segments are at least half of it. A range that starts after the
// source's first frame starts on the keyframe at or before it; with
// `leadSeconds` > 0 every later segment starts on the last keyframe at
// least that long before its first frame.
SplitPlan planSegments(const std::vector<SourceKeyframe>& keyframes, double fps, SplitRange range,
                       double segmentSeconds = kSegmentSeconds, double leadSeconds = 0);

// The order in which to start the segments: the longest first (the last to
// finish then holds up the join least), ties in source order.
std::vector<size_t> longestFirst(const std::vector<SplitSegment>& segments);

// The soundtrack (read along the whole part, its sound alone decoded and
// encoded) costs about this share of the part's video encode, measured:
// 0.37 s of CPU against 3.3 s for 120 s of a DVD-like source to the PDA,
// less beside HD video.
inline constexpr double kSoundtrackCost = 0.1;

// When the jobs of a split start over `slots` cores: the segments and the
// soundtrack (`soundtrack`: the index that stands for it, after the
// segments') the longest first, the soundtrack weighed at kSoundtrackCost of
// the part; or, when it ends the job sooner and `mayRunBeside` (the cores
// the run may use are all it can run on, so the kernel shares them), the
// soundtrack as a process beside the segments from the start. Only time
// depends on this, never the output.
struct SplitSchedule {
  std::vector<size_t> order;      // segment indices, and the soundtrack's
  bool soundtrackBeside = false;  // then not in `order`
};
SplitSchedule scheduleJobs(const std::vector<SplitSegment>& segments, bool soundtrack, int slots,
                           bool mayRunBeside);

// How the job was split, for the log: "split into 4 segments at frames 500,
// 1000, 1500 (20.0 s each, about), on 2 cores".
std::string splitNotice(const SplitPlan& plan, double fps, int cores);

}  // namespace velmora
