#pragma once

// The log window (Form8): the log window model's summary and log views. The
// summary shows the one-line Label1 with the switch button dxButton17 and
// the close button dxButton5; the log view shows the editable Memo1, whose
// text is what the bug report sends. The model places the controls and
// sizes the window for each view; its one-shot Timer1 is driven through the
// model bridge.

#include <QWidget>
#include <string>

#include "app/LanguageTexts.h"
#include "app/ModelBridge.h"
#include "app/widgets/AppWindow.h"
#include "dialogs/LogWindowModel.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace velmora {

class LogWindow final : public AppWindow {
  Q_OBJECT

 public:
  // `model` must outlive the window; `workDir` holds the background picture.
  LogWindow(LogWindowModel& model, std::string workDir, bool graphicsOn);
  ~LogWindow() override;

  QTimer* timer1() const { return timer1_; }

  void applyTexts(const WindowTexts& texts);
  void setGraphics(bool on);
  void refresh();

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void tellActivated();

  LogWindowModel& model_;
  std::string workDir_;
  ModelBridge bridge_;
  QLabel* background_ = nullptr;
  QLabel* summary_ = nullptr;
  QPlainTextEdit* memo_ = nullptr;
  QPushButton* switch_ = nullptr;
  QPushButton* close_ = nullptr;
  QTimer* timer1_ = nullptr;
  bool refreshing_ = false;
};

}  // namespace velmora
