#pragma once

// A PCM WAV file (what the player's "-ao pcm" writes) made to start at
// another instant, its first samples dropped or silence put before them,
// or to end after a length.

#include <string>

#include "core/Result.h"

namespace velmora {

// Drops the first `seconds` of sound of the WAV file at `path` (puts that
// much silence in front when negative), rewriting it in place. Less than
// one sample changes nothing. Fails on a file that is not 16-bit-or-wider
// PCM WAV as the player writes it.
Status moveWavStart(const std::string& path, double seconds);

// Keeps the first `seconds` of sound of the WAV file at `path` and drops the
// rest, in place (a shorter file is left as it is): the player's "-endpos"
// with "-ao pcm" goes on for a fraction of a second past the end asked.
// Fails as moveWavStart does.
Status endWavAfter(const std::string& path, double seconds);

}  // namespace velmora
