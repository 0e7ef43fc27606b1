// MainModel: the task-list and audio panels and their animations.

#include "app/MainModel.h"
#include "core/DeviceProfiles.h"

namespace velmora {

void MainModel::dxButton14Click() {
  // The scope opens before the click, so both the controls and the animation state are covered by
  // one announcement.
  ChangeScope scope(*this, kControlsChanged | kAnimationChanged);
  taskListPanel_.click();
}

void MainModel::Label30Click() {
  // Checked before the scope opens, so a click on the disabled label starts no edit at all.
  if (!controls_.Label30.enabled) return;
  ChangeScope scope(*this, kControlsChanged | kAnimationChanged);
  audioPanel_.click();
}

bool MainModel::animating() const { return taskListPanel_.animating() || audioPanel_.animating(); }

void MainModel::tickAnimations() {
  ChangeScope scope(*this, kControlsChanged | kAnimationChanged);
  // Each panel is tested on its own, because one may still be moving after the other has come to
  // rest.
  if (taskListPanel_.animating()) applyTaskListTick(taskListPanel_.tick());
  if (audioPanel_.animating()) {
    audioPanel_.tick();
    applyAudioPanel();
  }
}

void MainModel::applyTaskListTick(const TaskListTick& tick) {
  auto& c = controls_;
  // Follows the panel on every tick, whatever the flags below say.
  c.Label17.visible = taskListPanel_.titleVisible();
  if (tick.showDeviceChoice) {
    if (isPdaType(Device_)) {
      c.Label28.visible = true;
      showOrientationButton();
    }
    if (isArchosType(Device_)) {
      c.Label15.visible = c.Label36.visible = true;
      showResolutionClassButton();
      setResolutionLabels();
    }
  }
  if (tick.foldingFinished) {
    c.Label27.visible = c.futureImage11.visible = true;
    if (isPdaType(Device_)) showOrientationButton();
  }
  // Comes after the folding step, so if one tick carried both flags the caption would end up
  // hidden.
  if (tick.hideDeviceCaption) c.Label27.visible = c.futureImage11.visible = false;
  if (tick.hideDeviceChoice) {
    // The orientation and class buttons are hidden together without asking for the device type,
    // unlike the showing branch above.
    for (ButtonState* b : {&c.futureImage4, &c.futureImage5, &c.futureImage6, &c.futureImage17,
                           &c.futureImage18, &c.futureImage19})
      b->visible = false;
  }
  // Adds the list's own change bit to those tickAnimations() already opened its scope with.
  if (tick.redrawList) changed(kTaskListChanged);
}

void MainModel::applyAudioPanel() {
  controls_.Label30.text = audioPanel_.label30Text();
  controls_.Label30.left = audioPanel_.label30Left();
  controls_.Label8.top = audioPanel_.label8Top();
}

}  // namespace velmora
