#pragma once

// Time facts of MPEG program stream files (.mpg, .vob) read from their own
// time stamps (core/MpegPsTimeline.h), a few windows of the file at a time.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// The length of `parts` read one after the other (a title set's VOB files,
// or one file): from the first time stamp of the first part to the last of
// the last, video or audio. nullopt when a part holds no time stamps or they run
// backwards somewhere (a stream whose clock restarts, as recordings joined
// end to end do): samples through each part must run forwards.
std::optional<double> mpegPsLength(const std::vector<std::string>& parts);

struct PsCutStart {
  uint64_t byteOffset = 0;  // the pack to start reading at
  double seconds = 0;       // its time after the file's first video time stamp
};

// Where a cut starting `seconds` into the file can start cleanly: the pack
// holding the last group of pictures that opens at or before that time.
// nullopt when the file has no time stamps to go by.
std::optional<PsCutStart> mpegPsGroupAtOrBefore(const std::string& path, double seconds);

}  // namespace velmora
