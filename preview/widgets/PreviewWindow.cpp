/*
 * Shows the preview model's state as widgets and sends the user's input back to it. The tables
 * below tie a control's object name to a member pointer into the model's controls and, for
 * buttons, to a handler; building, binding and refreshing all walk these tables and find the
 * widgets again by name. Input reaches the model, the bridge announces the change, and refresh()
 * then sets the controls anew from model_.controls(). Controls must therefore be built before they
 * are bound, and bound before the first refresh().
 */
#include "preview/widgets/PreviewWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <span>

#include "app/widgets/PictureButton.h"
#include "app/widgets/Pictures.h"
#include "app/widgets/WindowFont.h"
#include "preview/Core.h"

namespace velmora {
namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

using Controls = PreviewControls;

// The places the model leaves to the window: the window's width (the widest
// device picture fits), and the resize mode's controls below the seek bar.
constexpr int kWindowWidth = 850;
// Playback buttons stand 36 pixels apart, which leaves a gap of 4; the last one ends at 118 + 32 =
// 150, ten pixels before the seek track.
constexpr int kPictureButtonSize = 32;
constexpr int kSeekTrackLeft = 160;
constexpr int kSeekTrackWidth = 602;  // with its one-pixel frame
constexpr int kSeekTrackHeight = 30;
constexpr int kSliderWidth = 12;
constexpr int kDefaultSeekTrackTop = 559;

// The name is the only link between a table row and its widget, so it must match in building,
// binding and refreshing. The member pointer lets one loop read a different field of the model for
// each row.
struct TextButton {
  const char* name;
  PreviewButton Controls::*state;
  QRect rect;  // its top is the model's when the model gives one
  void (PreviewModel::*click)();
};
const TextButton kTextButtons[] = {
    {"dxButton1", &Controls::dxButton1, {630, 600, 100, 25}, &PreviewModel::dxButton1Click},
    {"dxButton2", &Controls::dxButton2, {10, 600, 260, 25}, &PreviewModel::dxButton2Click},
    {"dxButton3", &Controls::dxButton3, {740, 600, 100, 25}, &PreviewModel::dxButton3Click},
    {"dxButton4", &Controls::dxButton4, {630, 640, 210, 25}, &PreviewModel::dxButton4Click},
};

// Picture buttons: the playback row left of the seek track (pause and play
// share a place) and the four arrows. The hint names them to assistive
// technology until the language gives one.
struct PicturePlace {
  const char* name;
  const char* picture;  // item of the program's data; "_over" is the hovered one
  const char* hint;
  PreviewButton Controls::*state;
  int left;
  int top;                                  // when the model gives none
  void (PreviewModel::*click)() = nullptr;  // the arrows are pressed and released instead
};
const PicturePlace kPlaybackButtons[] = {
    {"futureImage1", "Preview_back", "Back 8 seconds", &Controls::futureImage1, 10, 561,
     &PreviewModel::futureImage1Click},
    {"futureImage7", "Preview_pause", "Pause", &Controls::futureImage7, 46, 561,
     &PreviewModel::futureImage7Click},
    {"futureImage8", "Preview_play", "Play", &Controls::futureImage8, 46, 561,
     &PreviewModel::futureImage8Click},
    {"futureImage6", "Preview_step", "One frame on", &Controls::futureImage6, 82, 561,
     &PreviewModel::futureImage6Click},
    {"futureImage12", "Preview_forward", "Forward 8 seconds", &Controls::futureImage12, 118, 561,
     &PreviewModel::futureImage12Click},
};
// The inner place leaves click at its null default, so an arrow must go through bindArrow();
// bindClick() would call through a null member pointer.
struct ArrowPlace {
  PicturePlace place;
  Arrow arrow;
};
const ArrowPlace kArrowButtons[] = {
    {{"futureImage2", "Preview_narrow", "Narrow the visible area", &Controls::futureImage2, 340,
      636},
     Arrow::futureImage2},
    {{"futureImage3", "Preview_widen", "Widen the visible area", &Controls::futureImage3, 376, 636},
     Arrow::futureImage3},
    {{"futureImage4", "Preview_lower", "Lower the visible area", &Controls::futureImage4, 412, 636},
     Arrow::futureImage4},
    {{"futureImage5", "Preview_raise", "Raise the visible area", &Controls::futureImage5, 448, 636},
     Arrow::futureImage5},
};

struct SizeBar {
  const char* name;
  const char* label;
  // The number the model knows the bar by, passed to setTrackBarPosition().
  int trackBar;
  TrackBarState Controls::*state;
  LabelState Controls::*text;
  int top;
};
const SizeBar kSizeBars[] = {
    {"TrackBar1", "Label1", 1, &Controls::TrackBar1, &Controls::Label1, 600},
    {"TrackBar2", "Label2", 2, &Controls::TrackBar2, &Controls::Label2, 640},
};

// The panel the player draws into: a native window Qt never paints, so
// nothing of Qt's covers the player's picture.
class VideoPanel final : public QWidget {
 public:
  // A native window gives the panel an id of its own to hand to the player, and Qt makes the
  // ancestors native along with it. The other attributes stop Qt from erasing or buffering this
  // area, which would wipe the player's picture.
  explicit VideoPanel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  // Goes together with WA_PaintOnScreen: with no paint engine, Qt has no means of drawing here.
  QPaintEngine* paintEngine() const override { return nullptr; }
};

QWidget* blackPanel(const char* name, QWidget* parent) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(name);
  // A child widget normally lets its parent show through; without this the black palette colour
  // would not be painted.
  panel->setAutoFillBackground(true);
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, Qt::black);
  panel->setPalette(palette);
  return panel;
}

