#pragma once

// The dialogs every model may ask for: message boxes, Yes/No questions, file
// dialogs, and opening an address with the desktop's own handler. One
// interface for all of them, so each model's host keeps only the windows that
// model opens. The Qt windows answer with real dialogs
// (dialogs/widgets/QtDialogs), the command line without a user
// (cli/HeadlessDialogs), tests with test::FakeDialogs.
//
// Every call is made on the interface thread, from inside a model handler; a
// dialog returns when the user has answered it. Message texts separate their
// lines with "\r", as the texts are written.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// How a file dialog is set up: its title ("" = the dialog's own), its filter
// ("Velmora file|*.vlm", description and pattern separated by "|", several
// pairs in a row), the proposed file name, the extension added to a name typed
// without one ("vlm": "tasks" -> "tasks.vlm") and the folder it opens in
// ("" = the dialog's own choice).
struct FileDialogSpec {
  std::string title{};
  std::string filter{};
  std::string fileName{};
  std::string defaultExtension{};
  std::string folder{};
};

// A filter as a Qt file dialog lists it: one entry per description and
// pattern pair, "Video file|*.avi;*.mpg" -> {"Video file (*.avi *.mpg)"}.
// A description without its pattern is left out; "" gives no entry.
std::vector<std::string> nameFilters(std::string_view filter);

// `fileName` with "." + `extension` appended when its last path component has
// no extension; unchanged otherwise, and when `extension` is empty. A save
// dialog applies this to what the user typed.
std::string applyDefaultExtension(const std::string& fileName, const std::string& extension);

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // A message box with an OK button and `title` ("" = the application's name).
  virtual void showMessage(const std::string& text, const std::string& title = "") = 0;
  // An error box: a file could not be read or written, a source could not be
  // identified. The text names what and why.
  virtual void showError(const std::string& text) = 0;
  // A Yes/No question; true for Yes.
  virtual bool askYesNo(const std::string& text, const std::string& title = "") = 0;

  // The open dialog for one file; nothing when cancelled.
  virtual std::optional<std::string> openFile(const FileDialogSpec& dialog) = 0;
  // The open dialog where several files may be picked; the paths in the
  // dialog's order, empty when cancelled.
  virtual std::vector<std::string> openFiles(const FileDialogSpec& dialog) = 0;
  // The save dialog; the chosen path with the default extension applied, or
  // nothing when cancelled. It asks nothing about an existing file: the
  // caller does when it matters.
  virtual std::optional<std::string> saveFile(const FileDialogSpec& dialog) = 0;

  // An address (web page, "mailto:" link, local file) opened by the program
  // the desktop chose for it; never waited for.
  virtual void openUrl(const std::string& address) = 0;
};

}  // namespace velmora
