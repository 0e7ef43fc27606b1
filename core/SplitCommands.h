#pragma once

// The MEncoder calls of a split encode (core/SplitPlan.h), made from the
// job's own call after the wrapper's changes (core/MencoderRewrite.h), and
// the reasons a call is encoded in one piece.
//
// - Each segment is the job's call with the job's video options, without
//   sound ("-nosound"), started at its keyframe (the byte of an MPEG program
//   stream's group, "-sb"; else the "-ss" that lands on the keyframe) and
//   stopped after its frames ("-frames"), one decoder and one encoder
//   thread, without A/V correction and frame skipping ("-mc 0 -noskip"):
//   without sound MEncoder has nothing to keep in step, and with its
//   correction it writes empty frames at a segment's start, which would add
//   frames at every join. A two-pass encode gives each segment its own
//   pass log beside the job's (libavcodec's and XviD's alike). A segment
//   that starts before its first frame (core/SplitPlan.h) encodes those
//   frames too, with a keyframe forced at its first frame; one that burns
//   in subtitles gets them as much earlier as its clock's zero lies after
//   the source's ("-subdelay"), MEncoder timing them by the clock it reads.
// - The soundtrack is encoded once, for the whole part, by the job's call
//   with the video copied into a raw audio file ("-ovc copy -of rawaudio"),
//   so every audio option and the delay are the job's. A cut's soundtrack
//   is its sound decoded by the player from the asked start (as the cut in
//   one piece has it, core/ExactCut.h), encoded with the call's sound
//   options against a blank picture of the part's frames, which only
//   times it.
// - The segments are joined by a stream copy ("-ovc copy"), then the
//   soundtrack is put beside the video ("-audiofile ... -oac copy") into the
//   output the job's call names, with the job's FourCC and preload.

#include <optional>
#include <string>
#include <vector>

#include "core/MencoderCommand.h"
#include "core/SourceDescription.h"
#include "core/SplitPlan.h"

namespace velmora {

// Which pass of a two-pass encode the call is: 0 for a single pass, else
// 1, 2 or 3 (libavcodec's "vpass=", XviD's "pass=").
int encodePass(const MencoderCommand& command);

// Why the call is encoded in one piece whatever its source ("" when it may
// be split): it does not encode video, reads a pipe, forces a frame rate or
// uses filters that change the number of frames, sets its own frame count,
// burns in pictures of subtitles (a stream of the source's, VobSub), is a
// third pass. A cut may be split when the wrapper makes it exact
// (platform/SplitEncode.h decides).
std::string whyCallIsOnePiece(const MencoderCommand& command);

// Whether the call burns in a subtitle file ("-sub").
bool burnsSubtitleFile(const MencoderCommand& command);

struct SegmentCall {
  std::string output;
  // The segment's own piece of the source (platform/SourcePieces.h), read
  // from its first frame through libavformat, in place of the source.
  std::optional<std::string> piece;
  // libavcodec's rate tolerance ("vratetol", kbit): the call's share for
  // this segment (rateToleranceShare).
  std::optional<std::string> passLog;  // a two-pass encode's log of this segment
  std::optional<int> rateTolerance;
  bool stopsAtFrames = true;  // false: the last segment reads on to the end
  double fps = 0;             // the source's: times the forced keyframe after lead frames
  // The segment's zero on the source's clock, which times the subtitles in
  // one piece: they come that much earlier.
  double startSeconds = 0;
};

// libavcodec's single-pass rate control lets the bits spent drift from the
// bits wanted by up to its tolerance ("vratetol", 8000 kbit unless the call
// sets it) before it pulls back: over a whole file that is a few per cent,
// over a 20-second segment it lets each fresh start overshoot by 10 % and
// more. Each segment gets the share of the tolerance that its frames are of
// the part's, so the whole drifts as one piece would. nullopt for other
// encoders.
std::optional<int> rateToleranceShare(const MencoderCommand& call, int64_t frames,
                                      int64_t totalFrames);

MencoderCommand segmentCommand(const MencoderCommand& call, const SplitSegment& segment,
                               const SegmentCall& how);

// `throughLibavformat`: the soundtrack of an MPEG program stream with MPEG
// audio is read with libavformat's reader, without "-delay" (which that
// reader cuts the sound short by): the same bytes as MEncoder's own reader
// gives with its "-delay" (every frame kept, the delay moves nothing), for
// 0.15 s of CPU instead of 0.36 s over 120 s of a DVD-like source.
MencoderCommand soundtrackCommand(const MencoderCommand& call, const std::string& output,
                                  bool throughLibavformat = false);
bool soundtrackThroughLibavformat(const MencoderCommand& call, const SourceDescription& source);

// A cut's soundtrack: `wav` (the sound from the cut's first frame to its
// end) encoded with the call's sound options, timed by a blank picture at
// `fps` that lasts a second longer than the `frames` of the part, so that
// the sound ends with its own end.
MencoderCommand cutSoundtrackCommand(const MencoderCommand& call, const std::string& wav,
                                     int64_t frames, double fps, const std::string& output);

// The segments joined into `output`; the FourCC is the call's.
MencoderCommand joinCommand(const std::vector<std::string>& segments, const std::string& output,
                            const MencoderCommand& call);

// The joined video and the soundtrack into the call's own output; the
// sound begins `soundDelay` seconds after the first picture (negative:
// before it), written into the header.
MencoderCommand muxCommand(const std::string& joined, const std::string& soundtrack,
                           const MencoderCommand& call, double soundDelay = 0);

// A segment's first-pass log and its lead frames, whose entries it opens with.
struct SegmentPassLog {
  std::string text;
  int64_t leadFrames = 0;
};

// The pass logs of the segments, in order, as one log for the whole encode
// (entry k describes the k-th frame of the output, the lead frames left
// out): what a later pass in one piece reads. libavcodec's logs are
// renumbered; XviD's keep the first log's header. nullopt when a log is
// neither.
std::optional<std::string> joinPassLogs(const std::vector<SegmentPassLog>& logs);

// The number of entries of a libavcodec or XviD pass log (frames encoded).
long long passLogEntries(const std::string& log);

}  // namespace velmora
