/*
 * Turns one static table of names, kinds and rectangles into the main window's widgets.
 * buildMainWindow walks the table once: makeControl creates a widget for the row's kind, then the
 * loop names it, places it and files it under its name, so that later rows can be put inside it
 * and setListIcons can find its buttons. Qt stacks siblings in order of creation, so the order of
 * calls and rows decides what covers what. The style sheet finds the widgets by object name, type
 * and dynamic property, so those strings must match the ones set during building.
 */
#include "gui/widgets/MainWindowLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

#include "app/widgets/OptionCheckBox.h"
#include "app/widgets/PictureButton.h"
#include "gui/widgets/StatusPanels.h"

namespace velmora {

using K = ControlKind;

// The table is built at the first call and shared by every later one. Names must be unique,
// because a repeated name would replace the earlier widget in the builder's map.
const std::vector<ControlPlace>& mainWindowLayout() {
  // A row that names a parent must come after that parent's row, and its rectangle counts from the
  // parent's corner. Panel8 starts at x -346 and is 357 wide, so 11 pixels stay in view when it is
  // folded; Label30, at 346 inside it and 11 wide, fills exactly that strip and can still be
  // clicked.
  static const std::vector<ControlPlace> table = {
      // 1 - the source file
      {"Shape1", K::Shape, {0, 0, 369, 65}},
      {"Label3", K::Title, {8, 5, 170, 16}},
      {"dxButton21", K::Button, {182, 3, 88, 22}},
      {"dxButton17", K::Button, {274, 3, 92, 22}},
      {"Edit4", K::Field, {8, 34, 262, 23}},
      {"Edit1", K::HiddenField, {8, 34, 262, 23}},
      {"Button1", K::Button, {276, 33, 88, 25}},
      // 2 - the output file
      {"Shape2", K::Shape, {0, 72, 369, 62}},
      {"Label2", K::Title, {8, 77, 350, 16}},
      {"Edit5", K::Field, {8, 103, 262, 23}},
      {"Edit2", K::HiddenField, {8, 103, 262, 23}},
      {"dxButton2", K::Button, {276, 102, 88, 25}},
      // 3 - output options
      {"Shape3", K::Shape, {0, 142, 369, 313}},
      {"Label16", K::Title, {8, 147, 350, 16}},
      {"Label4", K::CaptionLabel, {4, 168, 103, 16}},
      {"ScrollBar1", K::ScrollBar, {108, 167, 206, 17}},
      {"Label5", K::ValueLabel, {318, 168, 42, 16}},
      {"Label8", K::SizeLabel, {192, 198, 174, 15}},
      {"Label12", K::CaptionLabel, {4, 214, 103, 16}},
      {"ScrollBar4", K::ScrollBar, {108, 213, 206, 17}},
      {"Label13", K::ValueLabel, {318, 214, 42, 16}},
      {"Label10", K::CaptionLabel, {4, 244, 103, 16}},
      {"ScrollBar2", K::ScrollBar, {108, 243, 206, 17}},
      {"Label9", K::ValueLabel, {318, 244, 42, 16}},
      {"Label22", K::CaptionLabel, {4, 268, 103, 16}},
      {"ScrollBar6", K::ScrollBar, {108, 267, 206, 17}},
      {"Label29", K::ValueLabel, {334, 268, 10, 16}},
      {"Label21", K::ValueLabel, {344, 268, 16, 16}},
      {"Label19", K::CaptionLabel, {4, 292, 103, 16}},
      {"ScrollBar5", K::ScrollBar, {108, 291, 206, 17}},
      {"Label18", K::ValueLabel, {318, 292, 42, 16}},
      {"Label24", K::CaptionLabel, {4, 316, 103, 16}},
      {"ScrollBar7", K::ScrollBar, {108, 315, 206, 17}},
      {"Label25", K::ValueLabel, {318, 316, 42, 16}},
      {"Label7", K::Label, {10, 348, 246, 16}},
      {"dxButton6", K::Button, {262, 344, 100, 25}},
      {"Label14", K::Label, {10, 378, 246, 16}},
      {"dxButton11", K::Button, {262, 374, 100, 25}},
      {"dxButton16", K::Button, {8, 410, 108, 38}},
      {"dxButton3", K::Button, {122, 410, 122, 38}},
      {"dxButton1", K::Button, {250, 410, 112, 38}},
      // The audio details, folded away to the left at start; they slide over
      // the audio quality row.
      {"Panel8", K::AudioPanel, {-346, 207, 357, 25}},
      {"ScrollBar9", K::ScrollBar, {14, 4, 62, 17}, "Panel8"},
      {"StaticText1", K::Label, {80, 4, 44, 17}, "Panel8"},
      {"Label32", K::Label, {124, 4, 20, 17}, "Panel8"},
      {"ScrollBar8", K::ScrollBar, {146, 4, 62, 17}, "Panel8"},
      {"StaticText2", K::Label, {212, 4, 26, 17}, "Panel8"},
      {"Label33", K::Label, {238, 4, 30, 17}, "Panel8"},
      {"ScrollBar3", K::ScrollBar, {270, 4, 36, 17}, "Panel8"},
      {"StaticText3", K::Label, {310, 4, 36, 17}, "Panel8"},
      {"Label30", K::LinkLabel, {346, 0, 11, 25}, "Panel8"},
      // 4 - the task list and, beneath its panel, the device
      {"Shape5", K::Shape, {376, 0, 433, 89}},
      {"Label27", K::WrapLabel, {384, 6, 336, 34}},
      {"futureImage11", K::Picture, {728, 20, 60, 60}},
      {"Label28", K::CaptionLabel, {396, 96, 128, 16}},
      {"futureImage4", K::Picture, {528, 74, 60, 60}},
      {"futureImage5", K::Picture, {528, 74, 60, 60}},
      {"futureImage6", K::Picture, {528, 74, 60, 60}},
      {"Label15", K::Label, {396, 92, 228, 16}},
      {"Label36", K::WrapLabel, {396, 110, 228, 46}},
      {"futureImage17", K::Picture, {629, 78, 83, 83}},
      {"futureImage18", K::Picture, {629, 78, 83, 83}},
      {"futureImage19", K::Picture, {629, 78, 83, 83}},
      {"Label17", K::Title, {384, 6, 410, 16}},
      {"dxButton7", K::ListButton, {392, 38, 46, 41}},
      {"dxButton10", K::ListButton, {442, 38, 46, 41}},
      {"dxButton8", K::ListButton, {492, 38, 46, 41}},
      {"dxButton9", K::ListButton, {542, 38, 46, 41}},
      // Advanced options, beneath the task-list panel
      {"Shape6", K::Shape, {377, 160, 433, 249}},
      {"Label34", K::Title, {396, 166, 232, 16}},
      {"Label40", K::CaptionLabel, {632, 166, 90, 16}},
      {"ComboBox2", K::Choice, {726, 163, 62, 21}},
      {"sCheckBox1", K::CheckBox, {396, 186, 200, 20}},
      {"dxCheckbox12", K::CheckBox, {396, 208, 200, 20}},
      {"dxCheckbox1", K::CheckBox, {396, 230, 200, 20}},
      {"dxCheckbox8", K::CheckBox, {396, 252, 200, 20}},
      {"dxCheckbox9", K::CheckBox, {600, 186, 192, 20}},
      {"dxCheckbox2", K::CheckBox, {600, 208, 140, 20}},
      {"Edit3", K::Edit, {742, 208, 50, 21}},
      {"dxCheckbox7", K::CheckBox, {600, 230, 192, 20}},
      {"dxCheckbox10", K::CheckBox, {600, 252, 192, 20}},
      {"Label35", K::Title, {396, 282, 392, 16}},
      {"dxCheckbox6", K::CheckBox, {396, 302, 200, 20}},
      {"dxCheckbox3", K::CheckBox, {396, 324, 200, 20}},
      {"sCheckBox2", K::CheckBox, {600, 302, 192, 20}},
      {"sCheckBox3", K::CheckBox, {600, 324, 192, 20}},
      {"dxButton20", K::Button, {396, 358, 192, 38}},
      {"dxButton19", K::Button, {596, 358, 192, 38}},
      // Below the panel, in both of its states
      {"dxButton14", K::Button, {392, 414, 198, 38}},
      {"dxButton4", K::Button, {598, 414, 198, 38}},
      // 5 - post-encoding
      {"Shape4", K::Shape, {0, 464, 545, 92}},
      {"Label1", K::Title, {8, 469, 500, 16}},
      {"dxButton12", K::Button, {12, 494, 256, 50}},
      {"dxButton13", K::Button, {278, 494, 256, 50}},
      // Bottom right
      {"dxButton23", K::Button, {556, 468, 246, 30}},
      {"dxButton15", K::Button, {556, 506, 120, 42}},
      {"dxButton5", K::Button, {682, 506, 120, 42}},
      {"StatusBar1", K::StatusBar, {0, 558, 810, 20}},
      {"Label6", K::HiddenLabel, {792, -8, 49, 21}},
  };
  return table;
}

// Rules such as title="true" match the properties makeControl sets. Qt does not reliably
// re-evaluate them when a property changes after the style has been applied; the widget's style
// must then be polished again.
QString mainWindowStyle() {
  // The alpha of 120 out of 255 leaves the areas a little under half opaque, so the background
  // picture shows through them.
  return R"(
    QFrame[shape="true"] {
      background: rgba(255, 255, 255, 120);
      border: 1px solid rgba(70, 105, 150, 110);
      border-radius: 6px;
    }
    QLabel[title="true"] { font-weight: bold; color: #1d3a63; }
    QLabel[finalSize="true"] { font-weight: bold; color: #0000e0; }
    QToolButton[link="true"] { color: #0000e0; font-weight: bold; border: none; padding: 0px; }
    QFrame[audioPanel="true"] { border: 1px solid rgba(70, 105, 150, 110); }
    QFrame[audioPanel="true"][white="true"], StatusPanels[white="true"] { background: white; }
    QLabel[statusPanel="true"] { border-right: 1px solid #b8c4d4; padding-left: 3px; }
    QListWidget#ListBox4 { background: transparent; }
    QListWidget#ListBox4::item { height: 13px; padding: 0px; }
  )";
}

namespace {

// The parent owns the returned widget. Name and geometry are left to the caller, and texts are not
// set here.
QWidget* makeControl(ControlKind kind, QWidget* parent) {
  // There is no default case, so a compiler can warn when a new kind is not handled.
  switch (kind) {
    case K::Shape: {
      auto* shape = new QFrame(parent);
      shape->setProperty("shape", true);
      return shape;
    }
    case K::Title:
    case K::Label:
    case K::ValueLabel:
    case K::CaptionLabel:
    case K::WrapLabel:
    case K::SizeLabel:
    // HiddenLabel is not hidden with hide(): it stays an empty label, because a hidden widget
    // would get no mouse events.
    case K::HiddenLabel: {
      auto* label = new QLabel(parent);
      if (kind == K::Title) label->setProperty("title", true);
      if (kind == K::SizeLabel) label->setProperty("finalSize", true);
      // Right alignment keeps captions close to their sliders: Label4 ends at x 107 and ScrollBar1
      // begins at 108.
      if (kind == K::ValueLabel || kind == K::CaptionLabel)
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (kind == K::WrapLabel) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      }
      return label;
    }
    case K::LinkLabel: {
      // A link to the keyboard too: a flat button showing its text.
      auto* link = new QToolButton(parent);
      link->setAutoRaise(true);
      link->setCursor(Qt::PointingHandCursor);
      link->setProperty("link", true);
      return link;
    }
    case K::Field:
    case K::HiddenField:
    case K::Edit: {
      auto* field = new QLineEdit(parent);
      // Read-only fields still let the user select and copy their text.
      field->setReadOnly(kind != K::Edit);
      // A hidden field has the same rectangle as the visible field in the row before it, as Edit1
      // has with Edit4. Created later, it would cover that field if it were shown.
      if (kind == K::HiddenField) field->hide();
      if (kind == K::Edit) field->setMaxLength(32);
      return field;
    }
    case K::Choice:
      return new QComboBox(parent);
    case K::Button:
      return new QPushButton(parent);
    case K::ListButton: {
      auto* button = new QToolButton(parent);
      // A text given to the button later is not drawn; only the icon is.
      button->setToolButtonStyle(Qt::ToolButtonIconOnly);
      button->setIconSize(QSize(24, 24));
      button->setAutoRaise(false);
      return button;
    }
    case K::Picture:
      return new PictureButton(parent);
    case K::CheckBox:
      return new OptionCheckBox(parent);
    case K::ScrollBar: {
      auto* bar = new QScrollBar(Qt::Horizontal, parent);
      // A click in the groove moves the slider by one step instead of Qt's default ten. The range
      // is not set here.
      bar->setPageStep(1);
      return bar;
    }
    case K::AudioPanel: {
      auto* panel = new QFrame(parent);
      panel->setProperty("audioPanel", true);
      // The panel slides over the audio quality row, which would show through without a filled
      // background.
      panel->setAutoFillBackground(true);
      return panel;
    }
    case K::StatusBar:
      return new StatusPanels(parent);
  }
  // Reached only for a value outside the enumeration. The caller uses the result unchecked, so
  // every kind in the table needs a case above.
  return nullptr;
}

// The icons of the four list buttons, from the style's standard set.
void setListIcons(const QHash<QString, QWidget*>& controls) {
  const std::pair<const char*, QStyle::StandardPixmap> icons[] = {
      {"dxButton7", QStyle::SP_DialogOpenButton},
      {"dxButton10", QStyle::SP_DialogSaveButton},
      {"dxButton8", QStyle::SP_DialogDiscardButton},
      {"dxButton9", QStyle::SP_DialogResetButton}};
  for (const auto& [name, icon] : icons) {
    // The cast gives null for a missing name or another widget type, and the next line does not
    // test for it: all four names must stay in the table as ListButton rows.
    auto* button = qobject_cast<QToolButton*>(controls.value(name));
    button->setIcon(button->style()->standardIcon(icon, nullptr, button));
  }
}

// The task-list panel: a scroll box holding the glass picture and the list
// over it, with a transparent background.
void buildTaskListPanel(QWidget& window) {
  auto* panel = new QScrollArea(&window);
  panel->setObjectName("Panel10");
  panel->setGeometry(392, 88, 401, 316);
  panel->setFrameShape(QFrame::StyledPanel);
  // The content keeps its own size instead of following the viewport, so the panel scrolls once
  // the content is larger.
  panel->setWidgetResizable(false);
  // Created without a parent; setWidget below hands it to the scroll area, which then deletes it.
  auto* content = new QWidget;
  content->setObjectName("Panel10Content");
  // The picture is created before the list, so it lies beneath it.
  auto* glass = new QLabel(content);
  glass->setObjectName("Image2");
  glass->setScaledContents(true);
  glass->setGeometry(0, 0, 401, 312);
  auto* list = new QListWidget(content);
  list->setObjectName("ListBox4");
  list->setGeometry(0, 0, 397, 316);
  list->setFrameShape(QFrame::NoFrame);
  // With its own bars off, the list leaves scrolling by bar to the surrounding panel.
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Lets the view measure one row and reuse the result. This holds only while all rows are equally
  // high, as the style sheet's 13 pixels make them.
  list->setUniformItemSizes(true);
  list->setAttribute(Qt::WA_TranslucentBackground);
  // The viewport is a separate widget inside the list; filling its background would cover the
  // glass picture.
  list->viewport()->setAutoFillBackground(false);
  // The size is set before setWidget, which would otherwise resize the content to its size hint,
  // and without a layout it has no useful one.
  content->resize(401, 316);
  panel->setWidget(content);
}

}  // namespace

// Call it once, before the window is shown: a second call would add every widget again under the
// same names, and children added to a visible window stay hidden until shown.
void buildMainWindow(QWidget& window) {
  // Created first, so every other control lies above it.
  auto* background = new QLabel(&window);
  background->setObjectName("Image1");
  background->setScaledContents(true);
  background->setGeometry(0, 0, kClientWidth, kClientHeight);

  QHash<QString, QWidget*> controls;
  for (const ControlPlace& place : mainWindowLayout()) {
    // A parent name not yet in the map gives null, and the control would become a separate
    // top-level window without an owner.
    QWidget* parent = place.parent ? controls.value(place.parent) : &window;
    QWidget* control = makeControl(place.kind, parent);
    control->setObjectName(place.name);
    control->setGeometry(place.rect);
    controls.insert(place.name, control);
  }
  // Needs the finished map, so it runs after the loop.
  setListIcons(controls);
  buildTaskListPanel(window);
}

}  // namespace velmora
