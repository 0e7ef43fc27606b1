/*
 * Shows LogWindowModel in a fixed-size window and sends clicks, edits and activation back to it.
 * Each change signalled by the bridge runs refresh(), which sets geometry, texts and visibility
 * from the model, so showing and hiding are decided there too. Edits in the memo travel the other
 * way, and refreshing_ keeps the two directions from feeding each other.
 */
#include "dialogs/widgets/LogWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "app/widgets/Pictures.h"
#include "app/widgets/WindowFont.h"
#include "app/widgets/WindowTexts.h"

namespace velmora {
namespace {

constexpr int kButtonHeight = 32;
constexpr int kButtonWidth = 120;  // dxButton5 keeps its width in both views

}  // namespace

LogWindow::LogWindow(LogWindowModel& model, std::string workDir, bool graphicsOn)
    : AppWindow(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                             Qt::MSWindowsFixedSizeDialogHint),
      model_(model),
      workDir_(std::move(workDir)),
      bridge_(model) {
  setObjectName("Form8");
  setFont(windowFont());

  background_ = new QLabel(this);
  background_->setObjectName("Image1");
  background_->setScaledContents(true);
  summary_ = new QLabel(this);
  summary_->setObjectName("Label1");
  summary_->setAlignment(Qt::AlignCenter);
  summary_->setGeometry(16, 12, 418, 24);
  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName("Memo1");
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo_->setGeometry(16, 16, 480, 356);
  switch_ = new QPushButton(this);
  switch_->setObjectName("dxButton17");
  close_ = new QPushButton(this);
  close_->setObjectName("dxButton5");

  connect(&bridge_, &ModelBridge::changed, this, [this] { refresh(); });
  // The bridge gets one function to read the timer's state and one to call when it fires; the
  // QTimer it returns is kept for timer1().
  timer1_ = bridge_.driveTimer([this] { return model_.previewTimer(); },
                               [this] { model_.Timer1Timer(); });
  timer1_->setObjectName("Timer1");
  connect(switch_, &QPushButton::clicked, this, [this] { model_.dxButton17Click(); });
  connect(close_, &QPushButton::clicked, this, [this] { model_.close(); });
  // textChanged also fires when refresh() sets the text, and the flag stops that text from being
  // written back to the model.
  connect(memo_, &QPlainTextEdit::textChanged, this, [this] {
    if (!refreshing_) model_.setLogText(memo_->toPlainText().toStdString());
  });
  setGraphics(graphicsOn);
  refresh();
}

LogWindow::~LogWindow() = default;

void LogWindow::applyTexts(const WindowTexts& texts) {
  applyWindowTexts(*this, texts);
  refresh();
}

void LogWindow::setGraphics(bool on) {
  background_->setPixmap(on ? loadPicture(workDir_, "Fond.jpg") : QPixmap());
  background_->setVisible(on);
}

// The size comes first, because the background's geometry and the centring below both read rect().
void LogWindow::refresh() {
  refreshing_ = true;
  const LogWindowLayout place = model_.layout();
  setFixedSize(place.width, place.height);
  background_->setGeometry(rect());
  close_->setGeometry(place.closeLeft, place.closeTop, kButtonWidth, kButtonHeight);
  switch_->setGeometry(place.switchLeft, place.switchTop, place.switchWidth, kButtonHeight);
  switch_->setText(QString::fromStdString(model_.switchCaption()));
  summary_->setText(QString::fromStdString(model_.report().summary));
  summary_->setVisible(place.summaryShown);
  memo_->setVisible(place.logShown);
  const QString log = QString::fromStdString(model_.logText());
  // setPlainText() resets the cursor and the undo history, so a refresh that follows the user's
  // own typing must not set an equal text.
  if (memo_->toPlainText() != log) memo_->setPlainText(log);

  // Acts when the model and the window disagree, so a refresh of an open window neither moves it
  // nor takes the focus again.
  if (model_.visible() && !isVisible()) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect area = screen->availableGeometry();
      move(model_.placeTopLeft() ? area.topLeft() : area.center() - rect().center());
    }
    show();
    raise();
    activateWindow();
  } else if (!model_.visible() && isVisible()) {
    hide();
  }
  refreshing_ = false;
}

// Activation starts the model's timer; told after the event, never from
// inside a refresh.
void LogWindow::tellActivated() {
  QMetaObject::invokeMethod(
      this, [this] { model_.activated(); }, Qt::QueuedConnection);
}

void LogWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  tellActivated();
}

void LogWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Qt sends ActivationChange for losing activation as well as gaining it, hence the second test.
  // One opening can reach the model twice, through here and through showEvent().
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) tellActivated();
}

void LogWindow::closeEvent(QCloseEvent* event) {
  // Tells the model about a close from the title bar; if it still counted as visible, the next
  // refresh would show the window again.
  model_.close();
  event->accept();
}

}  // namespace velmora
