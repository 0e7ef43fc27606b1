#pragma once

// The video of a split encode's segments (AVI files MEncoder wrote, one
// video stream each, the same codec and picture) joined into one AVI, in
// this process: the first segment's headers with the frame count of all,
// every segment's frames in order, one index. Only the mux that follows
// reads it (MEncoder puts the soundtrack beside it and writes the output's
// own headers), so it saves a stream copy by MEncoder, whose start and pass
// over the video were a tenth of a second of a seven-core job that cannot
// overlap anything.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Result.h"

namespace velmora {

// One segment and the frames at its start that are left out (the lead
// frames of core/SplitPlan.h): the first frame kept must be a keyframe.
struct JoinedSegment {
  std::string path;
  int64_t leadFrames = 0;
};

// Fails naming the file and what is wrong with it: not a RIFF AVI, no
// header list, no index, an index entry outside the frames, no keyframe
// after its lead frames.
Status joinAviVideo(const std::vector<JoinedSegment>& segments, const std::string& output);

}  // namespace velmora
