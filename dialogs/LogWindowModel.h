#pragma once

// The log window without widgets: after a run it shows the report (summary
// and log lines); after a preview it opens as it is, and closing it ends the
// preview through the queue runner (the saved task list and DVD mark come
// back, the main window is enabled again) and plays the sample. Closing it
// after a run enables the main window again.
//
// The progress monitor's host opens it (MonitorHost::showLogReport and
// showLogWindowForPreview answer with showReport() / showForPreview()). A
// window watches it through the model bridge (app/ModelBridge.h).

#include "core/Observable.h"
#include "jobs/LogReport.h"
#include "jobs/PlayerLauncher.h"
#include "jobs/QueueRunner.h"
#include "jobs/QueueRunnerHost.h"

namespace velmora {

enum LogWindowChange : unsigned {
  kLogWindowChanged = 1,  // shown, hidden or a new report
};

class LogWindowModel final : public Observable {
 public:
  // All must outlive the model.
  LogWindowModel(QueueRunner& runner, PlayerLauncher& player, QueueRunnerHost& host)
      : runner_(runner), player_(player), host_(host) {}

  void showReport(const LogReport& report);
  void showForPreview();
  // The window closes (its close button or the application's end).
  void close();

  bool visible() const { return visible_; }
  const LogReport& report() const { return report_; }

 private:
  QueueRunner& runner_;
  PlayerLauncher& player_;
  QueueRunnerHost& host_;
  bool visible_ = false;
  LogReport report_;
};

}  // namespace velmora
