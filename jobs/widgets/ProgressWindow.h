#pragma once

// The progress window (Form2): shows the progress monitor's view and hands
// the user's actions to it. 563 x 275, fixed, on top of other windows,
// centred when it opens. Its timers Timer1 (polling) and Timer3 (remaining
// time), the log files' retry timer and the store's timer are the monitor's,
// driven through the model bridge.
//
// Reduced to an icon, it shows a notification icon with the monitor's tip
// and hides itself and the main window; a click on the icon brings both
// back. Where the desktop has no notification area, both windows are
// minimised to the taskbar instead, and restoring this one restores both.

#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/LanguageTexts.h"
#include "app/ModelBridge.h"
#include "app/widgets/AppWindow.h"
#include "jobs/ProgressMonitor.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QSystemTrayIcon;
class QTimer;

namespace velmora {

struct ProgressWindowParts {
  ProgressMonitor& monitor;
  QWidget* mainWindow = nullptr;  // hidden and shown with this window; may be null
  std::string workDir;            // TempRep: the background picture
  bool graphicsOn = false;        // the background picture shows
  // Whether the desktop has a notification area; nullptr asks Qt.
  std::function<bool()> trayAvailable;
};

class ProgressWindow final : public AppWindow {
  Q_OBJECT

 public:
  static constexpr int kWidth = 563;
  static constexpr int kHeight = 275;
  static constexpr std::array<int, 4> kPanelWidths{180, 112, 144, 80};

  explicit ProgressWindow(ProgressWindowParts parts);
  ~ProgressWindow() override;

  // "Timer1", "Timer3", "RetryTimer" or "StoreTimer".
  QTimer* timer(const char* name) const;
  // The notification icon (it exists whether or not it shows).
  QSystemTrayIcon* trayIcon() const { return tray_; }
  QString panelText(int index) const;

  // The language's texts; its caption and top line show while the monitor
  // has none of its own (from the start of a run to the first figures).
  void applyTexts(const WindowTexts& texts);
  // Shows the monitor's view.
  void refresh();
  // The background picture on or off.
  void setGraphics(bool on);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void build();
  void bind();
  void showAsIcon(bool iconified);
  void showWindows();

  ProgressWindowParts parts_;
  ModelBridge bridge_;
  QLabel* background_ = nullptr;
  QLabel* label3_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QLabel* label2_ = nullptr;
  QCheckBox* shutdown_ = nullptr;
  QComboBox* priority_ = nullptr;
  std::array<QLabel*, 4> panels_{};
  std::vector<QTimer*> timers_;  // the bridge's
  QSystemTrayIcon* tray_ = nullptr;
  bool trayShown_ = false;
  bool minimisedForIcon_ = false;
  bool refreshing_ = false;
  QString restingCaption_;
  QString restingTopLine_;
};

}  // namespace velmora
