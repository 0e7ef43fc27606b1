#pragma once

// The device chooser (Form11), bound to DeviceChooserModel: the row of ten
// device pictures, and after the Archos picture the viewport Panel2 over the
// scrolling strip Panel1 of the eight Archos models; the check box "Don't
// show this message again". It holds no rule: refresh() shows the model's
// stage, size, place, caption and strip position, and the pictures' mouse
// moves and clicks go to the model.
//
// A top-level window on top of the others, not modal. A picture that takes
// the keyboard focus counts as one the mouse moved over, so the keyboard
// brings any model into view.

#include <QWidget>
#include <string>

#include "app/ModelBridge.h"
#include "app/widgets/AppWindow.h"
#include "dialogs/DeviceChooserModel.h"

namespace velmora {

class DeviceChooserWindow final : public AppWindow {
  Q_OBJECT

 public:
  // `workDir` holds the pictures; `programPath` is this program's own file
  // (the Archos edition is told by it). The model outlives the window.
  DeviceChooserWindow(DeviceChooserModel& model, std::string workDir, std::string programPath);

  void applyGraphics(bool graphicsOn);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  void refresh();
  void loadPictures();
  void followVisibility();

  DeviceChooserModel& model_;
  std::string workDir_;
  std::string programPath_;
  ModelBridge bridge_;
  QWidget* viewport_ = nullptr;  // Panel2
  QWidget* strip_ = nullptr;     // Panel1
  bool kindsLoaded_ = false;
  bool modelsLoaded_ = false;
};

}  // namespace velmora
