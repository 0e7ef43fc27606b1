#pragma once

// Where a cut of a source read through libavformat must start decoding: the
// last keyframe at or before the asked start, read from the packets around
// it (their time stamps and key flags, nothing decoded), so that the frames
// from there to the asked start can be counted and left out
// (core/ExactCut.h).

#include <string>

#include "core/Result.h"

namespace velmora {

struct CutKeyframe {
  double seconds = 0;       // the keyframe, after the file's start (its clock's zero)
  double fromFirst = 0;     // the keyframe, after the first picture
  double firstPicture = 0;  // the first picture, after the file's start
  double fileStart = 0;     // the file's start on its own time stamps' clock
  double fps = 0;           // the video's frame rate
  // How long the first sound track starts before the first picture
  // (negative: after it); 0 without sound.
  double soundLead = 0;
};

// The keyframe at or before `seconds` after the first picture of `path`.
Result<CutKeyframe> keyframeAtOrBefore(const std::string& path, double seconds);

}  // namespace velmora
