#pragma once

// The video of a split encode's segments (AVI files MEncoder wrote, one
// video stream each, the same codec and picture) joined into one AVI, in
// this process: the first segment's headers with the frame count of all,
// every segment's frames in order, one index. Only the mux that follows
// reads it (MEncoder puts the soundtrack beside it and writes the output's
// own headers), so it saves a stream copy by MEncoder, whose start and pass
// over the video were a tenth of a second of a seven-core job that cannot
// overlap anything.

#include <string>
#include <vector>

#include "core/Result.h"

namespace velmora {

// Fails naming the file and what is wrong with it: not a RIFF AVI, no
// header list, no index, an index entry outside the frames.
Status joinAviVideo(const std::vector<std::string>& segments, const std::string& output);

}  // namespace velmora
