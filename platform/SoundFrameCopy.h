#pragma once

// The frames of a source's first sound track that fall in a cut
// (core/CopiedSoundCut.h), copied with libavformat as they are stored (no
// decoding) into a raw file of frames, which MEncoder muxes with
// "-audiofile" and "-oac copy".

#include <optional>
#include <string>

#include "core/Result.h"

namespace velmora {

// Copies the frames of the first sound track of `source` whose middle falls
// in [fromStamp, untilStamp) (seconds on the file's time stamps' clock;
// nullopt: to the end) into `output`. Returns the first frame's time stamp;
// fails when the file has no such track, its frames carry no time stamps,
// or none falls in the cut.
Result<double> copySoundFrames(const std::string& source, double fromStamp,
                               std::optional<double> untilStamp, const std::string& output);

}  // namespace velmora
