#pragma once

// The main window's controls at their fixed places: one table of object
// name, kind and rectangle (left, top, width, height in pixels of the
// 810 x 578 client area), built in table order, so later rows lie above
// earlier ones. The task-list panel Panel10 comes last: it slides over the
// device area and the advanced options.
//
// Only building happens here; MainWindow finds the controls by object name
// and binds them to the models.

#include <QRect>
#include <QString>
#include <vector>

class QWidget;

namespace velmora {

enum class ControlKind {
  Shape,         // shaded rectangle of an area
  Title,         // an area's bold title
  Label,         // plain label
  ValueLabel,    // label right of a slider, right-aligned
  CaptionLabel,  // label left of a slider, right-aligned
  WrapLabel,     // label of several lines
  SizeLabel,     // the estimated final size: blue, bold
  LinkLabel,     // clickable label (the audio panel's toggle)
  HiddenLabel,   // caption-less, transparent (the double-click corner)
  Field,         // read-only text field
  HiddenField,   // field holding a path, never shown
  Edit,          // the frame-rate box
  Choice,        // drop-down list (the cores)
  Button,        // push button
  ListButton,    // picture-only button of the task list
  Picture,       // picture button (device, orientation, resolution class)
  CheckBox,      // option check box
  ScrollBar,     // slider
  AudioPanel,    // the sliding audio panel Panel8 (its controls follow inside it)
  StatusBar,     // StatusBar1
};

struct ControlPlace {
  const char* name;
  ControlKind kind;
  QRect rect;
  const char* parent = nullptr;  // object name of the containing control; nullptr: the window
};

inline constexpr int kClientWidth = 810;
inline constexpr int kClientHeight = 578;

const std::vector<ControlPlace>& mainWindowLayout();

// The look of the window: shaded areas, bold titles, the blue size estimate,
// the white audio panel and status bar while the background pictures show.
QString mainWindowStyle();

// Builds every control of the table on `window`, and the task-list panel
// (Panel10 holding Image2 and ListBox4) over them, and the background
// picture Image1 under them.
void buildMainWindow(QWidget& window);

}  // namespace velmora
