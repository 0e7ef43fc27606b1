#pragma once

// The macroblock of a playback device: the step to which the output width and
// height are rounded when a job is added, so that the encoder and the player
// agree on the picture size.

#include <string_view>

namespace velmora {

// 2, 4 or 16 for the devices whose players need aligned sizes; 0 (no
// rounding) for every other device. `device` is the exact device name.
int deviceMacroblock(std::string_view device);

// `value` rounded to the nearest multiple of `macroblock`, halves rounded up
// (236 -> 240, 232 -> 240, 231 -> 224 with 16). A macroblock of 0 or below
// leaves the value as it is.
long long roundToMacroblock(long long value, int macroblock);

// `value` rounded as roundToMacroblock, but never past `limit` (the device's
// largest side) and never below one macroblock: a rounding that would pass
// the limit takes the largest multiple within it (1080 -> 1072 with 16 under
// a limit of 1080, where the nearest multiple is 1088). A limit of 0 or
// below sets no bound; a macroblock of 0 or below leaves the value as it is.
long long roundWithin(long long value, int macroblock, long long limit);

}  // namespace velmora
