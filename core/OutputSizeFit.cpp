#include "core/OutputSizeFit.h"

#include <algorithm>
#include <optional>

#include "core/DeviceProfiles.h"
#include "core/Macroblock.h"
#include "core/Text.h"

namespace velmora {
namespace {

// The text as a positive whole number; nullopt when the player left the
// size out (no text, or "0"), which counts as the device's maximum.
Result<std::optional<long long>> sideOf(std::string_view text, const char* what) {
  if (text.empty() || text == "0") return std::optional<long long>();
  const auto value = parseWholeNumber(text);
  if (!value || *value <= 0 || *value > 1'000'000)
    return fail(std::string("The video ") + what + " \"" + std::string(text) +
                "\" is not a valid number of pixels.");
  return std::optional<long long>(*value);
}

// The smallest picture the MPEG-4 encoder takes, on either side.
constexpr long long kSmallestSide = 16;

long long evenDown(long long value) { return value - value % 2; }
long long snapTo(long long value, long long limit) {
  return value > limit - 8 && value < limit + 8 ? limit : value;
}

// A picture smaller than the encoder takes is brought up to it, keeping the
// source's aspect as far as the device's largest size allows.
void raiseToSmallest(long long& vidL, long long& vidH, long long w, long long h, int LMax,
                     int HMax) {
  if (vidL >= kSmallestSide && vidH >= kSmallestSide) return;
  const long long shorter = std::min(w, h);
  vidL = std::clamp<long long>((w * kSmallestSide + shorter - 1) / shorter, kSmallestSide, LMax);
  vidH = std::clamp<long long>((h * kSmallestSide + shorter - 1) / shorter, kSmallestSide, HMax);
}

}  // namespace

Result<FittedSize> fitOutputSize(std::string_view width, std::string_view height, int LMax,
                                 int HMax, std::string_view device) {
  auto knownW = sideOf(width, "width");
  if (!knownW) return knownW.takeError();
  auto knownH = sideOf(height, "height");
  if (!knownH) return knownH.takeError();
  if (LMax < kSmallestSide || HMax < kSmallestSide)
    return fail("The device has no maximum picture size.");
  const long long w = knownW->value_or(LMax);
  const long long h = knownH->value_or(HMax);

  long long vidL = LMax;
  long long vidH = evenDown(h * LMax / w);
  if (vidH > HMax) {
    vidL = evenDown(vidL * HMax / vidH);
    vidH = HMax;
  }
  const bool sixteen = proposesSixteenMultiples(device);
  // A source of any size is never enlarged, a one-pixel one included; only
  // a side the player did not give has nothing to keep.
  if (*knownW && *knownH && !sixteen) {
    vidL = std::min(vidL, w);
    vidH = std::min(vidH, h);
  }
  raiseToSmallest(vidL, vidH, w, h, LMax, HMax);
  if (sixteen) {
    vidL = roundWithin(vidL, 16, LMax);
    vidH = roundWithin(vidH, 16, HMax);
  }
  vidH = snapTo(vidH, HMax);
  vidL = snapTo(vidL, LMax);
  return FittedSize{std::to_string(vidL), std::to_string(vidH)};
}

}  // namespace velmora
