/*
 * Connects the named widgets of the main window to the model in both directions. User input goes
 * through the bound signals and the event filter to the model, the task list, the source selection
 * or the program's life. Changes come back through the bridge to refresh(), which copies the
 * model's state into the widgets; refreshing_ and signal blockers keep that copying from being
 * taken for input. The first show leads to the first activation, and closing the window runs the
 * close sequence. Widgets are looked up by object name, so the names in the tables must match
 * those the layout gives.
 */
#include "gui/widgets/MainWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>

#include "app/MainWindowControlTable.h"
#include "app/widgets/OptionCheckBox.h"
#include "app/widgets/PictureButton.h"
#include "app/widgets/Pictures.h"
#include "app/widgets/WindowFont.h"
#include "gui/widgets/MainWindowLayout.h"
#include "gui/widgets/StatusPanels.h"
#include "lists/SettingsFile.h"

namespace velmora {
namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

// Labels whose state the model keeps. Label8, Label19 and Label30 also move.
struct LabelBinding {
  const char* name;
  LabelState MainWindowControls::*state;
};
constexpr LabelBinding kLabels[] = {
    {"Label4", &MainWindowControls::Label4},   {"Label7", &MainWindowControls::Label7},
    {"Label8", &MainWindowControls::Label8},   {"Label12", &MainWindowControls::Label12},
    {"Label13", &MainWindowControls::Label13}, {"Label14", &MainWindowControls::Label14},
    {"Label15", &MainWindowControls::Label15}, {"Label17", &MainWindowControls::Label17},
    {"Label19", &MainWindowControls::Label19}, {"Label21", &MainWindowControls::Label21},
    {"Label27", &MainWindowControls::Label27}, {"Label28", &MainWindowControls::Label28},
    {"Label29", &MainWindowControls::Label29}, {"Label32", &MainWindowControls::Label32},
    {"Label33", &MainWindowControls::Label33}, {"Label36", &MainWindowControls::Label36}};

// The texts of the value controls the task line reads.
struct ValueBinding {
  const char* name;
  std::string JobControls::*text;
};
constexpr ValueBinding kValues[] = {
    {"Label5", &JobControls::label5},           {"Label9", &JobControls::label9},
    {"Label18", &JobControls::label18},         {"Label25", &JobControls::label25},
    {"StaticText1", &JobControls::staticText1}, {"StaticText2", &JobControls::staticText2},
    {"StaticText3", &JobControls::staticText3}};

// An entry with a caption is also taken for a PictureButton: refreshButtons() passes only those on
// to refreshPicture().
struct ButtonBinding {
  const char* name;
  ButtonState MainWindowControls::*state;
  // The label that says what a picture button shows, for its hint when the
  // model gives none.
  LabelState MainWindowControls::*caption = nullptr;
};
constexpr ButtonBinding kButtons[] = {
    {"dxButton6", &MainWindowControls::dxButton6},
    {"dxButton11", &MainWindowControls::dxButton11},
    {"dxButton17", &MainWindowControls::dxButton17},
    {"dxButton21", &MainWindowControls::dxButton21},
    {"futureImage4", &MainWindowControls::futureImage4, &MainWindowControls::Label28},
    {"futureImage5", &MainWindowControls::futureImage5, &MainWindowControls::Label28},
    {"futureImage6", &MainWindowControls::futureImage6, &MainWindowControls::Label28},
    {"futureImage11", &MainWindowControls::futureImage11, &MainWindowControls::Label27},
    {"futureImage17", &MainWindowControls::futureImage17, &MainWindowControls::Label15},
    {"futureImage18", &MainWindowControls::futureImage18, &MainWindowControls::Label15},
    {"futureImage19", &MainWindowControls::futureImage19, &MainWindowControls::Label15}};

constexpr const char* kListButtons[] = {"dxButton7", "dxButton10", "dxButton8", "dxButton9"};

// The hint a control had before the model hid it (dxButton14's).
constexpr const char* kLanguageHint = "languageHint";

// setText() moves the cursor to the end and drops the undo history even when the text is the same.
// Without the comparison, a refresh that follows a key typed in Edit3 would pull the cursor away
// from the middle of the text.
void setTextIfChanged(QLineEdit* field, const std::string& text) {
  if (field->text() != qt(text)) field->setText(qt(text));
}

}  // namespace

