#pragma once

// The four progress values an encoder run publishes for the progress
// window, and the rule by which they are updated.
//
//   MencoderPos    progress of this run, hundredths of a percent, 0..10000
//   MencoderTrem   estimated remaining time, whole minutes
//   MencoderSize   projected size of the output, MiB
//   MencoderSpeed  encoding speed, frames per second (rounded)
//
// All four are 32-bit integers kept at the root of the user's store. A run
// first sets all four to 0; then, for every status line, when the position
// differs from the last one handled (which starts at 100) or is 0, it writes
// the time, size and speed, and the position itself unless it is 0. Nothing
// ever deletes them except the application's exit.

#include <cstdint>
#include <optional>

#include "core/MencoderStatusLine.h"

namespace velmora {

// Values to be written (the value names are in platform/JobState.h); an
// absent field is left as it is in the store.
struct EncoderProgressWrites {
  std::optional<int32_t> pos, trem, size, speed;

  bool empty() const { return !pos && !trem && !size && !speed; }
  // Adds `later` on top: its present fields replace these. Merging the writes
  // of several lines and storing the result leaves the store exactly as
  // storing each line's writes in turn would.
  void merge(const EncoderProgressWrites& later);
};

class EncoderProgressRule {
 public:
  // The writes that start a run: all four values 0.
  static EncoderProgressWrites reset();

  // The writes for one status line (possibly none).
  EncoderProgressWrites onStatus(const MencoderStatus& status);

  // The figures carried by a status line, in the values' units. The status
  // line gives whole percents only, so the position moves in steps of 100.
  static int32_t positionValue(const MencoderStatus& status);  // clamped to 0..10000
  static int32_t speedValue(const MencoderStatus& status);     // fps rounded half up

 private:
  int32_t lastHandledPosition_ = 100;
};

}  // namespace velmora
