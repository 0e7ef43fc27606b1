#pragma once

// Reads a source's container with libavformat for what the player's
// identify mode does not print (core/StreamFacts.h): the display matrix of
// its picture, the timing of its frames, its audio tracks in the file's own
// order. Nothing is decoded: a phone video's frame times come from its
// index, other files' from their first 600 frames as the demuxer reads them.
// The libraries are loaded on the first call; without them nothing is
// probed.

#include <string>

#include "core/StreamFacts.h"

namespace velmora {

// The facts of `path`; `probed` is false when libavformat cannot read it.
StreamFacts probeStreams(const std::string& path);

}  // namespace velmora
