/*
 * Lays out a fixed-size window by hand and keeps it in step with a progress monitor. Clicks and
 * timer ticks go to the monitor; the bridge's change signal comes back to refresh(), which copies
 * the monitor's view into the controls and settles whether the window is hidden, an icon or open.
 * While that copy runs, a flag keeps handlers from taking it for the user's doing. Two more flags
 * remember which icon form is in use, so that it is entered and undone once.
 */
#include "jobs/widgets/ProgressWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSystemTrayIcon>
#include <QTimer>

#include "app/EmbeddedFiles.h"
#include "app/widgets/PictureButton.h"
#include "app/widgets/Pictures.h"
#include "app/widgets/WindowFont.h"
#include "app/widgets/WindowTexts.h"

namespace velmora {
namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

// The reduce-to-icon button's pictures: a window sinking into a bar.
QPixmap reducePicture(bool over) {
  // A new pixmap holds undefined pixels, so it is cleared before drawing. The size matches the 40
  // x 40 button.
  QPixmap picture(40, 40);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor ink = over ? QColor(20, 90, 200) : QColor(60, 60, 70);
  painter.setPen(QPen(ink, 2));
  painter.setBrush(over ? QColor(220, 235, 255) : QColor(240, 240, 240));
  painter.drawRoundedRect(QRectF(5, 4, 30, 22), 3, 3);
  painter.setBrush(ink);
  painter.drawRect(QRectF(5, 32, 30, 4));
  QPolygonF arrow;
  arrow << QPointF(14, 12) << QPointF(26, 12) << QPointF(20, 21);
  painter.drawPolygon(arrow);
  return picture;
}

QIcon applicationIcon() {
  // Data that is missing or does not decode falls through to the drawn picture, so the tray icon
  // is never left without an image.
  if (auto bytes = embeddedData("velmora_32")) {
    QPixmap picture;
    if (picture.loadFromData(reinterpret_cast<const uchar*>(bytes->data()),
                             static_cast<uint>(bytes->size())))
      return QIcon(picture);
  }
  return QIcon(reducePicture(false));
}

// Creates a child at a fixed place. The parent owns and deletes it, so callers may drop the
// pointer. The name matters: Button1 and futureImage16 have no field, and bind() finds them again
// by it.
template <typename Widget>
Widget* place(QWidget* window, const char* name, QRect rect) {
  auto* widget = new Widget(window);
  widget->setObjectName(name);
  widget->setGeometry(rect);
  return widget;
}

}  // namespace

