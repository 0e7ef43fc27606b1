#pragma once

// The screenshots of the detailed help page: pictures of the live windows,
// taken just before the page is written, so the page always shows the
// windows as they look now (language, device, graphics). The window layer
// takes them (a grab of each control's area, which also works offscreen);
// this table says which control each picture shows and how the window must
// be arranged for it.

#include <optional>
#include <string>
#include <vector>

namespace velmora {

struct HelpScreenshot {
  enum class Area {
    Window,   // the whole window
    Control,  // the screen area of `control`
    Glyph,    // the picture shown on the button `control`
  };
  // How the window differs from its state while the help window is open.
  enum class Arrangement {
    AsShown,              // main window: task-list panel open, advanced-options hint on
    AudioPanelOpen,       // the audio panel unfolded for the capture, folded again after
    TaskListPanelHidden,  // the task-list panel hidden, so the options under it show
    ResizeRole,           // the preview window in its resize role, at the top of the screen
  };

  std::string name;     // file name in the working directory ("3_1.bmp")
  std::string window;   // object name of the window ("Form1")
  std::string control;  // object name of the control ("" for Area::Window)
  Area area = Area::Control;
  Arrangement arrangement = Arrangement::AsShown;
};

// Every screenshot, in the order they are taken: the main window's, then the
// file-information window, the log window's bug-report button, the preview
// window and the help window's buttons.
const std::vector<HelpScreenshot>& helpScreenshots();

// Takes the screenshots for the page. begin() is called once before the
// first and end() once after the last, so the window layer can arrange its
// windows and put them back (the help window ends in front).
class ScreenshotProvider {
 public:
  virtual ~ScreenshotProvider() = default;
  virtual void begin() {}
  // The picture as the bytes of a BMP file; nullopt when it cannot be taken
  // (the page then shows that picture as missing).
  virtual std::optional<std::string> capture(const HelpScreenshot& shot) = 0;
  virtual void end() {}
};

}  // namespace velmora
