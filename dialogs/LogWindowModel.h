#pragma once

// The log window without widgets: after a run it shows the report, first as
// a one-line summary, then on request as the editable log, from which the
// user sends it as a bug report. After a preview it opens as it is; 60 ms
// after it became active it closes again, which ends the preview through
// the queue runner (the saved task list and DVD mark come back, the main
// window is enabled again) and plays the sample. Closing it after a run
// enables the main window again.
//
// The progress monitor's host opens it (MonitorHost::showLogReport and
// showLogWindowForPreview answer with showReport() / showForPreview()). A
// window watches it through the model bridge (app/ModelBridge.h) and places
// its controls by layout().

#include <functional>
#include <optional>
#include <string>

#include "core/Dialogs.h"
#include "core/Observable.h"
#include "core/TimerState.h"
#include "dialogs/BugReport.h"
#include "dialogs/MailReport.h"
#include "jobs/LogReport.h"
#include "jobs/PlayerLauncher.h"
#include "jobs/QueueRunner.h"
#include "jobs/QueueRunnerHost.h"

namespace velmora {

enum LogWindowChange : unsigned {
  kLogWindowChanged = 1,  // shown, hidden, a new report, the other view
};

enum class LogWindowView { Summary, Log };

// Where the window's parts go in a view, in pixels.
struct LogWindowLayout {
  int width = 0;  // the window's client area
  int height = 0;
  int closeLeft = 0;  // dxButton5
  int closeTop = 0;
  int switchLeft = 0;  // dxButton17
  int switchTop = 0;
  int switchWidth = 0;
  bool summaryShown = false;  // Label1
  bool logShown = false;      // Memo1

  bool operator==(const LogWindowLayout&) const = default;
};

struct LogWindowParts {
  QueueRunner& runner;
  PlayerLauncher& player;
  QueueRunnerHost& host;  // the main window's enabled state
  MailHandOff& mail;      // the bug report's mail client
  Dialogs& dialogs;       // opens its mail link when the client fails
  std::string workDir;    // Log.txt is written here
  BugReportAddresses addresses;
  // The main window's title (product name and version).
  std::function<std::string()> mainTitle;
  // Closes the progress window quietly: it must neither end processes nor
  // build another report while the log window goes.
  std::function<void()> closeProgressQuietly;
};

class LogWindowModel final : public Observable {
 public:
  static constexpr int kPreviewDelayMs = 60;

  // The references in `parts` must outlive the model.
  explicit LogWindowModel(LogWindowParts parts) : parts_(std::move(parts)) {}

  void showReport(const LogReport& report);
  void showForPreview();
  // The window became active: Timer1 starts.
  void activated();
  // Timer1, once: after a preview the window closes and the sample plays.
  void Timer1Timer();
  const TimerState& previewTimer() const { return timer_; }
  // The switch button: the log view from the summary, then the bug report.
  void dxButton17Click();
  // The log as the user edits it; the bug report sends this text.
  void setLogText(std::string text) { logText_ = std::move(text); }
  // The window closes (its close button or box, or the application's end).
  void close();

  // The language's captions of the switch button: "View the log file" first,
  // "Bug report" in the log view.
  void setCaptions(std::string viewLog, std::string bugReport);

  bool visible() const { return visible_; }
  const LogReport& report() const { return report_; }
  LogWindowView view() const { return view_; }
  static LogWindowLayout layout(LogWindowView view);
  LogWindowLayout layout() const { return layout(view_); }
  const std::string& logText() const { return logText_; }
  const std::string& switchCaption() const;
  // The window goes to the screen's top-left corner when a report shows.
  bool placeTopLeft() const { return placeTopLeft_; }
  // How the last bug report went, if one was sent.
  std::optional<BugReportRoute> lastRoute() const { return lastRoute_; }

 private:
  void sendReport();

  LogWindowParts parts_;
  bool visible_ = false;
  bool placeTopLeft_ = false;
  LogWindowView view_ = LogWindowView::Summary;
  LogReport report_;
  std::string logText_;
  std::string viewLogCaption_ = "View the log file";
  std::string bugReportCaption_ = "Bug report";
  TimerState timer_{false, kPreviewDelayMs};
  std::optional<BugReportRoute> lastRoute_;
};

}  // namespace velmora
