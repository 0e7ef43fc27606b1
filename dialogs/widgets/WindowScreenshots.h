#pragma once

// The help page's screenshots taken from the live windows: each picture is
// a grab of its window or control (QWidget::grab, which works on any
// platform plugin, offscreen too), written as a BMP file's bytes. The
// arrangements a picture asks for (the audio panel unfolded, the task-list
// panel out of the way) are made on the widgets for the grab and undone
// right after; the models are not touched, except the preview's, which lays
// its window out in the resize role and puts it back. A window that does
// not exist (yet) gives no picture.
//
// begin() brings the main window forward, enabled, in place of the help
// window; end() puts the help window back in front of a disabled main
// window.

#include <QWidget>
#include <functional>

#include "dialogs/HelpScreenshots.h"

namespace velmora {

class WindowScreenshots final : public ScreenshotProvider {
 public:
  // The window of an object name ("Form1"), or nullptr.
  using WindowFinder = std::function<QWidget*(const std::string& objectName)>;

  // Lays a window out in a role of its own for the picture (its model does
  // it, no player or process starts) and returns what puts it back.
  using RoleArranger = std::function<std::function<void()>()>;

  // The main window is "Form1", the help window "Form6"; `resizeRole` lays
  // the preview window ("Form12") out in its resize role. Without it that
  // picture is not taken.
  explicit WindowScreenshots(WindowFinder windows, RoleArranger resizeRole = {})
      : windows_(std::move(windows)), resizeRole_(std::move(resizeRole)) {}

  void begin() override;
  std::optional<std::string> capture(const HelpScreenshot& shot) override;
  void end() override;

 private:
  WindowFinder windows_;
  RoleArranger resizeRole_;
};

}  // namespace velmora
