/*
 * Shows the device chooser's model as Qt widgets and sends mouse, focus and click events back to
 * it. build() creates the widgets once, under the object names by which the later steps find them.
 * Each change of the model arrives through the bridge and runs refresh(), which sets everything
 * from the model again, loads pictures that have become due and then shows, moves or hides the
 * window. Input handlers call the model and leave the widgets alone, so the visible effect comes
 * back through refresh().
 */
#include "dialogs/widgets/DeviceChooserWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

#include "app/widgets/PictureButton.h"
#include "app/widgets/Pictures.h"
#include "app/widgets/WindowFont.h"

namespace velmora {
namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

// Property names that tag each picture button with its index; eventFilter() reads them to tell
// which row a button belongs to.
constexpr const char* kKindIndex = "kindIndex";
constexpr const char* kModelIndex = "modelIndex";

PictureButton* addPicture(QWidget* parent, const ChooserPicture& picture) {
  auto* button = new PictureButton(parent);
  button->setObjectName(picture.objectName);
  button->setGeometry(picture.left, picture.top, picture.size, picture.size);
  // Without tracking, Qt reports mouse moves only while a button is held down, and hovering would
  // not reach the event filter.
  button->setMouseTracking(true);
  return button;
}

}  // namespace

DeviceChooserWindow::DeviceChooserWindow(DeviceChooserModel& model, std::string workDir,
                                         std::string programPath)
    : AppWindow(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                             Qt::WindowStaysOnTopHint),
      model_(model),
      workDir_(std::move(workDir)),
      programPath_(std::move(programPath)),
      bridge_(model) {
  setObjectName("Form11");
  setFont(windowFont());
  build();
  if (QScreen* screen = QGuiApplication::primaryScreen())
    model_.setScreenSize(screen->geometry().width(), screen->geometry().height());
  connect(&bridge_, &ModelBridge::changed, this, [this] { refresh(); });
  // The first refresh must follow build(), since it looks the controls up by object name. It also
  // shows the state the model had before the bridge was connected.
  refresh();
}

void DeviceChooserWindow::build() {
  auto* background = new QLabel(this);
  background->setObjectName("Fond");
  background->setScaledContents(true);
  background->hide();

  const auto& kinds = DeviceChooserModel::kindPictures();
  for (int i = 0; i < static_cast<int>(kinds.size()); ++i) {
    PictureButton* button = addPicture(this, kinds[i]);
    button->setProperty(kKindIndex, i);
    button->installEventFilter(this);
    // The index is captured by value, because the loop variable is gone by the time a click
    // arrives.
    connect(button, &QAbstractButton::clicked, this, [this, i] { model_.kindPictureClick(i); });
  }

  auto* viewport = new QFrame(this);
  viewport->setObjectName("Panel2");
  viewport->setFrameShape(QFrame::Box);
  viewport->setGeometry(DeviceChooserModel::kViewportLeft, DeviceChooserModel::kViewportTop,
                        DeviceChooserModel::kViewportWidth, DeviceChooserModel::kViewportHeight);
  viewport_ = viewport;
  // As a child of the viewport the strip is clipped to it, so only the part inside the frame can
  // be seen.
  strip_ = new QWidget(viewport);
  strip_->setObjectName("Panel1");
  strip_->setAutoFillBackground(true);
  strip_->setMouseTracking(true);
  strip_->installEventFilter(this);
  const auto& models = DeviceChooserModel::modelPictures();
  for (int i = 0; i < static_cast<int>(models.size()); ++i) {
    PictureButton* button = addPicture(strip_, models[i]);
    button->setProperty(kModelIndex, i);
    button->installEventFilter(this);
    connect(button, &QAbstractButton::clicked, this, [this, i] { model_.modelPictureClick(i); });
  }

  auto* box = new QCheckBox(this);
  box->setObjectName("dxCheckbox5");
  // Uses clicked, which setChecked() does not emit, so refresh() can set the tick without sending
  // it back to the model as a user's choice.
  connect(box, &QCheckBox::clicked, this, [this](bool ticked) { model_.setDontShowAgain(ticked); });
}

