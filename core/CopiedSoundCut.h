#pragma once

// A cut whose sound is copied, not encoded: the copy cannot start inside a
// frame of the source's sound, so it takes the source's own frames, those
// whose middle falls in the cut (the first is the nearest to the asked
// start, within half a frame: 12 ms of MPEG audio at 48 kHz, 16 ms of
// AC-3), and the header places the first one's time against the picture.
//
// Only sound whose raw stream is a run of self-contained frames is cut so
// (MPEG audio layers 1 to 3, AC-3): a file of such frames is a stream that
// MEncoder reads back with "-audiofile". Other copied sound (AAC, PCM,
// Vorbis ...) needs a container of its own, and its cut stays MEncoder's.

#include <optional>
#include <string>

#include "core/SourceDescription.h"

namespace velmora {

// The ending of the raw file the source's copied sound is cut into
// (".mpa", ".ac3"); "" for a sound that is not cut at its frames.
std::string framedSoundEnding(const SourceDescription& source);

// Whether the frame of `frameSeconds` starting at `frameStart` belongs to
// the cut from `cutStart` to `cutEnd` (nullopt: to the end), all on one
// clock: its middle falls in [cutStart, cutEnd).
bool soundFrameInCut(double frameStart, double frameSeconds, double cutStart,
                     std::optional<double> cutEnd);

}  // namespace velmora