ProgressWindow::ProgressWindow(ProgressWindowParts parts)
    : AppWindow(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                             Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      parts_(std::move(parts)),
      bridge_(parts_.monitor) {
  setObjectName("Form2");
  setFont(windowFont());
  setFixedSize(kWidth, kHeight);
  // Filled in before refresh() can reach showAsIcon(), because calling an empty std::function
  // throws.
  if (!parts_.trayAvailable)
    parts_.trayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
  // The order counts: bind() connects the controls that build() creates, and refresh() writes to
  // them and may show the window at once.
  build();
  bind();
  setGraphics(parts_.graphicsOn);
  refresh();
}

ProgressWindow::~ProgressWindow() = default;

void ProgressWindow::build() {
  // Created first because later siblings are stacked above earlier ones; made afterwards, the
  // picture would cover the controls.
  background_ = place<QLabel>(this, "Image1", rect());
  background_->setScaledContents(true);

  label3_ = place<QLabel>(this, "Label3", {16, 10, 531, 20});
  label3_->setAlignment(Qt::AlignCenter);

  bar_ = place<QProgressBar>(this, "ProgressCyl1", {16, 36, 531, 36});
  bar_->setRange(0, 100);
  // "%v" prints the value itself, so 42 reads "42%"; the range of 0 to 100 keeps that equal to the
  // percentage.
  bar_->setFormat("%v%");
  bar_->setAlignment(Qt::AlignCenter);

  label2_ = place<QLabel>(this, "Label2", {16, 84, 531, 20});
  label2_->setAlignment(Qt::AlignCenter);
  QFont bold = label2_->font();
  bold.setBold(true);
  label2_->setFont(bold);

  shutdown_ = place<QCheckBox>(this, "dxCheckbox3", {16, 118, 420, 22});
  place<QLabel>(this, "Label1", {16, 156, 140, 20})
      ->setAlignment(Qt::AlignVCenter | Qt::AlignRight);
  priority_ = place<QComboBox>(this, "ComboBox1", {164, 154, 150, 24});

  auto* reduce = place<PictureButton>(this, "futureImage16", {499, 116, 40, 40});
  reduce->setPictures(reducePicture(false), reducePicture(true));

  place<QPushButton>(this, "Button1", {190, 200, 183, 34});

  auto* status = place<QFrame>(this, "StatusBar1", {0, kHeight - 20, kWidth, 20});
  status->setFrameShape(QFrame::StyledPanel);
  status->setAutoFillBackground(true);
  // Running left edge of the panels: 0, 180, 292 and 436. They end at 516, which leaves the last
  // 47 pixels of the bar empty.
  int left = 0;
  for (size_t i = 0; i < panels_.size(); ++i) {
    auto* panel = new QLabel(status);
    panel->setObjectName(QString("StatusBar1Panel%1").arg(i));
    panel->setGeometry(left, 0, kPanelWidths[i], 20);
    panel->setIndent(4);
    left += kPanelWidths[i];
    panels_[i] = panel;
  }

  tray_ = new QSystemTrayIcon(applicationIcon(), this);
  tray_->setObjectName("TrayIcon");
}

void ProgressWindow::bind() {
  // The lambdas below capture the monitor object through this reference, not the local name, so
  // they stay valid after bind() returns. The monitor has to outlive the window.
  ProgressMonitor& monitor = parts_.monitor;
  connect(&bridge_, &ModelBridge::changed, this, [this] { refresh(); });
  // Each entry pairs a name with a timer from the bridge, built from the monitor's timer state and
  // the tick to run. The names are what timer() searches for.
  const std::pair<const char*, QTimer*> timers[] = {
      {"Timer1", bridge_.driveTimer([&monitor] { return monitor.pollTimer(); },
                                    [&monitor] { monitor.pollTick(); })},
      {"Timer3", bridge_.driveTimer([&monitor] { return monitor.timeTimer(); },
                                    [&monitor] { monitor.timeTick(); })},
      {"RetryTimer", bridge_.driveTimer([&monitor] { return monitor.retryTimer(); },
                                        [&monitor] { monitor.retryTick(); })},
      {"StoreTimer", bridge_.driveTimer([&monitor] { return monitor.storeTimer(); },
                                        [&monitor] { monitor.storeTick(); })}};
  for (const auto& [name, timer] : timers) {
    timer->setObjectName(name);
    timers_.push_back(timer);
  }

  connect(control<QPushButton>("Button1"), &QPushButton::clicked, this,
          [&monitor] { monitor.stop(); });
  connect(control<PictureButton>("futureImage16"), &QAbstractButton::clicked, this,
          [&monitor] { monitor.reduceToIcon(); });
  // activated comes only from a user's choice, not from setCurrentIndex(), so this handler needs
  // no refreshing_ check.
  connect(priority_, &QComboBox::activated, this,
          [&monitor](int index) { monitor.selectPriority(index); });
  // toggled also fires when refresh() calls setChecked(), so without the check the monitor would
  // get its own value back as a user's action.
  connect(shutdown_, &QCheckBox::toggled, this, [this, &monitor](bool on) {
    if (!refreshing_) monitor.setShutdownWhenFinished(on);
  });
  // A left, right or double click restores the windows; a middle click is ignored.
  connect(tray_, &QSystemTrayIcon::activated, this,
          [&monitor](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context ||
                reason == QSystemTrayIcon::DoubleClick)
              monitor.restoreFromIcon();
          });
}

// Gives null for a name that is not among the four, so the caller has to spell it exactly.
QTimer* ProgressWindow::timer(const char* name) const {
  for (QTimer* timer : timers_)
    if (timer->objectName() == QLatin1String(name)) return timer;
  return nullptr;
}

// at() throws std::out_of_range for an index outside 0 to 3, negative ones included.
QString ProgressWindow::panelText(int index) const { return panels_.at(index)->text(); }

void ProgressWindow::applyTexts(const WindowTexts& texts) {
  applyWindowTexts(*this, texts);
  // The language's texts have just been put into the controls and are read back here as the
  // resting ones. This must happen before refresh(), which may cover them with the monitor's own.
  restingCaption_ = windowTitle();
  restingTopLine_ = label3_->text();
  refresh();
}

