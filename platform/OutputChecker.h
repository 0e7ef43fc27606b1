#pragma once

// Runs the output check of one task (core/OutputCheck.h) on the real files:
// the output's AVI headers and index are read (the headers MEncoder wrote
// are what a player reads; no player is started), and the source's length
// and audio come from its identification (cached by the encoder wrapper)
// or, for MPEG program streams and title sets, from their time stamps.
// The measuring helper (velmora-measure, platform/MediaMeasure.h) adds the
// streams' own lengths, a cut's first picture against the source's and a
// copied video's first seconds decoded; nothing else is decoded. It runs
// for cuts and copies, and for outputs that the container's length fails.

#include <string>

#include "core/MeasureLines.h"
#include "core/OutputCheck.h"

namespace velmora {

struct OutputCheckConfig {
  std::string player;    // the player program (absolute path)
  std::string cacheDir;  // the source identifications' cache
  std::string measurer;  // the measuring helper (absolute path)

  // The installed player (or VELMORA_MPLAYER), the user's cache, and the
  // helper beside this program (or VELMORA_MEASURE).
  static OutputCheckConfig fromEnvironment();
};

// What the helper measures for `expectation`; what it could not, when it
// cannot be run, in notMeasured.
MeasuredFacts runMeasurer(const OutputExpectation& expectation, const OutputCheckConfig& config);

OutputMeasure measureOutput(const std::string& path);
SourceFacts learnSource(const OutputExpectation& expectation, const OutputCheckConfig& config);

// Measures, learns and judges.
OutputVerdict checkOutput(const OutputExpectation& expectation, const OutputCheckConfig& config);

}  // namespace velmora
