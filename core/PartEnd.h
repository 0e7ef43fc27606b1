#pragma once

// How a part of the source (a cut, the preview sample) that reaches the
// file's end is made to end. Measured with the installed MEncoder on H.264
// MP4 and transport streams, all-intra and B-frame MPEG-4 ASP AVI, a soft
// pulldown program stream and a variable-rate MP4, with libavformat's
// reader and its own AVI and MP4 readers, encoded or copied, every frame
// kept or the rate forced ("-ofps"):
//
// - "-endpos" alone, at the file's end (from the frames the decoder holds
//   back before the last frame to two frames after it), is never reached:
//   MEncoder runs on at full speed for ever, without a system call, at
//   times once it has written the whole file (index and header included),
//   at times before its index, and at times deaf to SIGTERM (an H.264 MP4
//   ran on 8 minutes after it). That
//   is where a ten-second preview of a ten-second file ends, and a cut to
//   the end. With the same call and any count of frames ("-frames", however
//   large), MEncoder ends there as it should; "-endpos" still ends the part
//   and its sound where asked (without it, a sound copied from "-audiofile"
//   would run on to the end of that file).
// - A decoder on threads holds back a frame per thread, which MEncoder gives
//   out at the file's end only when it ends by neither a count nor
//   "-endpos": an H.264 cut of 8 s to the end of a 10 s file lost 14 frames
//   on 15 threads (and "-endpos" never ended in its last 0.6 s). A part that
//   reaches the file's end is decoded on one thread.
//
// So a part that ends within the margin below of the file's end, or after
// it, is decoded on one thread and, when "-endpos" ends it, gets beside it a
// count of frames it cannot reach first: twice the frames of its length at
// the source's rate and one second more (frames read are counted, whichever
// the correction by the sound skips or repeats). A source of unknown rate,
// whose frames cannot be counted, is run to the file's end.

#include <optional>
#include <string>

#include "core/MencoderCommand.h"
#include "core/SourceDescription.h"

namespace velmora {

// The least margin, whatever the decoder.
inline constexpr double kPartEndMarginSeconds = 0.5;

// How close to the file's end a part's end must stay for MEncoder to end it
// there (seconds): the frames a decoder on `decoderThreads` threads holds
// back at `fps`, and three more (B-frames, the last frame, the two after
// it), at least kPartEndMarginSeconds.
double partEndMargin(int decoderThreads, double fps);

// The length of the file as its container tells it, else as the player does
// (0 when neither knows).
double fileSeconds(const SourceDescription& source);

// Whether the call's part (from `startSeconds`, where the reader starts: the
// time of "-ss", or of the byte of "-sb"; of the length "-endpos" gives as a
// time, else "-frames" at the source's rate) ends within the margin for a
// decoder on `decoderThreads` threads of the file's end, or after it. Never
// for a file of unknown length or a call that encodes no part.
bool partReachesFileEnd(const MencoderCommand& command, const SourceDescription& source,
                        double startSeconds, int decoderThreads);

// The count of frames a part of `partSeconds` of a source at `fps` cannot
// reach before its end; nullopt for an unknown rate.
std::optional<long long> partFrameBound(double partSeconds, double fps);

// Makes a call whose "-endpos" (a time) reaches the file's end end there, as
// above: the count beside it, or without it for a source of unknown rate. A
// call that counts its frames already, a source never identified, and a
// part ending earlier are left alone. Returns what was changed.
std::optional<std::string> endPartSurely(MencoderCommand& command, const SourceDescription& source,
                                         double startSeconds);

}  // namespace velmora