MainWindow::MainWindow(MainWindowParts parts, QWidget* parent)
    : AppWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      parts_(std::move(parts)),
      bridge_(parts_.model) {
  setObjectName("Form1");
  setFont(windowFont());
  setFixedSize(kClientWidth, kClientHeight);
  // Creates the named children, so it must run before the lookups and bindings below.
  buildMainWindow(*this);
  status_ = control<StatusPanels>("StatusBar1");
  list_ = control<QListWidget>("ListBox4");
  panel10_ = control<QScrollArea>("Panel10");
  setStyleSheet(mainWindowStyle());

  bindButtons();
  bindSliders();
  bindCheckBoxes();
  bindFields();
  bindTaskList();
  connect(&bridge_, &ModelBridge::changed, this, [this](unsigned changes) { refresh(changes); });
  // The model only describes its animation timer; the bridge runs a real one from that description
  // and calls tickAnimations() when it fires.
  bridge_.driveTimer([this] { return parts_.model.animationTimer(); },
                     [this] { parts_.model.tickAnimations(); });
  applyGraphics();
  refresh();

  // Centres the window in the part of the screen that desktop panels leave free. In an area of
  // 1920 by 1040 at the origin, with centre (959, 519), a window of 800 by 600, with centre (399,
  // 299), would go to (560, 220).
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

MainWindow::~MainWindow() = default;

// ---- Binding --------------------------------------------------------------

void MainWindow::bindButtons() {
  MainModel& m = parts_.model;
  TaskListModel& list = parts_.taskList;
  SourceSelection& selection = parts_.selection;
  Dialogs& dialogs = parts_.dialogs;
  // Keyed by object name. futureImage4, futureImage5 and futureImage6 share one handler, and
  // Label30 is a tool button in spite of its name. The map is local, so each connection below
  // keeps its own copy of the function.
  const std::map<std::string, std::function<void()>> handlers = {
      {"Button1", [&selection] { selection.Button1Click(); }},
      {"dxButton2", [&selection] { selection.dxButton2Click(); }},
      {"dxButton3", [&m] { m.dxButton3Click(); }},
      {"dxButton5", [this] { close(); }},
      {"dxButton7", [&list] { list.dxButton7Click(); }},
      {"dxButton8", [&list] { list.dxButton8Click(); }},
      {"dxButton9", [&list] { list.dxButton9Click(); }},
      {"dxButton10", [&list] { list.dxButton10Click(); }},
      {"dxButton14", [&m] { m.dxButton14Click(); }},
      {"dxButton15", [&m] { m.dxButton15Click(); }},
      {"dxButton17", [&m] { m.dxButton17Click(); }},
      {"dxButton19", [&m, &dialogs] { dxButton19Click(m, dialogs); }},
      {"dxButton20", [&m, &dialogs] { dxButton20Click(m, dialogs); }},
      {"dxButton23", [&m] { m.dxButton23Click(); }},
      {"futureImage4", [&m] { m.futureImage4Click(); }},
      {"futureImage5", [&m] { m.futureImage4Click(); }},
      {"futureImage6", [&m] { m.futureImage4Click(); }},
      {"futureImage11", [&m] { m.futureImage11Click(); }},
      {"futureImage17", [&m] { m.futureImage17Click(); }},
      {"futureImage18", [&m] { m.futureImage18Click(); }},
      {"futureImage19", [&m] { m.futureImage19Click(); }},
      {"Label30", [&m] { m.Label30Click(); }}};
  for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
    // Check boxes are abstract buttons too; bindCheckBoxes() connects them.
    if (qobject_cast<QCheckBox*>(button)) continue;
    const std::string name = button->objectName().toStdString();
    auto handler = handlers.find(name);
    std::function<void()> action;
    if (handler != handlers.end()) action = handler->second;
    // An action supplied in parts_ under the same name replaces the one in the table, and it can
    // also serve a button the table lacks. A button with neither is left unconnected here.
    if (auto given = parts_.actions.find(name); given != parts_.actions.end())
      action = given->second;
    if (action) connect(button, &QAbstractButton::clicked, this, [action] { action(); });
  }
  // The double-click on Label6 is picked up in eventFilter().
  control("Label6")->installEventFilter(this);
}

