#pragma once

// One encode on every core: the encoder wrapper's split of a long enough
// call into segments encoded at once and joined frame-exactly
// (core/SplitPlan.h decides where, core/SplitCommands.h makes the calls,
// platform/ParallelRuns.h runs them), invisibly to the script: the call's
// own output is written, the progress values describe the whole job
// (core/SplitProgress.h), and a Stop ends every segment's encoder.
//
// The job's log says how it was split, or why it ran in one piece, in a
// "velmora-mencoder:" line. A split that cannot finish for a reason of its
// own (a segment with the wrong number of frames, a segment's encoder
// failing) says so and leaves the call to run in one piece; a Stop ends the
// call.
//
// Scratch files (pieces of the source, segments, a cut's decoded sound,
// soundtrack, joined video) live in a private
// folder of the working directory ("velmora-split-<process id>-XXXXXX")
// that is removed at the end; a Stop kills the wrapper with its encoders, so
// the next split removes the folders whose wrapper is gone. A two-pass
// encode keeps each segment's pass log beside the job's own log
// ("<log>.segment-N") from the first pass to the second, which removes them;
// the first pass also writes the job's own log, the segments' logs joined,
// so a second pass in one piece reads the whole first pass.

#include <optional>
#include <string>

#include "core/ExactCut.h"
#include "core/MencoderCommand.h"
#include "core/MencoderRewrite.h"
#include "core/SourceDescription.h"
#include "platform/KeyValueStore.h"
#include "platform/MencoderWrapper.h"

namespace velmora {

// Runs `command` (the call after the wrapper's changes) split when it can;
// `asked` is the call as the script gave it, whose cut (its start and end,
// not the wrapper's own start where a transport stream's picture begins)
// is split when the wrapper makes it exact (`cut`, core/ExactCut.h), from
// the asked frame to the asked end. Returns the status the wrapper ends
// with, or nullopt when the call is to run in one piece (the log line says
// why).
std::optional<int> runSplitEncode(const MencoderCommand& command, const MencoderCommand& asked,
                                  const SourceDescription& source, KeyValueStore& store,
                                  const MencoderWrapperConfig& config,
                                  const std::optional<CutPlan>& cut);

}  // namespace velmora