void ProgressWindow::setGraphics(bool on) {
  background_->setPixmap(on ? loadPicture(parts_.workDir, "Fond.jpg") : QPixmap());
  background_->setVisible(on);
}

// ---- Showing the view ---------------------------------------------------------

void ProgressWindow::refresh() {
  // Set for the whole copy: setChecked(), showMinimized() and showNormal() raise the same signals
  // and events as the user does, and changeEvent() and the shutdown box check this flag to tell
  // them apart.
  refreshing_ = true;
  const ProgressMonitor& monitor = parts_.monitor;
  const ProgressView& view = monitor.view();
  setWindowTitle(view.caption.empty() ? restingCaption_ : qt(view.caption));
  label3_->setText(view.timeText.empty() ? restingTopLine_ : qt(view.timeText));
  bar_->setValue(view.bar);
  label2_->setText(qt(view.fileText));
  label2_->setToolTip(qt(view.fileHint));
  for (size_t i = 0; i < panels_.size(); ++i) panels_[i]->setText(qt(view.panels[i]));

  QStringList entries;
  for (const std::string& entry : view.priorityEntries) entries << qt(entry);
  QStringList shown;
  for (int i = 0; i < priority_->count(); ++i) shown << priority_->itemText(i);
  // The list is rebuilt only when its entries differ, so ordinary refreshes do not empty and
  // refill it. clear() drops the current index, which is why the selection is set after this
  // block.
  if (entries != shown) {
    priority_->clear();
    priority_->addItems(entries);
  }
  priority_->setCurrentIndex(view.selectedPriority);

  shutdown_->setChecked(monitor.shutdownWhenFinished());
  // A preview cannot switch the computer off: the box is disabled meanwhile.
  shutdown_->setEnabled(!monitor.previewRunning());

  if (!view.visible) {
    // Undoing the icon first also brings back the main window, so a run that ends while reduced
    // does not leave it hidden.
    showAsIcon(false);
    if (isVisible()) hide();
  } else if (view.iconified) {
    showAsIcon(true);
  } else {
    showAsIcon(false);
    showWindows();
  }
  refreshing_ = false;
}

void ProgressWindow::showWindows() {
  // refresh() calls this on each change of an open window. Returning here keeps it from being
  // raised over and over.
  if (isVisible() && !isMinimized()) return;
  // Only a hidden window is centred; one coming back from the taskbar keeps its place. On a free
  // area of 1920 x 1040 at the origin, the centres (959, 519) and (281, 137) put the corner at
  // (678, 382).
  if (!isVisible()) {
    if (QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
  }
  showNormal();
  raise();
}

// Into the notification area, or the taskbar without one, and back. The
// main window goes and comes back with this one.
void ProgressWindow::showAsIcon(bool iconified) {
  QWidget* main = parts_.mainWindow;
  if (iconified) {
    // Already reduced: the tray form only takes the new tip, and the taskbar form has nothing to
    // update. The form chosen on entry stays until it is undone, even if the notification area
    // comes or goes meanwhile.
    if (trayShown_) {
      tray_->setToolTip(qt(parts_.monitor.view().tip));
      return;
    }
    if (minimisedForIcon_) return;
    if (parts_.trayAvailable()) {
      tray_->setToolTip(qt(parts_.monitor.view().tip));
      tray_->show();
      trayShown_ = true;
      hide();
      if (main) main->hide();
    } else {
      minimisedForIcon_ = true;
      showMinimized();
      if (main) main->showMinimized();
    }
    return;
  }
  // Without this return, each refresh of an open window would force the main window back to its
  // normal state.
  if (!trayShown_ && !minimisedForIcon_) return;
  tray_->hide();
  trayShown_ = false;
  minimisedForIcon_ = false;
  // Restores the main window only; this one is shown by showWindows() or hidden by refresh(), the
  // sole caller.
  if (main) main->showNormal();
}

// ---- Events ---------------------------------------------------------------------

void ProgressWindow::closeEvent(QCloseEvent* event) {
  // The monitor is told only while its view is visible, so closing a window it has already
  // dismissed is not passed on as a new request. The event is accepted in both cases.
  if (parts_.monitor.view().visible) parts_.monitor.close();
  event->accept();
}

void ProgressWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || refreshing_) return;
  // Brought back from the taskbar: both windows come back.
  if (minimisedForIcon_ && !isMinimized()) parts_.monitor.restoreFromIcon();
}

}  // namespace velmora