void place(QWidget& widget, const Rect& rect) {
  widget.setGeometry(rect.left, rect.top, rect.width, rect.height);
}

// The pressed state the model last gave a button.
constexpr const char* kModelDown = "modelDown";

// Brings one button in line with the model. The left edge comes from the table, while the top is
// the model's unless it is negative: a top of -1 for dxButton1 gives 600, and 0 is a real
// position.
void applyButton(QAbstractButton& button, const PreviewButton& state, int left, int defaultTop) {
  button.setVisible(state.visible);
  button.setEnabled(state.enabled);
  // Pressed by the model only when its state changes: a button the user
  // holds stays down.
  if (button.property(kModelDown).toBool() != state.down) {
    // A button never marked reads as not pressed, so the first refresh touches only those the
    // model wants down. setDown() emits neither pressed nor released, so this does not come back
    // to the model as input.
    button.setProperty(kModelDown, state.down);
    button.setDown(state.down);
  }
  // An empty caption or hint means "no change", which keeps the table's tooltip on a picture
  // button until the model gives one.
  if (!state.caption.empty()) button.setText(qt(state.caption));
  if (!state.hint.empty()) button.setToolTip(qt(state.hint));
  button.move(left, state.top >= 0 ? state.top : defaultTop);
}

}  // namespace

