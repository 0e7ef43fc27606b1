#pragma once

// The stream and subtitle window (Form5) in its four layouts, bound to
// SubtitleWindowModel: the three lists, the apply buttons enabled by the
// model's 800 ms timer, the font field with its browse button, the size and
// code-page lists. It holds no rule: refresh() shows the model, every event
// calls the model's handler of the same name.
//
// A top-level window, on top of the others, centred on the screen; its size
// is the model's layout's.

#include <QWidget>

#include "app/ModelBridge.h"
#include "app/widgets/AppWindow.h"
#include "dialogs/SubtitleWindowModel.h"

namespace velmora {

class SubtitleWindow final : public AppWindow {
  Q_OBJECT

 public:
  explicit SubtitleWindow(SubtitleWindowModel& model);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void build();
  void refresh();
  void followVisibility();

  SubtitleWindowModel& model_;
  ModelBridge bridge_;
  bool refreshing_ = false;
};

}  // namespace velmora
