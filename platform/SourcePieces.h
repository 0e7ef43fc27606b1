#pragma once

// A segment's own piece of a source that is not an MPEG program stream: the
// video packets from one keyframe on, copied with libavformat (no decoding)
// into a NUT file whose time stamps start at zero.
//
// MEncoder's "-ss" keeps the source's time stamps, and libavcodec's rate
// control measures its budget from them: a segment started 40 s into the
// file believes it has 40 s of bits to catch up and doubles its bitrate. A
// piece of its own starts the segment's clock at zero, as a segment of an
// MPEG program stream started at a byte does, and needs no seek at all.

#include <string>

#include "core/Result.h"

namespace velmora {

// Copies the first video stream of `source` (the one KeyframeIndex reads)
// from its keyframe at `fromSeconds` (the keyframe's time stamp on the
// file's clock) to `output`, up to `untilSeconds` on the same clock and a
// second more (the frames an open group shows before its keyframe, and
// reordered pictures, come after it); `untilSeconds` < 0: to the end.
// Returns the piece's zero on the file's clock (the keyframe's decoding
// time), which times what the file's clock times, such as subtitles.
Result<double> copySourcePiece(const std::string& source, double fromSeconds, double untilSeconds,
                               const std::string& output);

}  // namespace velmora
