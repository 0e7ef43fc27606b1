#include "dialogs/LogWindowModel.h"

#include "preview/PreviewEnd.h"

namespace velmora {

void LogWindowModel::showReport(const LogReport& report) {
  ChangeScope scope(*this, kLogWindowChanged);
  report_ = report;
  visible_ = true;
}

void LogWindowModel::showForPreview() {
  ChangeScope scope(*this, kLogWindowChanged);
  visible_ = true;
}

void LogWindowModel::close() {
  if (!visible_) return;
  ChangeScope scope(*this, kLogWindowChanged);
  visible_ = false;
  // After a preview the queue runner enables the main window itself.
  if (runner_.previewPending())
    endPreviewAndPlay(runner_, player_);
  else
    host_.setMainWindowEnabled(true);
}

}  // namespace velmora
