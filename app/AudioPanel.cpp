/*
 * Keeps the slide as two flags and a position: a click only raises a flag, and tick() then moves
 * the panel by at most one step per call.
 */
#include "app/AudioPanel.h"

namespace velmora {

void AudioPanel::click() {
  if (open_)
    startFolding();
  else
    startUnfolding();
}

void AudioPanel::startUnfolding() { unfolding_ = true; }

void AudioPanel::startFolding() { folding_ = true; }

void AudioPanel::foldNow() {
  unfolding_ = false;
  folding_ = false;
  settleFolded();
}

void AudioPanel::tick() {
  if (unfolding_)
    unfoldTick();
  else if (folding_)
    foldTick();
}

void AudioPanel::unfoldTick() {
  folding_ = false;
  // From -346, nine steps reach -22; the tenth tick snaps to 0, so the panel cannot overshoot.
  if (left_ < -36) {
    left_ += 36;
    return;
  }
  unfolding_ = false;
  left_ = 0;
  open_ = true;
  label8Top_ = 186;
}

void AudioPanel::foldTick() {
  unfolding_ = false;
  if (left_ > -310) {
    left_ -= 36;
    return;
  }
  folding_ = false;
  settleFolded();
}

void AudioPanel::settleFolded() {
  left_ = kFoldedLeft;
  open_ = false;
  label8Top_ = 198;
}

}  // namespace velmora
