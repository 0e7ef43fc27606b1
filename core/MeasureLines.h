#pragma once

// The facts the measuring helper (velmora-measure) finds with the media
// libraries, as the "name=value" lines it prints and the check step reads
// back: the source's streams' lengths, a cut's first picture against the
// source's pictures, the start of a copied video decoded.

#include <optional>
#include <string>
#include <string_view>

#include "core/OutputCheck.h"

namespace velmora {

struct MeasuredFacts {
  std::optional<double> videoSeconds;
  std::optional<double> audioSeconds;
  std::optional<uint64_t> videoFrames;
  std::optional<FirstPictureFacts> firstPicture;
  std::string pictureProblem;
  std::optional<OutputMeasure::Decoded> copiedVideo;
  std::string notMeasured;

  bool operator==(const MeasuredFacts&) const = default;
};

std::string formatMeasureLines(const MeasuredFacts& facts);

// Lines it does not know are skipped; a malformed value leaves its fact out.
MeasuredFacts parseMeasureLines(std::string_view text);

// Adds the facts to what the check step measured itself.
void addMeasuredFacts(const MeasuredFacts& facts, OutputMeasure& output, SourceFacts& source);

}  // namespace velmora
