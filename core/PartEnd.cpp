/*
 * Detects a part that runs into the file's end and edits the MEncoder call so that it still stops.
 * endPartSurely asks partReachesFileEnd, which sets start plus length against the file's length
 * less partEndMargin, then adds the count from partFrameBound. Only endPartSurely changes the
 * command.
 */
#include "core/PartEnd.h"

#include <algorithm>
#include <cmath>

#include "core/EncodeTiming.h"
#include "core/Text.h"

namespace velmora {
namespace {

// The length of the call's part, seconds: "-endpos" as a time, else its
// count of frames at `fps`.
std::optional<double> partLength(const MencoderCommand& command, double fps) {
  if (auto length = partSeconds(command)) return length;
  const auto frames = parseWholeNumber(command.optionValue("-frames").value_or(""));
  if (!frames || fps <= 0) return std::nullopt;
  return static_cast<double>(*frames) / fps;
}

}  // namespace

double partEndMargin(int decoderThreads, double fps) {
  if (fps <= 0) return kPartEndMarginSeconds;
  // One thread holds back 3 frames, 0.12 s at 25 fps, so the 0.5 s floor wins; 15 threads hold
  // back 17, 0.68 s.
  const int heldBack = std::max(decoderThreads, 1) - 1 + 3;
  return std::max(kPartEndMarginSeconds, heldBack / fps);
}

double fileSeconds(const SourceDescription& source) {
  return source.stream.seconds > 0 ? source.stream.seconds : source.lengthSeconds;
}

bool partReachesFileEnd(const MencoderCommand& command, const SourceDescription& source,
                        double startSeconds, int decoderThreads) {
  const auto length = partLength(command, source.fps);
  const double file = fileSeconds(source);
  // Without the test for 0, a file of unknown length would seem reached by every part.
  return length && file > 0 &&
         startSeconds + *length >= file - partEndMargin(decoderThreads, source.fps);
}

std::optional<long long> partFrameBound(double partSeconds, double fps) {
  if (fps <= 0 || partSeconds < 0) return std::nullopt;
  // 10 s at 25 fps gives 525, well past the part's own 250 frames.
  return static_cast<long long>(std::ceil((2 * partSeconds + 1) * fps));
}

std::optional<std::string> endPartSurely(MencoderCommand& command, const SourceDescription& source,
                                         double startSeconds) {
  const auto length = partSeconds(command);
  if (!length || command.hasOption("-frames") || !source.identified() ||
      !partReachesFileEnd(command, source, startSeconds, 1))
    return std::nullopt;
  const std::string endpos = command.optionValue("-endpos").value_or("");
  if (const auto bound = partFrameBound(*length, source.fps)) {
    command.prependOption("-frames", std::to_string(*bound));
    return "-frames " + std::to_string(*bound) + " beside -endpos " + endpos +
           " (MEncoder never ends a part at the file's end unless it counts frames)";
  }
  // Nothing else bounds the part now, so one ending 0.4 s early gains that 0.4 s.
  command.removeOption("-endpos");
  return "the part runs to the end of the file (MEncoder never ends it there)";
}

}  // namespace velmora
