#pragma once

// The output picture size proposed for a newly chosen source: the source's
// size fitted into the device's largest size, keeping the aspect ratio.

#include <string>
#include <string_view>

#include "core/Result.h"

namespace velmora {

struct FittedSize {
  std::string VidL;  // width, decimal
  std::string VidH;  // height, decimal
  bool operator==(const FittedSize&) const = default;
};

// `width` and `height` are the identified size as texts (the height is the
// display height once an aspect is known). An empty text or "0" (the player
// gave no size) counts as the device's maximum. The size is scaled to the
// maximum width, then, if too high, to the maximum height, each computed side
// rounded down to an even number. Except for devices that want multiples of
// 16 (rounded to the nearest within the maximum, even past the source size),
// the result is never larger than the source on either side, whatever the
// source's size. Either side is at least 16, the smallest picture the
// encoder takes: a smaller source is brought up to it with its aspect kept
// (as far as the maximum allows). A side within 8 pixels of its maximum
// becomes the maximum.
//
// Fails when a size text is not a positive whole number.
Result<FittedSize> fitOutputSize(std::string_view width, std::string_view height, int LMax,
                                 int HMax, std::string_view device);

}  // namespace velmora
