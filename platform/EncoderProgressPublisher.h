#pragma once

// The encoder's side of the progress values: what an encoder run (the
// MEncoder wrapper) calls so that the interface sees the figures it expects.
//
//   EncoderProgressPublisher publisher(store);
//   publisher.start();                       // before any input is read
//   for each pass of the encoding loop: publisher.update(figures);
//
// update() writes only when the position changed since the last pass it
// handled, or when it is 0; MencoderPos itself is never written as 0 by an
// update (only start() writes it 0). The remembered position starts at 100,
// not 0, so the first pass at 0 % and the first at 1 % both publish.

#include "platform/JobState.h"

namespace velmora {

class EncoderProgressPublisher {
 public:
  explicit EncoderProgressPublisher(KeyValueStore& store) : state_(store) {}

  // Sets all four values to 0.
  void start();
  // Returns true when it wrote.
  bool update(const EncoderFigures& figures);

 private:
  static constexpr int32_t kInitialLastPos = 100;

  JobState state_;
  int32_t lastPos_ = kInitialLastPos;
};

}  // namespace velmora
