#pragma once

// Runs the output check of one task (core/OutputCheck.h) on the real files:
// the output's AVI headers and index are read (nothing is decoded, and no
// player is started for it: the headers MEncoder wrote are what a player
// reads), and the source's length and audio come from its identification
// (cached by the encoder wrapper) or, for MPEG program streams and title
// sets, from their time stamps.

#include <string>

#include "core/OutputCheck.h"

namespace velmora {

struct OutputCheckConfig {
  std::string player;    // the player program (absolute path)
  std::string cacheDir;  // the source identifications' cache

  // The installed player (or VELMORA_MPLAYER) and the user's cache.
  static OutputCheckConfig fromEnvironment();
};

OutputMeasure measureOutput(const std::string& path);
SourceFacts learnSource(const OutputExpectation& expectation, const OutputCheckConfig& config);

// Measures, learns and judges.
OutputVerdict checkOutput(const OutputExpectation& expectation, const OutputCheckConfig& config);

}  // namespace velmora
