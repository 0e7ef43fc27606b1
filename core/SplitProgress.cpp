/*
 * Merges the status lines of encoders running at once into one set of figures. The event methods
 * record the progress of each segment and of the soundtrack, and combined works out the totals
 * from those records without changing them.
 */
#include "core/SplitProgress.h"

#include <algorithm>
#include <cmath>

namespace velmora {

SplitProgress::SplitProgress(std::vector<int64_t> frames) {
  for (int64_t count : frames) parts_.push_back({std::max<int64_t>(count, 0), 0, 0, false});
}

void SplitProgress::onSegmentStatus(size_t segment, const MencoderStatus& status) {
  if (segment >= parts_.size()) return;
  Part& part = parts_[segment];
  part.started = true;
  // Progress never falls back and never passes the segment's length, even if a status line reports
  // fewer or more frames.
  part.done = std::clamp<int64_t>(status.frames, part.done, part.frames);
  part.projectedMegabytes = std::max(part.projectedMegabytes, status.projectedMegabytes);
}

void SplitProgress::onSegmentEnd(size_t segment) {
  if (segment >= parts_.size()) return;
  parts_[segment].started = true;
  parts_[segment].done = parts_[segment].frames;
}

void SplitProgress::onSoundtrackStatus(const MencoderStatus& status) {
  soundtrackMegabytes_ = std::max(soundtrackMegabytes_, status.projectedMegabytes);
}

MencoderStatus SplitProgress::combined(double elapsedSeconds) const {
  int64_t total = 0, done = 0, startedFrames = 0, projected = 0;
  for (const Part& part : parts_) {
    total += part.frames;
    done += part.done;
    // Segments without a projection yet stay out of both sums. With 2 of 4 equal segments
    // projecting 10 and 12 MB, the total is 22 * 2 = 44 MB, plus the soundtrack's unscaled figure.
    if (part.started && part.projectedMegabytes > 0) {
      startedFrames += part.frames;
      projected += part.projectedMegabytes;
    }
  }
  MencoderStatus status;
  status.frames = done;
  if (total <= 0) return status;
  const double share = static_cast<double>(done) / static_cast<double>(total);
  status.percent = static_cast<int>(share * 100);
  if (elapsedSeconds > 1) status.fps = static_cast<double>(done) / elapsedSeconds;
  if (share > 0.001) {
    // After 60 s at a share of 0.25, 240 - 60 = 180 s remain, so 3 minutes.
    status.remainingMinutes = static_cast<int>((elapsedSeconds / share - elapsedSeconds) / 60);
    if (startedFrames > 0)
      status.projectedMegabytes =
          static_cast<int>(static_cast<double>(projected) * static_cast<double>(total) /
                           static_cast<double>(startedFrames)) +
          soundtrackMegabytes_;
  }
  return status;
}

}  // namespace velmora
