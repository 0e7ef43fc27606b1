#pragma once

// A file-dialog host for tests: answers the dialogs with prepared paths and
// the Yes/No question with a prepared answer, and records what was asked.

#include <optional>
#include <string>
#include <vector>

#include "lists/FileDialogHost.h"

namespace velmora::test {

class FakeFileDialogHost final : public FileDialogHost {
 public:
  std::optional<std::string> openFileName(const FileDialogSpec& dialog) override {
    dialogs.push_back(dialog);
    return openAnswer;
  }
  std::optional<std::string> saveFileName(const FileDialogSpec& dialog) override {
    dialogs.push_back(dialog);
    if (!saveAnswer) return std::nullopt;
    return applyDefaultExtension(*saveAnswer, dialog.defaultExtension);
  }
  bool askYesNo(const std::string& text) override {
    questions.push_back(text);
    return yes;
  }
  void showFileError(const std::string& text) override { errors.push_back(text); }

  std::optional<std::string> openAnswer;  // nothing: the user cancels
  std::optional<std::string> saveAnswer;  // as typed, before the default extension
  bool yes = true;

  std::vector<FileDialogSpec> dialogs;
  std::vector<std::string> questions;
  std::vector<std::string> errors;
};

}  // namespace velmora::test
