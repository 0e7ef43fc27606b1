#pragma once

// The task list's file dialogs on the command line: there are none. The list
// is named on the command line and loaded without a dialog; a file error is
// kept for the command to print.

#include <optional>
#include <string>

#include "lists/FileDialogHost.h"

namespace velmora::cli {

class NoFileDialogs final : public FileDialogHost {
 public:
  std::optional<std::string> openFileName(const FileDialogSpec&) override { return std::nullopt; }
  std::optional<std::string> saveFileName(const FileDialogSpec&) override { return std::nullopt; }
  bool askYesNo(const std::string&) override { return false; }
  void showFileError(const std::string& text) override { lastError = text; }

  std::string lastError;
};

}  // namespace velmora::cli