void MainWindow::bindSliders() {
  for (const SliderControl& entry : kSliderControls) {
    auto* bar = control<QScrollBar>(entry.objectName);
    const Slider slider = entry.slider;
    // valueChanged is emitted for changes made by code as well as by the user, so the flag is
    // needed to tell them apart.
    connect(bar, &QScrollBar::valueChanged, this, [this, slider](int value) {
      if (!refreshing_) parts_.model.setSliderPosition(slider, value);
    });
  }
}

void MainWindow::bindCheckBoxes() {
  for (const CheckBoxControl& entry : kCheckBoxControls) {
    auto* box = control<OptionCheckBox>(entry.objectName);
    const OptionBox which = entry.box;
    // clicked, unlike toggled, is not emitted by setChecked(), so a refresh cannot toggle the
    // option in the model. The mouse release is reported separately, to checkBoxClick().
    connect(box, &QCheckBox::clicked, this, [this, which] { parts_.model.toggleCheckBox(which); });
    connect(box, &OptionCheckBox::mouseReleased, this,
            [this, which] { parts_.model.checkBoxClick(which); });
  }
}

void MainWindow::bindFields() {
  // activated, and textEdited further down, are emitted for the user's own actions and not for
  // setCurrentIndex() or setText(). These two connections therefore need no check of refreshing_.
  connect(control<QComboBox>("ComboBox2"), &QComboBox::activated, this,
          [this](int index) { parts_.model.ComboBox2Change(index); });
  auto* edit3 = control<QLineEdit>("Edit3");
  edit3->installEventFilter(this);
  connect(edit3, &QLineEdit::textEdited, this,
          [this](const QString& text) { parts_.model.setEdit3Text(text.toStdString()); });
}

void MainWindow::bindTaskList() {
  // currentRowChanged also fires when refreshTaskList() clears the list or sets its row; without
  // the check, redrawing would select lines in the task list model.
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!refreshing_) parts_.taskList.selectLine(row);
  });
  // Mouse presses on a list go to its viewport, so the filter has to sit there and not on the list
  // itself.
  list_->viewport()->installEventFilter(this);
  panel10_->installEventFilter(this);
}

// Returning true swallows an event. Only refused keys in Edit3 end that way; the other branches do
// their work and let the event continue to its widget.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == control("Edit3") && event->type() == QEvent::KeyPress) {
    // Printable keys are the model's to accept; editing keys pass.
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    // For example "a" (97) is put to the model, while "é" (233) is above 127 and is swallowed
    // without asking, since the model takes a single char. Backspace gives a control character and
    // the arrow keys give no text, so both pass.
    if (typed.size() == 1 && typed.at(0).isPrint())
      return typed.at(0).unicode() > 127 ||
             !parts_.model.Edit3KeyPress(static_cast<char>(typed.at(0).unicode()));
  }
  // The filter runs before the list handles the press, so the task list model hears of the press
  // first and of any row change afterwards.
  if (watched == list_->viewport() && event->type() == QEvent::MouseButtonPress)
    parts_.taskList.ListBox4MouseDown();
  if (watched == panel10_ && event->type() == QEvent::Resize) {
    // The order matters: the model gets the new size, works out the layout, and only then is the
    // list redrawn from its view.
    parts_.taskList.setScrollBox(panel10_->width(), panel10_->horizontalScrollBar()->isVisible());
    parts_.taskList.Panel10ConstrainedResize();
    refreshTaskList();
  }
  if (watched == control("Label6") && event->type() == QEvent::MouseButtonDblClick)
    parts_.life.Label6DblClick();
  return QWidget::eventFilter(watched, event);
}

