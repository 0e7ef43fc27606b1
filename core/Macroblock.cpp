/*
 * Finds a device's block size by its exact name and rounds dimensions to multiples of it. An
 * unlisted device gives 0, with which both rounding functions return the value unchanged.
 */
#include "core/Macroblock.h"

#include <algorithm>
#include <array>
#include <utility>

namespace velmora {

int deviceMacroblock(std::string_view device) {
  static constexpr std::array<std::pair<std::string_view, int>, 12> kTable = {{
      {"Archos AV700 series", 2},
      {"Archos 404 series", 2},
      {"Archos 504 series", 2},
      {"Archos 604 series", 2},
      {"Archos AV500/Gmini500 series", 2},
      {"Archos Gmini400", 4},
      {"iRiver H340", 4},
      {"PC", 4},
      {"Archos AV400/PMA400 series", 16},
      {"Archos AV100/AV300 series", 16},
      {"HomeCinema", 16},
      {"High Definition TV", 16},
  }};
  for (const auto& [name, block] : kTable)
    if (name == device) return block;
  return 0;
}

long long roundToMacroblock(long long value, int macroblock) {
  if (macroblock <= 0) return value;
  // Adding half a block makes the integer division round to nearest, ties upwards: 360 with block
  // 16 gives 368.
  return ((value + macroblock / 2) / macroblock) * macroblock;
}

long long roundWithin(long long value, int macroblock, long long limit) {
  if (macroblock <= 0) return value;
  long long rounded = roundToMacroblock(value, macroblock);
  // Rounds the limit down: 360 under limit 350 gives 336, not 368.
  if (limit > 0 && rounded > limit) rounded = limit / macroblock * macroblock;
  return std::max<long long>(rounded, macroblock);
}

}  // namespace velmora
