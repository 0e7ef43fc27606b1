#pragma once

// The file information window (Form7): three groups of read-only fields
// with a verdict picture beside each judged field, a play button and a close
// button, bound to FileInformationModel. It holds no rule: refresh() shows
// the model, every event calls the model's handler of the same name.
//
// A top-level window of its own, fixed in size, centred on the screen, on
// top of the others while the model says so. Each opening fills and judges
// the fields anew (the model's activation).

#include <QWidget>
#include <string>

#include "app/LanguageTexts.h"
#include "app/ModelBridge.h"
#include "app/widgets/AppWindow.h"
#include "media/FileInformationModel.h"

namespace velmora {

class FileInformationWindow final : public AppWindow {
  Q_OBJECT

 public:
  static constexpr int kWidth = 560, kHeight = 356;

  // `workDir` holds the background pictures; the model outlives the window.
  FileInformationWindow(FileInformationModel& model, std::string workDir);

  // The interface language's texts of this window ([Form7]) and the fixed
  // captions of the judged fields.
  void applyLanguage(const WindowTexts& texts);
  // The background pictures and white groups of the decorated look.
  void applyGraphics(bool graphicsOn);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void build();
  void refresh();
  void refreshPictures();
  void followVisibility();

  FileInformationModel& model_;
  std::string workDir_;
  ModelBridge bridge_;
};

}  // namespace velmora
