#pragma once

// The task-list panel (Panel10) that slides over the device area and the
// advanced options, with its fold (Timer1) and open (Timer2) animations as a
// state machine advanced by tick() every 36 ms. The panel owns its geometry
// and the controls that belong to it (its scroll bars, the list buttons, the
// title Label17, the advanced-options button's hint); what each tick asks of
// the device area is returned to the model, which knows the device.
//
// Open at start: top 88, height 316. Folded: top 0, height 0.

namespace velmora {

// What one tick asks of the rest of the window.
struct TaskListTick {
  // Folding, lower phase: show the device choice that matches the device
  // (PDA-type: Label28 and the current orientation button; Archos-type:
  // Label15, Label36 and the current resolution-class button).
  bool showDeviceChoice = false;
  // Folding done: also show the device caption Label27 and the device-type
  // button futureImage11 (and the orientation button for a PDA-type device).
  bool foldingFinished = false;
  // Opening: hide Label27 and futureImage11.
  bool hideDeviceCaption = false;
  // Opening, growing phase: hide every orientation and resolution-class button.
  bool hideDeviceChoice = false;
  bool redrawList = false;  // the task list view must be redrawn
};

class TaskListPanel {
 public:
  static constexpr int kTickMs = 36;
  static constexpr int kOpenTop = 88;
  static constexpr int kOpenHeight = 316;

  // The advanced-options button (dxButton14Click): hides the scroll bars and
  // the button's hint, then folds the panel when it is taller than 200 and
  // opens it otherwise. Starting to fold leaves a running opening alone: the
  // opening stops the folding at each of its ticks.
  void click();
  // Starts opening (adding a job opens a folded panel).
  void startOpening();
  // One timer period: the opening animation ticks first and stops the
  // folding one, so a click during the opening never folds the panel.
  TaskListTick tick();

  bool folding() const { return folding_; }  // Timer1 enabled
  bool opening() const { return opening_; }  // Timer2 enabled
  bool animating() const { return folding_ || opening_; }
  // Fully open, or on its way there.
  bool openOrOpening() const { return opening_ || (!folding_ && height_ > 200); }
  // Folded far enough that the device controls beneath show (height below 24).
  bool folded() const { return height_ < 24; }

  int top() const { return top_; }
  int height() const { return height_; }
  bool scrollBarsVisible() const { return scrollBarsVisible_; }
  bool buttonHintShown() const { return buttonHintShown_; }  // dxButton14's hint
  bool listButtonsVisible() const { return listButtonsVisible_; }
  bool titleVisible() const { return titleVisible_; }  // Label17

 private:
  TaskListTick foldTick();
  TaskListTick openTick();

  int top_ = kOpenTop;
  int height_ = kOpenHeight;
  bool folding_ = false;
  bool opening_ = false;
  bool scrollBarsVisible_ = true;
  bool buttonHintShown_ = true;
  bool listButtonsVisible_ = true;
  bool titleVisible_ = true;
};

}  // namespace velmora
