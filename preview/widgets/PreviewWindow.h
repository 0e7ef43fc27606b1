#pragma once

// The preview window (Form12): the source plays inside a picture of the
// device, in the resize or the cut mode of PreviewModel. The window builds
// its controls (object names as the model's controls), shows the model's
// state on every change announcement, runs the model's timers through the
// bridge and hands every event to the model's handler of the same name. It
// holds no rule of its own.
//
// The video panel Panel1 is a native child window: its id goes to the player
// (the player draws into it and stretches the picture to its size) when the
// window is built. The panels around it clip it, so a picture larger than
// the visible area shows cropped. On a display without native windows (the
// offscreen platform) the player gets the null outputs instead.
//
// A top-level window of its own, never a child of the main window.

#include <QPixmap>
#include <QWidget>
#include <map>
#include <string>

#include "app/ModelBridge.h"
#include "app/widgets/AppWindow.h"
#include "preview/PreviewModel.h"

class QFrame;
class QLabel;
class QSlider;

namespace velmora {

class Core;
class PictureButton;

class PreviewWindow final : public AppWindow {
  Q_OBJECT

 public:
  // `model` and `player` must outlive the window; `workDir` holds the pictures.
  PreviewWindow(PreviewModel& model, Core& player, std::string workDir);
  ~PreviewWindow() override;

  // Reads the model and sets every control.
  void refresh();

  // True while the window is the active window of the desktop.
  bool isForeground() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildControls();
  void bindControls();
  void bindArrow(const char* name, Arrow arrow);
  void bindClick(const char* name, void (PreviewModel::*handler)());
  void givePlayerTheVideoPanel(Core& player);
  void refreshPictures();
  void refreshPanels();
  void refreshSizeControls();
  void refreshButtons();
  void refreshSeekBar();
  void refreshWindow();
  const QPixmap& picture(const std::string& fileName, bool darkened);
  bool seekBarEvent(QObject* watched, QEvent* event);

  PreviewModel& model_;
  std::string workDir_;
  ModelBridge bridge_;
  bool refreshing_ = false;
  // Pictures by file name, as loaded and as darkened.
  std::map<std::string, QPixmap> pictures_;
  std::map<std::string, QPixmap> darkenedPictures_;

  QLabel* image1_ = nullptr;
  QWidget* panel3_ = nullptr;
  QLabel* image11_ = nullptr;
  QWidget* panel2_ = nullptr;
  QWidget* panel4_ = nullptr;
  QWidget* panel1_ = nullptr;
  QFrame* seekFrame_ = nullptr;
  QFrame* seekSlider_ = nullptr;
  QFrame* panel5_ = nullptr;
};

}  // namespace velmora