// The order of the steps matters: binding looks up the widgets that building made, the player
// needs the video panel's window id, and the final refresh() may already show the window if the
// model says it is visible.
PreviewWindow::PreviewWindow(PreviewModel& model, Core& player, std::string workDir)
    : AppWindow(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                             Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      model_(model),
      workDir_(std::move(workDir)),
      bridge_(model) {
  setObjectName("Form12");
  setFont(windowFont());
  buildControls();
  bindControls();
  // Each pass copies its timer into the two lambdas, one reading the timer's state from the model
  // and one running its tick, so neither refers to the loop variable later.
  for (PreviewTimer timer : kPreviewTimers)
    bridge_.driveTimer([this, timer] { return model_.timer(timer); },
                       [this, timer] { model_.timerTick(timer); });
  connect(&bridge_, &ModelBridge::changed, this, [this] { refresh(); });
  move(0, 0);
  // The model counts in pixels inside the frame: 602 less one pixel of border on each side is 600.
  model_.setSeekTrackWidth(seekFrame_->contentsRect().width());
  givePlayerTheVideoPanel(player);
  refresh();
}

PreviewWindow::~PreviewWindow() = default;

// ---- Building ---------------------------------------------------------------

void PreviewWindow::buildControls() {
  // Built bottom to top: the device picture, its darkened copy, the screen.
  image1_ = new QLabel(this);
  image1_->setObjectName("Image1");
  panel3_ = new QWidget(this);
  panel3_->setObjectName("Panel3");
  image11_ = new QLabel(panel3_);
  image11_->setObjectName("Image11");
  // Panel4 lies in Panel2 and Panel1 in Panel4, so the places the model gives for the inner two
  // are relative to their parent, not to the window.
  panel2_ = blackPanel("Panel2", this);
  panel4_ = blackPanel("Panel4", panel2_);
  panel1_ = new VideoPanel(panel4_);
  panel1_->setObjectName("Panel1");

  for (const TextButton& spec : kTextButtons) {
    auto* button = new QPushButton(this);
    button->setObjectName(spec.name);
    // Sets the button's size for good; applyButton() later only moves it.
    button->setGeometry(spec.rect);
  }
  const auto pictureButton = [this](const PicturePlace& spec) {
    auto* button = new PictureButton(this);
    button->setObjectName(spec.name);
    button->setPictures(dataPicture(spec.picture),
                        dataPicture(std::string(spec.picture) + "_over"));
    button->setToolTip(spec.hint);
    button->setGeometry(spec.left, spec.top, kPictureButtonSize, kPictureButtonSize);
  };
  for (const PicturePlace& spec : kPlaybackButtons) pictureButton(spec);
  for (const ArrowPlace& spec : kArrowButtons) pictureButton(spec.place);

  for (const SizeBar& spec : kSizeBars) {
    auto* bar = new QSlider(Qt::Horizontal, this);
    bar->setObjectName(spec.name);
    bar->setGeometry(10, spec.top, 240, 22);
    auto* label = new QLabel(this);
    label->setObjectName(spec.label);
    // Three pixels down centres the 16-pixel label on the 22-pixel bar.
    label->setGeometry(255, spec.top + 3, 80, 16);
  }
  auto* lock = new QCheckBox(this);
  lock->setObjectName("dxCheckbox1");
  lock->setGeometry(340, 600, 250, 20);

  seekFrame_ = new QFrame(this);
  seekFrame_->setObjectName("SeekBarFrame");
  seekFrame_->setFrameStyle(QFrame::Box | QFrame::Plain);
  seekFrame_->setLineWidth(1);
  seekFrame_->setGeometry(kSeekTrackLeft, kDefaultSeekTrackTop, kSeekTrackWidth, kSeekTrackHeight);
  // Made before the slider, so the slider is stacked above it where they overlap.
  panel5_ = new QFrame(seekFrame_);
  panel5_->setObjectName("Panel5");
  panel5_->setStyleSheet("background: #6080c0;");
  // Lets a press on the coloured part fall through to the frame, where it counts as a press on the
  // track.
  panel5_->setAttribute(Qt::WA_TransparentForMouseEvents);
  seekSlider_ = new QFrame(seekFrame_);
  seekSlider_->setObjectName("SeekBarSlider");
  seekSlider_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  seekSlider_->setAutoFillBackground(true);
  auto* time = new QLabel(this);
  time->setObjectName("Label8");
  time->setGeometry(kSeekTrackLeft + kSeekTrackWidth + 10, kDefaultSeekTrackTop + 1, 70,
                    kSeekTrackHeight);
}

void PreviewWindow::bindControls() {
  for (const TextButton& spec : kTextButtons) bindClick(spec.name, spec.click);
  for (const PicturePlace& spec : kPlaybackButtons) bindClick(spec.name, spec.click);
  for (const ArrowPlace& spec : kArrowButtons) bindArrow(spec.place.name, spec.arrow);

  for (const SizeBar& spec : kSizeBars) {
    const int trackBar = spec.trackBar;
    connect(control<QSlider>(spec.name), &QSlider::valueChanged, this, [this, trackBar](int value) {
      // refresh() moves the bars too, and setRange() alone can change a value: a range starting at
      // 100 pushes 0 up to 100. Without the flag such steps would be written back to the model as
      // if the user had dragged.
      if (!refreshing_) model_.setTrackBarPosition(trackBar, value);
    });
  }
  // clicked comes only from the user, not from setChecked(), so unlike the bars this needs no
  // check of refreshing_.
  connect(control<QCheckBox>("dxCheckbox1"), &QCheckBox::clicked, this,
          [this](bool ticked) { model_.dxCheckbox1Click(ticked); });
  seekFrame_->installEventFilter(this);
  seekSlider_->installEventFilter(this);
}

void PreviewWindow::bindClick(const char* name, void (PreviewModel::*handler)()) {
  connect(control<QAbstractButton>(name), &QAbstractButton::clicked, this,
          [this, handler] { (model_.*handler)(); });
}

// An arrow repeats while it is held: the press and the release go to the
// model, which runs the repeat timer.
void PreviewWindow::bindArrow(const char* name, Arrow arrow) {
  auto* button = control<QAbstractButton>(name);
  // Qt also emits released when the pointer is dragged off a held button, and pressed when it
  // comes back, so the model gets an arrowMouseUp() as soon as the pointer leaves.
  connect(button, &QAbstractButton::pressed, this, [this, arrow] { model_.arrowMouseDown(arrow); });
  connect(button, &QAbstractButton::released, this, [this, arrow] { model_.arrowMouseUp(arrow); });
}

void PreviewWindow::givePlayerTheVideoPanel(Core& player) {
  PlayerOutputs outputs;
  const QString platform = QGuiApplication::platformName();
  if (platform == "offscreen" || platform == "minimal") {
    // Nothing on a screen to draw into.
    outputs.videoOutputs = "null";
  } else if (platform == "xcb") {
    // winId() creates the native window at once if there is none yet, so the panel need not be
    // shown first.
    outputs.windowId = static_cast<unsigned long long>(panel1_->winId());
  }
  // Elsewhere (a Wayland session) the player opens a window of its own.
  player.setOutputs(std::move(outputs));
}

// ---- Showing the model --------------------------------------------------------

void PreviewWindow::refresh() {
  // Marks changes made by this method so that the bars' handler ignores them. It is dropped before
  // refreshWindow(), because showing and activating can reach FormActivate() and from there a
  // nested refresh(), which would clear the flag early if it ran inside the marked part.
  refreshing_ = true;
  refreshPictures();
  refreshPanels();
  refreshSizeControls();
  refreshButtons();
  refreshSeekBar();
  refreshing_ = false;
  refreshWindow();
}

// Loads a picture once per file name and variant. The returned reference stays valid while further
// pictures are added, since map entries do not move and none is erased; refreshPictures() relies
// on this.
const QPixmap& PreviewWindow::picture(const std::string& fileName, bool darkened) {
  auto& cache = darkened ? darkenedPictures_ : pictures_;
  // A null pixmap is cached like any other, so a name that gave no picture is not tried again.
  if (auto found = cache.find(fileName); found != cache.end()) return found->second;
  QPixmap pixmap = loadPicture(workDir_, fileName);
  if (darkened && !pixmap.isNull()) {
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    // At four bytes a pixel the rows have no padding, so the whole buffer can be handled as one
    // run: 100 by 10 pixels are 4000 bytes, or 1000 values.
    darkenPixels(std::span(reinterpret_cast<std::uint32_t*>(image.bits()),
                           static_cast<size_t>(image.sizeInBytes()) / sizeof(std::uint32_t)));
    pixmap = QPixmap::fromImage(image);
  }
  return cache.emplace(fileName, std::move(pixmap)).first->second;
}

void PreviewWindow::refreshPictures() {
  const Controls& c = model_.controls();
  const QPixmap& device = picture(c.Image1.picture, false);
  // Copies of a pixmap share their cache key, so the label is set only when the picture really
  // differs and is not redrawn on each refresh.
  if (image1_->pixmap().cacheKey() != device.cacheKey()) image1_->setPixmap(device);
  image1_->setGeometry(c.Image1.left, c.Image1.top, device.width(), device.height());
  const QPixmap& dark = picture(c.Image11.picture, c.Image11.darkened);
  if (image11_->pixmap().cacheKey() != dark.cacheKey()) image11_->setPixmap(dark);
  image11_->setGeometry(c.Image11.left, c.Image11.top, dark.width(), dark.height());
}

void PreviewWindow::refreshPanels() {
  const Controls& c = model_.controls();
  place(*panel3_, c.Panel3);
  panel3_->setVisible(c.Panel3Visible);
  place(*panel2_, c.Panel2);
  place(*panel4_, c.Panel4);
  place(*panel1_, c.Panel1);
}

void PreviewWindow::refreshSizeControls() {
  const Controls& c = model_.controls();
  for (const SizeBar& spec : kSizeBars) {
    const TrackBarState& state = c.*spec.state;
    auto* bar = control<QSlider>(spec.name);
    // The range must come before the value, which is clamped to the range in force: under a
    // slider's default of 0 to 99, a position of 320 would end up as 99.
    bar->setRange(state.min, state.max);
    bar->setValue(state.position);
    bar->setVisible(state.visible);
    const LabelState& text = c.*spec.text;
    auto* label = control<QLabel>(spec.label);
    label->setText(qt(text.text));
    label->setVisible(text.visible);
  }
  auto* lock = control<QCheckBox>("dxCheckbox1");
  lock->setChecked(c.dxCheckbox1);
  lock->setVisible(c.dxCheckbox1Visible);
}

void PreviewWindow::refreshButtons() {
  const Controls& c = model_.controls();
  for (const TextButton& spec : kTextButtons)
    applyButton(*control<QAbstractButton>(spec.name), c.*spec.state, spec.rect.left(),
                spec.rect.top());
  for (const PicturePlace& spec : kPlaybackButtons)
    applyButton(*control<QAbstractButton>(spec.name), c.*spec.state, spec.left, spec.top);
  for (const ArrowPlace& spec : kArrowButtons)
    applyButton(*control<QAbstractButton>(spec.place.name), c.*spec.place.state, spec.place.left,
                spec.place.top);
}

void PreviewWindow::refreshSeekBar() {
  const Controls& c = model_.controls();
  seekFrame_->move(kSeekTrackLeft, c.SeekBarFrameTop);
  // In the frame's own coordinates, beginning at (1, 1) and 600 by 28 in size; the model's places
  // are added to its left edge, so a slider place of 300 lands at 301.
  const QRect inside = seekFrame_->contentsRect();
  seekSlider_->setGeometry(inside.left() + c.SeekBarSliderLeft, inside.top(), kSliderWidth,
                           inside.height());
  seekSlider_->setVisible(c.SeekBarSliderVisible);
  seekSlider_->setFrameShadow(c.SeekBarSliderDown ? QFrame::Sunken : QFrame::Raised);
  // A negative left means there is no part to mark; zero is the start of the track.
  panel5_->setVisible(c.Panel5Left >= 0);
  // The mark takes the middle half of the track: with 28 pixels inside, it starts 7 below the
  // inner top and is 14 high. A negative width is drawn as none.
  if (c.Panel5Left >= 0)
    panel5_->setGeometry(inside.left() + c.Panel5Left, inside.top() + inside.height() / 4,
                         std::max(0, c.Panel5Width), inside.height() / 2);
  auto* time = control<QLabel>("Label8");
  time->setText(qt(c.Label8.text));
  // Only the height follows the model. Here zero counts as "not given" as well, and the label then
  // goes to 560.
  time->move(time->x(), c.Label8.top > 0 ? c.Label8.top : kDefaultSeekTrackTop + 1);
}

void PreviewWindow::refreshWindow() {
  const Controls& c = model_.controls();
  if (!c.Caption.empty()) setWindowTitle(qt(c.Caption));
  setFixedSize(kWindowWidth, c.Height);
  // What follows runs only when visibility changes. A window already open is thus neither moved
  // back to the model's top nor raised over others at each refresh.
  if (c.Visible == isVisible()) return;
  if (!c.Visible) {
    hide();
    return;
  }
  move(x(), c.Top);
  show();
  raise();
  activateWindow();
}

// The window system's word counts, not only the widgets' own mark: a window
// hidden and shown again quickly, before the window system's focus left it,
// keeps the focus there while the widgets' active window stays cleared (seen
// on X servers without a window manager), and the player's position would
// never be asked for.
bool PreviewWindow::isForeground() const {
  if (!isVisible()) return false;
  // Null until the native window exists, hence the check below.
  const QWindow* handle = windowHandle();
  return isActiveWindow() || (handle && handle->isActive());
}

// ---- Events -------------------------------------------------------------------

void PreviewWindow::closeEvent(QCloseEvent* event) {
  // Once the model already counts the window as hidden, its close handler is not run again.
  if (model_.controls().Visible) model_.FormClose();
  event->accept();
}

void PreviewWindow::changeEvent(QEvent* event) {
  // The event comes on losing activation as well as on gaining it; only the gain is passed on.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) model_.FormActivate();
  QWidget::changeEvent(event);
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event) {
  if (seekBarEvent(watched, event)) return true;
  return QWidget::eventFilter(watched, event);
}

// The seek track and its slider: places go to the model in pixels from the
// track's inner left edge.
bool PreviewWindow::seekBarEvent(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Must come before the cast below: only these event types are known to be mouse events here.
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonRelease)
    return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  // The slider reports places relative to itself, so they are mapped to the frame first: a press 4
  // pixels into a slider at 301 is 305 in the frame and 304 for the model.
  const QPoint inFrame =
      static_cast<QWidget*>(watched)->mapTo(seekFrame_, mouse->position().toPoint());
  const int x = inFrame.x() - seekFrame_->contentsRect().left();
  if (watched == seekFrame_ && type == QEvent::MouseButtonPress &&
      mouse->button() == Qt::LeftButton) {
    model_.SeekBarFrameMouseDown(x);
    return true;
  }
  if (watched != seekSlider_) return false;
  // Qt keeps sending moves to the widget that was pressed, so x can be negative or beyond the
  // track's width during a drag. A move carries no button of its own, so the held buttons are
  // tested instead.
  if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
    model_.SeekBarSliderMouseDown(x);
  else if (type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton))
    model_.SeekBarSliderMouseMove(x);
  else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton)
    model_.SeekBarSliderMouseUp();
  else
    return false;
  // Consumes the event; otherwise an unhandled press would travel up to the frame and count as a
  // press on the track too.
  return true;
}

}  // namespace velmora
