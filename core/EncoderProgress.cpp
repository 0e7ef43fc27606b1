/*
 * Turns parsed encoder status lines into sparse store writes. onStatus compares each position with
 * the one it remembered from the call before, so one rule object has to see a run's lines in
 * order, and a new run needs a fresh object because reset() leaves that memory alone.
 */
#include "core/EncoderProgress.h"

#include <algorithm>
#include <cmath>

namespace velmora {

void EncoderProgressWrites::merge(const EncoderProgressWrites& later) {
  if (later.pos) pos = later.pos;
  if (later.trem) trem = later.trem;
  if (later.size) size = later.size;
  if (later.speed) speed = later.speed;
}

EncoderProgressWrites EncoderProgressRule::reset() { return {0, 0, 0, 0}; }

EncoderProgressWrites EncoderProgressRule::onStatus(const MencoderStatus& status) {
  EncoderProgressWrites writes;
  const int32_t position = positionValue(status);
  // A first line of 1% gives 100, equal to the starting value, so it writes nothing.
  if (position != lastHandledPosition_ || position == 0) {
    writes.trem = status.remainingMinutes;
    writes.size = status.projectedMegabytes;
    writes.speed = speedValue(status);
    if (position != 0) writes.pos = position;
  }
  lastHandledPosition_ = position;
  return writes;
}

int32_t EncoderProgressRule::positionValue(const MencoderStatus& status) {
  return std::clamp(status.percent, 0, 100) * 100;
}

int32_t EncoderProgressRule::speedValue(const MencoderStatus& status) {
  // The negated test sends NaN to 0 as well.
  if (!(status.fps > 0)) return 0;
  const double rounded = std::floor(status.fps + 0.5);
  return rounded > 2147483647.0 ? INT32_MAX : static_cast<int32_t>(rounded);
}

}  // namespace velmora
