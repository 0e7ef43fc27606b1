/*
 * Filters encoder figures by position before they reach the shared state: positions 0, 0, 1, 1, 2
 * write four times.
 */
#include "platform/EncoderProgressPublisher.h"

namespace velmora {

void EncoderProgressPublisher::start() {
  lastPos_ = kInitialLastPos;
  state_.resetEncoder();
}

bool EncoderProgressPublisher::update(const EncoderFigures& figures) {
  if (figures.pos == lastPos_ && figures.pos != 0) return false;
  lastPos_ = figures.pos;
  state_.writeEncoder(figures, figures.pos != 0);
  return true;
}

}  // namespace velmora
