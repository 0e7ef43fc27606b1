/*
 * Checks the block size chosen for a device name and the rounding of a dimension to that block.
 * The two fit together through 0, which stands for no block.
 */
#include "core/Macroblock.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(MacroblockTest, DevicesAndTheirMacroblocks) {
  // Names are compared with their case: "PC" gives 4 and "pc" gives 0.
  const std::pair<const char*, int> cases[] = {
      {"Archos AV700 series", 2},
      {"Archos AV500/Gmini500 series", 2},
      {"Archos 604 series", 2},
      {"Archos Gmini400", 4},
      {"iRiver H340", 4},
      {"PC", 4},
      {"Archos AV400/PMA400 series", 16},
      {"Archos AV100/AV300 series", 16},
      {"HomeCinema", 16},
      {"High Definition TV", 16},
      {"PDA", 0},
      {"pc", 0},
      {"Archos JBMM10/20 series", 0},
  };
  for (const auto& [device, block] : cases) EXPECT_EQ(deviceMacroblock(device), block) << device;
}

TEST(MacroblockTest, RoundsToTheNearestMultipleHalvesUp) {
  // 232 / 16 is 14.5 and goes up to 15 blocks, or 240; 231 stays at 14 blocks, or 224. Block 0
  // returns the size unchanged.
  EXPECT_EQ(roundToMacroblock(236, 16), 240);
  EXPECT_EQ(roundToMacroblock(232, 16), 240);
  EXPECT_EQ(roundToMacroblock(231, 16), 224);
  EXPECT_EQ(roundToMacroblock(350, 16), 352);
  EXPECT_EQ(roundToMacroblock(262, 16), 256);
  EXPECT_EQ(roundToMacroblock(479, 2), 480);
  EXPECT_EQ(roundToMacroblock(271, 2), 272);
  EXPECT_EQ(roundToMacroblock(271, 0), 271);
}

}  // namespace
}  // namespace velmora
