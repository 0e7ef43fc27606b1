#pragma once

// What the preview window shows: the state of each of its controls, under
// the control's object name, and its timers. The model (PreviewModel.h)
// changes these; the window draws them and runs a QTimer per TimerState
// (core/TimerState.h) through the model bridge.
//
// Coordinates are pixels: the window's client area for the window's own
// children (Image1, Panel2, Panel3), the parent panel for nested ones
// (Panel4 in Panel2, Panel1 in Panel4, Image11 in Panel3), the seek track
// for the slider and the selection band.

#include <string>

#include "app/LabelState.h"
#include "core/TimerState.h"
#include "preview/DevicePictures.h"

namespace velmora {

struct PreviewButton {
  bool visible = true;
  bool enabled = true;
  bool down = false;  // drawn pressed
  std::string caption{};
  std::string hint{};
  int top = -1;  // -1: where the window's layout puts it

  bool operator==(const PreviewButton&) const = default;
};

struct PreviewPicture {
  std::string picture{};  // file of the working directory
  int left = 0;
  int top = 0;
  bool darkened = false;  // drawn through darkenPixels()

  bool operator==(const PreviewPicture&) const = default;
};

struct TrackBarState {
  int min = 1;
  int max = 1;
  int position = 1;
  bool visible = true;

  bool operator==(const TrackBarState&) const = default;
};

struct PreviewControls {
  std::string Caption;  // the window title
  bool Visible = false;
  int Top = 0;  // the window sits at the top of the screen
  int Height = 685;

  PreviewPicture Image1;                     // the device
  PreviewPicture Image11{.darkened = true};  // its darkened copy, inside Panel3
  Rect Panel2;                               // the device's screen on Image1
  Rect Panel4;                               // the visible part of the screen, in Panel2
  Rect Panel1;  // the video panel, in Panel4; the player stretches the picture to it
  Rect Panel3;  // the overlay: where the whole picture falls, behind Panel2
  bool Panel3Visible = true;

  TrackBarState TrackBar1;                // half the output width
  TrackBarState TrackBar2;                // half the output height
  LabelState Label1;                      // output width, or "visible/whole"
  LabelState Label2;                      // output height, likewise
  LabelState Label8{.text = "00:00:00"};  // playback time
  bool dxCheckbox1 = false;               // "Maintain aspect ratio" ticked
  bool dxCheckbox1Visible = true;

  PreviewButton dxButton1;                       // Apply
  PreviewButton dxButton2;                       // the cut mark
  PreviewButton dxButton3;                       // Cancel
  PreviewButton dxButton4;                       // Maximize video
  PreviewButton futureImage1;                    // back 8 s
  PreviewButton futureImage12;                   // forward 8 s
  PreviewButton futureImage6;                    // one frame
  PreviewButton futureImage7;                    // pause
  PreviewButton futureImage8{.visible = false};  // play
  PreviewButton futureImage2;                    // narrow the visible area
  PreviewButton futureImage3;                    // widen it
  PreviewButton futureImage4;                    // lower it
  PreviewButton futureImage5;                    // raise it

  int SeekBarFrameTop = 559;
  int SeekBarFrameWidth = 600;  // the track's inner width (the window sets its own)
  int SeekBarSliderLeft = 0;
  bool SeekBarSliderVisible = false;
  bool SeekBarSliderDown = false;
  int Panel5Left = -1;  // the selection band; -1: not started
  int Panel5Width = -1;

  bool operator==(const PreviewControls&) const = default;
};

}  // namespace velmora
