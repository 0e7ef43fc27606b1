/*
 * Moves the log window between hidden and shown and between the summary and the log. The user's
 * close and the preview timer both end in close(), which asks the queue runner whether a preview
 * is pending and so decides what follows. The switch button goes one way, from the summary to the
 * log; only a new report brings the summary back.
 */
#include "dialogs/LogWindowModel.h"

#include "preview/PreviewEnd.h"

namespace velmora {
namespace {

// Separates lines without ending the last one: "a" and "b" give "a\nb", and no lines give an empty
// text.
std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i == 0 ? "" : "\n") + lines[i];
  return text;
}

}  // namespace

void LogWindowModel::showReport(const LogReport& report) {
  ChangeScope scope(*this, kLogWindowChanged);
  report_ = report;
  // Replaces whatever the user typed into the previous log.
  logText_ = joinLines(report.lines);
  view_ = LogWindowView::Summary;
  placeTopLeft_ = true;
  visible_ = true;
}

void LogWindowModel::showForPreview() {
  ChangeScope scope(*this, kLogWindowChanged);
  placeTopLeft_ = false;
  visible_ = true;
}

void LogWindowModel::activated() {
  if (!visible_) return;
  ChangeScope scope(*this, kLogWindowChanged);
  timer_.running = true;
}

void LogWindowModel::Timer1Timer() {
  // Ignores a tick that arrives after close() has stopped the timer.
  if (!timer_.running) return;
  ChangeScope scope(*this, kLogWindowChanged);
  timer_.running = false;
  // After an ordinary run no preview is pending, so the timer just stops and the window stays
  // open.
  if (parts_.runner.previewPending()) close();
}

LogWindowLayout LogWindowModel::layout(LogWindowView view) {
  if (view == LogWindowView::Summary) return {450, 140, 296, 48, 36, 48, 200, true, false};
  return {512, 469, 368, 384, 16, 384, 241, false, true};
}

const std::string& LogWindowModel::switchCaption() const {
  return view_ == LogWindowView::Summary ? viewLogCaption_ : bugReportCaption_;
}

void LogWindowModel::setCaptions(std::string viewLog, std::string bugReport) {
  ChangeScope scope(*this, kLogWindowChanged);
  viewLogCaption_ = std::move(viewLog);
  bugReportCaption_ = std::move(bugReport);
}

void LogWindowModel::dxButton17Click() {
  if (!visible_) return;
  if (view_ == LogWindowView::Log) {
    sendReport();
    return;
  }
  ChangeScope scope(*this, kLogWindowChanged);
  view_ = LogWindowView::Log;
}

void LogWindowModel::sendReport() {
  BugReportRequest request;
  request.logText = logText_;
  request.workDir = parts_.workDir;
  request.mainTitle = parts_.mainTitle ? parts_.mainTitle() : "";
  request.buttonCaption = bugReportCaption_;
  request.addresses = parts_.addresses;
  auto route = sendBugReport(request, parts_.mail, parts_.dialogs);
  if (!route) {
    parts_.dialogs.showMessage(route.error());
    // lastRoute_ keeps its earlier value when sending fails.
    return;
  }
  lastRoute_ = *route;
}

void LogWindowModel::close() {
  if (!visible_) return;
  ChangeScope scope(*this, kLogWindowChanged);
  // Cleared before the calls below, so a nested close() returns at once and the preview cannot be
  // ended twice.
  visible_ = false;
  timer_.running = false;
  if (parts_.closeProgressQuietly) parts_.closeProgressQuietly();
  // After a preview the queue runner enables the main window itself.
  if (parts_.runner.previewPending())
    endPreviewAndPlay(parts_.runner, parts_.player);
  else
    parts_.host.setMainWindowEnabled(true);
}

}  // namespace velmora
