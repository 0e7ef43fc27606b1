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
#include <optional>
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

// Where the sound of an MPEG program stream read from `byte` on begins:
// the first audio packet's time stamp there, in seconds after the file's
// first picture (`firstSeconds` on its clock, as KeyframeIndex gives it).
// A stream interleaves its sound ahead of its pictures, so the sound read
// from a group's pack may begin most of a second before the group's first
// picture. nullopt without audio time stamps in the next megabyte.
std::optional<double> programStreamSoundFrom(const std::string& path, uint64_t byte,
                                             double firstSeconds);

// Any container libavformat reads.
Result<KeyframeIndex> readLibavformatKeyframes(const std::string& path);

}  // namespace velmora
