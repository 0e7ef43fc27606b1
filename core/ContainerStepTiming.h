#pragma once

// The sound of an Archos job's container step. The step copies the encoded
// streams ("<output>.velmora-streams", core/JobFiles.h) into a new AVI with
// the profile's "-delay 0.1", which made up for an encode step whose sound
// came late: an encode with MEncoder's A/V correction (a forced frame rate,
// inverse telecine, a title set read from a pipe) leaves it 0.1 s late after
// its first seconds (measured on marked sources: +0.11 s with "-ofps 20"
// or "pullup,softskip"). An encode step that keeps every frame ("-mc 0
// -noskip", core/EncodeTiming.h) or was split (platform/SplitEncode.h)
// leaves its streams in step, and the delay put the sound 0.12 s early all
// through (-0.085 s from an MPEG program stream, the split as the one
// piece). The encode step records which it was (platform/JobState.h); the
// container step copies streams that are in step without the delay.

#include <optional>
#include <string>

#include "core/MencoderCommand.h"

namespace velmora {

// Whether the call writes a job's encoded streams for its container step.
bool writesEncodedStreams(const MencoderCommand& command);

// The container step's copy of streams in step: its "-delay" left out.
// Returns the change made, nullopt when the call is no copy of both streams
// or has no delay.
std::optional<std::string> copyStreamsInStep(MencoderCommand& command);

}  // namespace velmora