// Mouse moves over the pictures and the strip, in the model's coordinates.
bool DeviceChooserWindow::eventFilter(QObject* watched, QEvent* event) {
  const bool moved = event->type() == QEvent::MouseMove;
  const bool focused = event->type() == QEvent::FocusIn;
  if (!moved && !focused) return QWidget::eventFilter(watched, event);
  auto* widget = static_cast<QWidget*>(watched);
  // The position is relative to the watched widget. A focus event has none, so the middle stands
  // in for it: a picture 64 wide gives 32.
  const int x =
      moved ? static_cast<QMouseEvent*>(event)->position().toPoint().x() : widget->width() / 2;
  // Only the picture buttons carry these properties, so an invalid value means another widget. The
  // strip is recognised by its pointer, and only for real mouse moves.
  if (const QVariant kind = widget->property(kKindIndex); kind.isValid())
    model_.kindPictureMouseMove(kind.toInt());
  else if (const QVariant picture = widget->property(kModelIndex); picture.isValid())
    model_.modelPictureMouseMove(picture.toInt(), x);
  else if (watched == strip_ && moved)
    model_.Panel1MouseMove(x);
  // The event is only observed: it goes on to the widget, so hovering, focus and clicks keep
  // working there.
  return QWidget::eventFilter(watched, event);
}

void DeviceChooserWindow::applyGraphics(bool graphicsOn) {
  auto* background = control<QLabel>("Fond");
  background->setPixmap(graphicsOn ? loadPicture(workDir_, "Fond.jpg") : QPixmap());
  background->setVisible(graphicsOn);
  // Keeps the background beneath its sibling widgets, which it would otherwise cover.
  background->lower();
  QPalette palette = strip_->palette();
  palette.setColor(QPalette::Window,
                   graphicsOn ? QColor(Qt::white) : this->palette().button().color());
  strip_->setPalette(palette);
}

void DeviceChooserWindow::refresh() {
  const bool models = model_.stage() == ChooserStage::ArchosModels;
  for (const ChooserPicture& picture : DeviceChooserModel::kindPictures())
    control(picture.objectName)->setVisible(!models);
  viewport_->setVisible(models);
  // Scrolling is done by moving the whole strip: a left of -100 hides its first 100 pixels behind
  // the viewport's edge.
  strip_->setGeometry(model_.stripLeft(), 0, DeviceChooserModel::kStripWidth,
                      DeviceChooserModel::kViewportHeight);
  auto* box = control<QCheckBox>("dxCheckbox5");
  box->setChecked(model_.dontShowAgain());
  // Leaves a margin of 16 on both sides: a window 400 wide gives a box 368 wide.
  box->setGeometry(16, model_.checkBoxTop(), model_.width() - 32, 20);
  setWindowTitle(qt(model_.caption()));
  setFixedSize(model_.width(), model_.height());
  // Has to follow setFixedSize(), because rect() then has the new size and the background fills
  // the whole window.
  control("Fond")->setGeometry(rect());
  loadPictures();
  followVisibility();
}

// The pictures are read from the working directory when the model has
// loaded its stage, once.
void DeviceChooserWindow::loadPictures() {
  auto load = [this](const auto& pictures) {
    for (const ChooserPicture& picture : pictures)
      control<PictureButton>(picture.objectName)
          ->setPictures(loadPicture(workDir_, picture.picture),
                        loadPicture(workDir_, picture.pictureOver));
  };
  // refresh() comes here on every change of the model, so the flag keeps a mouse move from reading
  // the files again.
  if (model_.kindPicturesLoaded() && !kindsLoaded_) {
    kindsLoaded_ = true;
    load(DeviceChooserModel::kindPictures());
  }
  if (model_.modelPicturesLoaded() && !modelsLoaded_) {
    modelsLoaded_ = true;
    load(DeviceChooserModel::modelPictures());
  }
}

void DeviceChooserWindow::followVisibility() {
  // A place held by the model is applied on each refresh, so the window also follows it while
  // shown.
  if (model_.left() && model_.top()) move(*model_.left(), *model_.top());
  if (model_.visible() && !isVisible()) {
    // Without a place from the model, the window is centred on the primary screen's free area.
    // This happens only on the way from hidden to shown, so later refreshes do not pull it back.
    if (!model_.left())
      if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
    // Queued, so that FormActivate runs from the event loop after this refresh has finished, and
    // changes it makes do not re-enter a refresh halfway through.
    QMetaObject::invokeMethod(
        this, [this] { model_.FormActivate(programPath_); }, Qt::QueuedConnection);
  } else if (!model_.visible() && isVisible()) {
    hide();
  }
}

void DeviceChooserWindow::closeEvent(QCloseEvent* event) {
  // The model is told as well, so that its state matches the closed window; otherwise the next
  // refresh would find it still visible and show the window again.
  model_.close();
  event->accept();
}

}  // namespace velmora
