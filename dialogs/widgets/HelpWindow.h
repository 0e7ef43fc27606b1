#pragma once

// The help window (Form6), bound to HelpModel: the readme and change-log
// memo, the links, the language list, the commands (right-click menu,
// desktop launcher, uninstall, graphics switch, detailed help), the
// acknowledgements panel. It holds no rule: refresh() shows the model's
// state, every event calls the model's handler of the same name.
//
// A top-level window, fixed in size, on top of the others, centred; the
// main window stays disabled while it is shown.

#include <QWidget>
#include <functional>
#include <string>

#include "app/widgets/AppWindow.h"
#include "dialogs/HelpModel.h"

namespace velmora {

class HelpWindow final : public AppWindow {
  Q_OBJECT

 public:
  static constexpr int kWidth = 854, kHeight = 605;

  // `workDir` holds the background pictures. `closed` runs after each close
  // (the main window is enabled again there).
  HelpWindow(HelpModel& model, std::string workDir, std::function<void()> closed);

  // Shows the window (the model's show event runs).
  void open();
  void applyGraphics(bool graphicsOn);
  // The language's texts of this window ([Form6]) and the panel in the
  // interface language.
  void applyLanguage();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void build();
  void buildPanel();
  void refresh();

  HelpModel& model_;
  std::string workDir_;
  std::function<void()> closed_;
  bool refreshing_ = false;
};

}  // namespace velmora
