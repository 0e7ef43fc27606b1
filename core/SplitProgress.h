#pragma once

// One set of progress figures for a split encode (core/SplitPlan.h), made
// from the status lines of its segments' encoders, which run at once: the
// progress window and the command line see one job, as for an encode in one
// piece (core/EncoderProgress.h publishes the figures).
//
// The position is the share of the job's frames encoded so far; the speed
// the frames of all segments per second since the start; the remaining time
// is extrapolated from the position; the projected size is the segments'
// own projections, scaled from the frames of the segments started to all of
// them, plus the soundtrack's.

#include <cstdint>
#include <vector>

#include "core/MencoderStatusLine.h"

namespace velmora {

class SplitProgress {
 public:
  // `frames`: each segment's frames, in the order of the segments.
  explicit SplitProgress(std::vector<int64_t> frames);

  void onSegmentStatus(size_t segment, const MencoderStatus& status);
  void onSegmentEnd(size_t segment);
  void onSoundtrackStatus(const MencoderStatus& status);

  // The figures after `elapsedSeconds` since the job started.
  MencoderStatus combined(double elapsedSeconds) const;

 private:
  struct Part {
    int64_t frames = 0;
    int64_t done = 0;
    int projectedMegabytes = 0;
    bool started = false;
  };
  std::vector<Part> parts_;
  int soundtrackMegabytes_ = 0;
};

}  // namespace velmora
