/*
 * Fits a source size into a device's maximum while keeping its proportions: the width is set to
 * the maximum, the height follows, and both shrink if that is too tall. For 1280x720 on a 320x240
 * device this gives 320x180.
 */
#include "core/OutputSizeFit.h"

#include "core/DeviceProfiles.h"
#include "core/Text.h"

namespace velmora {
namespace {

// The text as a positive whole number, or the fallback when too short to
// be one (the player left the size out).
Result<long long> sideOf(std::string_view text, int fallback, const char* what) {
  if (text.size() < 2) return static_cast<long long>(fallback);
  const auto value = parseWholeNumber(text);
  if (!value || *value <= 0 || *value > 1'000'000)
    return fail(std::string("The video ") + what + " \"" + std::string(text) +
                "\" is not a valid number of pixels.");
  return *value;
}

long long evenDown(long long value) { return value - value % 2; }
long long nearestSixteen(long long value) { return (value + 8) / 16 * 16; }

// Values less than 8 away move to the limit: with 240, that is 233 to 247.
long long snapTo(long long value, long long limit) {
  return value > limit - 8 && value < limit + 8 ? limit : value;
}

}  // namespace

Result<FittedSize> fitOutputSize(std::string_view width, std::string_view height, int LMax,
                                 int HMax, std::string_view device) {
  auto w = sideOf(width, LMax, "width");
  if (!w) return w.takeError();
  auto h = sideOf(height, HMax, "height");
  if (!h) return h.takeError();
  if (LMax <= 0 || HMax <= 0) return fail("The device has no maximum picture size.");

  long long vidL = *w;
  long long vidH = evenDown(*h * LMax / vidL);
  vidL = LMax;
  if (vidH > HMax) {
    vidL = evenDown(vidL * HMax / vidH);
    vidH = HMax;
  }
  const bool sixteen = proposesSixteenMultiples(device);
  // Prevents enlarging, so 160x120 stays as it is on a 320x240 device. It needs both sizes given,
  // since a fallback size says nothing about the source.
  if (width.size() > 1 && height.size() > 1 && !sixteen) {
    if (vidL > *w) vidL = *w;
    if (vidH > *h) vidH = *h;
  }
  if (sixteen) {
    // A height of 180 becomes 188 / 16 * 16 = 176.
    vidL = nearestSixteen(vidL);
    vidH = nearestSixteen(vidH);
  }
  vidH = snapTo(vidH, HMax);
  vidL = snapTo(vidL, LMax);
  return FittedSize{std::to_string(vidL), std::to_string(vidH)};
}

}  // namespace velmora
