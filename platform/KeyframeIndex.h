#pragma once

// The keyframes of a source file, where a segment of a split encode can
// start (core/SplitPlan.h), with the frame rate and the number of pictures.
//
// MPEG program streams (.mpg, .vob) are read with the project's own
// time-stamp scanner (core/MpegPsTimeline.h): MEncoder starts a segment there
// at the byte of the group's pack ("-sb"), which is exact, where its "-ss"
// lands on another group. Only groups whose packet's time stamp is the
// group's own first picture's are listed (a DVD starts each group so; small
// pictures packed several to a packet do not).
//
// Every other container is read with libavformat, the library MEncoder's
// "-demuxer lavf" reader is built on: the video packets' time stamps and key
// flags, without decoding. The first video stream that is not a cover
// picture is the one MEncoder encodes.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Result.h"
#include "core/SplitPlan.h"

namespace velmora {

struct KeyframeIndex {
  double fps = 0;
  int64_t frames = 0;       // pictures in the file
  double firstSeconds = 0;  // the first picture's time stamp, on the file's clock
  std::vector<SourceKeyframe> keyframes;
  // Why the file cannot be cut at its keyframes frame-exactly ("" when it
  // can): a variable frame rate, a clock that restarts, no time stamps.
  std::string problem;
};

// An MPEG program stream of `fps` frames a second (its identification's).
Result<KeyframeIndex> readProgramStreamKeyframes(const std::string& path, double fps);

// Any container libavformat reads.
Result<KeyframeIndex> readLibavformatKeyframes(const std::string& path);

}  // namespace velmora
