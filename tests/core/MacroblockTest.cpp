/*
 * Checks the block size chosen for a device name and the rounding of picture sides to that block.
 * deviceMacroblock() supplies the block, roundToMacroblock() finds the nearest multiple, and
 * roundWithin() does the same under an upper limit. A block of 0 means that sides are not rounded.
 */
#include "core/Macroblock.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(MacroblockTest, DevicesAndTheirMacroblocks) {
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
  // Names must match exactly, including case: "PC" gives 4 but "pc" gives 0.
  for (const auto& [device, block] : cases) EXPECT_EQ(deviceMacroblock(device), block) << device;
}

TEST(MacroblockTest, RoundsToTheNearestMultipleHalvesUp) {
  EXPECT_EQ(roundToMacroblock(236, 16), 240);
  // 232 / 16 is 14.5, a half, so it goes up to 15 blocks; 231 falls just short of the half and
  // goes down to 14, which is 224.
  EXPECT_EQ(roundToMacroblock(232, 16), 240);
  EXPECT_EQ(roundToMacroblock(231, 16), 224);
  EXPECT_EQ(roundToMacroblock(350, 16), 352);
  EXPECT_EQ(roundToMacroblock(262, 16), 256);
  EXPECT_EQ(roundToMacroblock(479, 2), 480);
  EXPECT_EQ(roundToMacroblock(271, 2), 272);
  EXPECT_EQ(roundToMacroblock(271, 0), 271);
}

TEST(MacroblockTest, RoundingStaysWithinTheLimitAndAboveOneBlock) {
  struct Case {
    long long value;
    int block;
    long long limit;
    long long expected;
  } cases[] = {
      {1080, 16, 1080, 1072},                         // the nearest, 1088, is past the largest side
      {606, 16, 720, 608},                            // up to the nearest when it fits
      {720, 16, 720, 720},    {231, 16, 0, 224},      // no limit: the nearest
      {1085, 16, 2000, 1088}, {5, 16, 720, 16},       // never below one block (the nearest is 0)
      {1081, 2, 1080, 1080},  {1083, 0, 1080, 1083},  // no macroblock: untouched
  };
  // When the nearest multiple exceeds the limit, the next lower one is taken: 1081 by 2 would
  // round to 1082, past 1080, so 1080 results.
  for (const Case& c : cases)
    EXPECT_EQ(roundWithin(c.value, c.block, c.limit), c.expected)
        << c.value << " by " << c.block << " within " << c.limit;
}

}  // namespace
}  // namespace velmora
