#pragma once

// Fuzz bodies of what is known of a source file beyond the player's
// identification (see FuzzTargets.h).

#include <string>
#include <string_view>

namespace velmora::fuzz {

// A cached description of a source (the "NAME=value" lines of the user's
// cache folder): written, it reads back the same; the encodes it changes
// get sound options; the player's identification completed with it keeps
// its streams.
std::string sourceDescription(std::string_view input);
// A video stream's frame stamps (a time base, then steps between stamps):
// the timing told from them is consistent, and a rate it gives is one the
// encoder and the cache take.
std::string frameTiming(std::string_view input);

}  // namespace velmora::fuzz
