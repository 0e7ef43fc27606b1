#pragma once

// A PCM WAV file (what the player's "-ao pcm" writes) made to start at
// another instant: its first samples dropped, or silence put before them.

#include <string>

#include "core/Result.h"

namespace velmora {

// Drops the first `seconds` of sound of the WAV file at `path` (puts that
// much silence in front when negative), rewriting it in place. Less than
// one sample changes nothing. Fails on a file that is not 16-bit-or-wider
// PCM WAV as the player writes it.
Status moveWavStart(const std::string& path, double seconds);

}  // namespace velmora
