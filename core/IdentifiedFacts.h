#pragma once

// Completes what the player's identification says of a source with what its
// container tells (core/StreamFacts.h), as a viewer sees the file:
//
// - a picture stored turned by a quarter is described as shown: width and
//   height exchanged (and the aspect inverted), so the output size is fitted
//   to the upright picture;
// - the length is the container's when the player finds none (a transport
//   stream) or counts a film's frames at 29.97 (soft pulldown); the frame
//   rate of such a film is its own, 23.976;
// - several audio tracks are listed in the file's order, so the first track
//   of the file is the first offered (and the one encoded by default), and
//   the channels are those of that track.
// The derived job values (duration in ms, frame rate text) follow.

#include "core/MediaInfo.h"
#include "core/StreamFacts.h"

namespace velmora {

void applyStreamFacts(Identification& identification, const StreamFacts& facts);

}  // namespace velmora