// ---- Window events --------------------------------------------------------

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A window can get further show events, for instance when it is hidden and shown again; only the
  // first one schedules the activation.
  if (shownOnce_) return;
  shownOnce_ = true;
  // After the show has been drawn, so that a question of the first
  // activation appears over a complete window.
  QTimer::singleShot(0, this, [this] { activate(); });
}

void MainWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // ActivationChange comes both when the window gains and when it loses activation, hence
  // isActiveWindow(). Until activated() is true the timer of showEvent() is responsible: a
  // question asked during the first activation also takes the activation away and gives it back,
  // and would otherwise lead into FormActivate() a second time.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && shownOnce_ &&
      parts_.life.activated())
    activate();
}

void MainWindow::activate() {
  // FormActivate() returns true for the first activation alone, so later ones leave the focus
  // where the user put it.
  if (parts_.life.FormActivate()) control("dxButton5")->setFocus();
  refreshTaskList();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The result is not used: the window closes even when the close sequence took its failure path.
  // Since main() turns off quitting with the last window, accepting the event does not end the
  // program; closed() passes the news on.
  parts_.life.closeSequence();
  event->accept();
  emit closed();
}

void MainWindow::showRunLine(const QString& line) { status_->setRunLine(line); }

void MainWindow::applyGraphics() {
  const bool graphics = parts_.model.InterfaceGraphique;
  auto* background = control<QLabel>("Image1");
  background->setPixmap(graphics ? loadPicture(parts_.workDir, "Fond.jpg") : QPixmap());
  background->setVisible(graphics);
  auto* glass = control<QLabel>("Image2");
  glass->setPixmap(graphics ? loadPicture(parts_.workDir, "Form1_glassy.jpg") : QPixmap());
  glass->setVisible(graphics);
  for (const char* name : {"StatusBar1", "Panel8"}) control(name)->setProperty("white", graphics);
  // Qt does not look at style selectors again when a dynamic property changes, so the same sheet
  // is set once more to make it do so.
  setStyleSheet(styleSheet());  // the properties above choose style rules
}

// ---- Refresh --------------------------------------------------------------

void MainWindow::refresh(unsigned changes) {
  refreshing_ = true;
  setWindowTitle(qt(parts_.model.controls().Caption));
  // Either bit refreshes all the groups below, since it does not tell which control changed.
  // refreshLabels() must stay ahead of refreshButtons(), which reads the text of Label12 back from
  // the widget.
  if (changes & (kControlsChanged | kAnimationChanged)) {
    refreshSliders();
    refreshCheckBoxes();
    refreshLabels();
    refreshButtons();
    refreshFields();
    refreshPanels();
    status_->setPanels(parts_.model.controls().StatusBar1);
    setCursor(parts_.selection.busy() ? Qt::BusyCursor : Qt::ArrowCursor);
  }
  refreshing_ = false;
  // Called after the flag is cleared because refreshTaskList() sets and clears refreshing_ itself.
  if (changes & kTaskListChanged) refreshTaskList();
}

void MainWindow::refreshSliders() {
  for (const SliderControl& entry : kSliderControls) {
    auto* bar = control<QScrollBar>(entry.objectName);
    const SliderState& state = parts_.model.slider(entry.slider);
    // Narrowing the range can change the value by itself; with signals blocked, such an
    // intermediate value does not reach the model.
    const QSignalBlocker quiet(bar);
    // The range goes first because setValue() clamps to the current one: with an old maximum of
    // 50, a new position of 80 would end up as 50.
    bar->setRange(state.min, state.max);
    bar->setValue(state.position);
    bar->setEnabled(state.enabled);
    bar->setToolTip(qt(state.hint));
  }
}

