#include "app/TaskListPanel.h"

namespace velmora {

void TaskListPanel::click() {
  scrollBarsVisible_ = false;
  buttonHintShown_ = false;
  if (height_ > 200)
    folding_ = true;
  else
    opening_ = true;
}

void TaskListPanel::startOpening() { opening_ = true; }

TaskListTick TaskListPanel::tick() {
  TaskListTick result;
  if (opening_) result = openTick();
  if (folding_) result = foldTick();
  return result;
}

// The panel first shrinks in place, then slides up out of the way while the
// device controls beneath it appear.
TaskListTick TaskListPanel::foldTick() {
  TaskListTick t;
  if (height_ > 36) {
    height_ -= 16;
    return t;
  }
  if (top_ > 0) {
    height_ = 2;
    top_ -= 16;
    listButtonsVisible_ = false;
    if (top_ <= 24) titleVisible_ = false;
    t.showDeviceChoice = true;
    return t;
  }
  buttonHintShown_ = true;
  listButtonsVisible_ = false;
  titleVisible_ = false;
  t.foldingFinished = true;
  folding_ = false;
  height_ = 0;
  top_ = 0;
  return t;
}

// The reverse: slide down as a thin strip, then grow to full height.
TaskListTick TaskListPanel::openTick() {
  folding_ = false;
  TaskListTick t;
  t.redrawList = true;
  if (top_ < 72) {
    height_ = 2;
    top_ += 24;
    titleVisible_ = true;
    t.hideDeviceCaption = true;
    return t;
  }
  if (height_ < 280) {
    listButtonsVisible_ = true;
    t.hideDeviceChoice = true;
    top_ = kOpenTop;
    height_ += 24;
    return t;
  }
  opening_ = false;
  listButtonsVisible_ = true;
  titleVisible_ = true;
  height_ = kOpenHeight;
  scrollBarsVisible_ = true;
  buttonHintShown_ = true;
  return t;
}

}  // namespace velmora
