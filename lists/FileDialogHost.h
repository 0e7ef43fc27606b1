#pragma once

// What the list and settings-file buttons ask of their surroundings: the
// file dialogs, the overwrite question and the file errors. The Qt window
// answers with its dialogs, the command-line front end with its arguments
// and text, tests with a fake.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// How a file dialog is set up: its title, its filter ("Velmora file|*.vlm",
// description and pattern separated by "|"), the proposed file name and the
// extension added to a name typed without one ("vlm": "tasks" -> "tasks.vlm").
struct FileDialogSpec {
  std::string title;
  std::string filter;
  std::string fileName;
  std::string defaultExtension;
};

// A filter as a Qt file dialog lists it: one entry per description and
// pattern pair, "Video file|*.avi;*.mpg" -> {"Video file (*.avi *.mpg)"}.
// A description without its pattern is left out; "" gives no entry.
std::vector<std::string> nameFilters(std::string_view filter);

// `fileName` with "." + `extension` appended when its last path component has
// no extension; unchanged otherwise, and when `extension` is empty. A save
// dialog applies this to what the user typed.
std::string applyDefaultExtension(const std::string& fileName, const std::string& extension);

class FileDialogHost {
 public:
  virtual ~FileDialogHost() = default;

  // The open dialog; the chosen path, or nothing when cancelled.
  virtual std::optional<std::string> openFileName(const FileDialogSpec& dialog) = 0;
  // The save dialog; the chosen path (default extension applied), or
  // nothing when cancelled. It asks nothing about existing files.
  virtual std::optional<std::string> saveFileName(const FileDialogSpec& dialog) = 0;
  // A Yes/No message box; true for Yes. Lines are separated by "\r".
  virtual bool askYesNo(const std::string& text) = 0;
  // A file that could not be read or written; the text names the path and
  // the cause.
  virtual void showFileError(const std::string& text) = 0;
};

}  // namespace velmora