void MainWindow::refreshCheckBoxes() {
  const MainWindowControls& c = parts_.model.controls();
  for (const CheckBoxControl& entry : kCheckBoxControls) {
    auto* box = control<OptionCheckBox>(entry.objectName);
    const CheckBoxState& state = c.*entry.state;
    const QSignalBlocker quiet(box);
    // A click has already flipped the box on screen; this puts it back to what the model decided.
    box->setChecked(parts_.model.checked(entry.box));
    box->setEnabled(state.enabled);
    box->setText(qt(state.caption));
  }
}

void MainWindow::refreshLabels() {
  const MainWindowControls& c = parts_.model.controls();
  for (const LabelBinding& binding : kLabels) {
    auto* label = control<QLabel>(binding.name);
    const LabelState& state = c.*binding.state;
    label->setText(qt(state.text));
    label->setVisible(state.visible);
    label->setEnabled(state.enabled);
    label->setToolTip(qt(state.hint));
  }
  for (const ValueBinding& binding : kValues)
    control<QLabel>(binding.name)->setText(qt(parts_.model.settings().controls.*binding.text));
  // The labels the model moves: the size estimate with the audio panel, the
  // sound caption to make room for a third digit.
  control("Label8")->move(c.Label8.left, c.Label8.top);
  // For Label19, `left` is a shift to the left of its layout place, not a position as it is for
  // Label8. A layout place of 300 and a `left` of 6 give 294. Starting from the layout each time
  // keeps repeated refreshes from adding the shifts up.
  for (const ControlPlace& place : mainWindowLayout())
    if (place.name == std::string("Label19"))
      control("Label19")->move(place.rect.left() - c.Label19.left, place.rect.top());
}

void MainWindow::refreshButtons() {
  const MainWindowControls& c = parts_.model.controls();
  for (const ButtonBinding& binding : kButtons) {
    QWidget* button = control(binding.name);
    const ButtonState& state = c.*binding.state;
    button->setVisible(state.visible);
    button->setEnabled(state.enabled);
    // A hint that is empty or not to be shown falls back to the caption label, so futureImage4
    // then shows the text of Label28. Buttons without a caption, such as dxButton6, get an empty
    // tooltip, which Qt does not display.
    std::string hint = state.hintShown ? state.hint : "";
    if (hint.empty() && binding.caption) hint = (c.*binding.caption).text;
    button->setToolTip(qt(hint));
    if (binding.caption) refreshPicture(binding.name, state);
  }
  auto* toggle = control<QToolButton>("Label30");
  toggle->setText(qt(c.Label30.text));
  toggle->setEnabled(c.Label30.enabled);
  toggle->move(c.Label30.left, 0);
  toggle->setAccessibleName(control<QLabel>("Label12")->text());
}

void MainWindow::refreshPicture(const char* name, const ButtonState& state) {
  auto* button = control<PictureButton>(name);
  // This runs at animation steps too, so the pair of names last loaded is kept on the button, for
  // example "a.jpg|b.jpg", and an unchanged pair is not loaded again. An empty picture name leaves
  // the present pictures in place.
  const QString key = qt(state.picture + "|" + state.pictureOver);
  if (button->property("pictures").toString() == key || state.picture.empty()) return;
  button->setProperty("pictures", key);
  button->setPictures(loadPicture(parts_.workDir, state.picture),
                      loadPicture(parts_.workDir, state.pictureOver));
}

void MainWindow::refreshFields() {
  const MainWindowControls& c = parts_.model.controls();
  const JobSettings& s = parts_.model.settings();
  setTextIfChanged(control<QLineEdit>("Edit1"), s.Edit1);
  setTextIfChanged(control<QLineEdit>("Edit2"), s.Edit2);
  setTextIfChanged(control<QLineEdit>("Edit4"), c.Edit4);
  setTextIfChanged(control<QLineEdit>("Edit5"), c.Edit5);
  auto* cores = control<QComboBox>("ComboBox2");
  QStringList items;
  for (const std::string& item : c.ComboBox2Items) items << qt(item);
  if (cores->count() != items.size()) {
    const QSignalBlocker quiet(cores);
    cores->clear();
    cores->addItems(items);
  }
  // Compared only after the refill, because clear() and addItems() change the current index
  // themselves.
  if (cores->currentIndex() != c.ComboBox2Index) {
    const QSignalBlocker quiet(cores);
    cores->setCurrentIndex(c.ComboBox2Index);
  }
  auto* edit3 = control<QLineEdit>("Edit3");
  setTextIfChanged(edit3, s.controls.edit3);
  edit3->setVisible(c.Edit3Visible);
  edit3->setEnabled(c.Edit3Enabled);
  // The source box shows its whole list in its hint; the fields are narrow.
  control("Edit4")->setToolTip(qt(c.Edit4));
  control("Edit5")->setToolTip(qt(c.Edit5));
}

// The two sliding panels and what belongs to the task-list panel.
void MainWindow::refreshPanels() {
  const TaskListPanel& panel = parts_.model.taskListPanel();
  // The left edge and the width are fixed; only the top and the height follow the model. A change
  // of size reaches eventFilter() as a resize event, and at height 0 the panel is hidden.
  panel10_->setGeometry(392, panel.top(), 401, panel.height());
  panel10_->setVisible(panel.height() > 0);
  const auto policy = panel.scrollBarsVisible() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
  panel10_->setHorizontalScrollBarPolicy(policy);
  panel10_->setVerticalScrollBarPolicy(policy);
  for (const char* name : kListButtons) control(name)->setVisible(panel.listButtonsVisible());
  QWidget* advanced = control("dxButton14");
  // Remembers the last tooltip that was not empty, so that it survives being hidden. With "A"
  // shown, "A" is stored; hiding empties the tooltip but leaves the stored "A"; showing again
  // restores it. A new text set in between replaces the stored one.
  if (!advanced->toolTip().isEmpty()) advanced->setProperty(kLanguageHint, advanced->toolTip());
  advanced->setToolTip(panel.buttonHintShown() ? advanced->property(kLanguageHint).toString()
                                               : QString());
  control("Panel8")->move(parts_.model.audioPanel().left(), control("Panel8")->y());
}

void MainWindow::refreshTaskList() {
  // The panel's animations redraw the list at their own steps.
  if (!parts_.model.animating()) parts_.taskList.ChangerListBox4();
  const TaskListView& view = parts_.taskList.view();
  const std::vector<std::string>& lines = parts_.model.ListBox4();
  refreshing_ = true;
  // With an equal count the rows are rewritten in place. Otherwise the list starts afresh: for 3
  // rows and 4 lines, clear() leaves 0 rows and all 4 lines go through addItem().
  if (list_->count() != static_cast<int>(lines.size())) list_->clear();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (static_cast<int>(i) < list_->count())
      list_->item(static_cast<int>(i))->setText(qt(lines[i]));
    else
      list_->addItem(qt(lines[i]));
  }
  // Clearing the list loses its current row, so it is set again from the view, still under
  // refreshing_ so that selectLine() is not called.
  list_->setCurrentRow(view.ListBox4ItemIndex);
  refreshing_ = false;
  list_->setVisible(view.ListBox4Visible);
  list_->setGeometry(0, 0, view.ListBox4Width, view.ListBox4Height);
  auto* glass = control("Image2");
  glass->setGeometry(view.Image2Left, view.Image2Top, TaskListView::kScrollBoxWidth,
                     view.Image2Height);
  QWidget* content = panel10_->widget();
  // Takes the larger of the list and the picture behind it, so that scrolling can reach the end of
  // both: a list 300 high over a picture 200 high gives 300.
  content->resize(std::max(view.ListBox4Width, TaskListView::kScrollBoxWidth - 4),
                  std::max(view.ListBox4Height, view.Image2Height));
}

}  // namespace velmora
