#pragma once

// The dialogs on the command line, where nobody answers them: the command
// sets the answers beforehand from its arguments (the files the next open
// dialog picks, the path every save dialog picks, the answer to every
// question). Messages and errors are kept, their lines joined with "\n", for
// the command to print; questions are kept so the command can tell what was
// offered; addresses are kept and never opened. Nothing waits for a user.

#include <optional>
#include <string>
#include <vector>

#include "core/Dialogs.h"

namespace velmora::cli {

class HeadlessDialogs final : public Dialogs {
 public:
  // The next open dialog, for one file or several, picks `files`; the dialogs
  // after it are cancelled until the next answerOpen().
  void answerOpen(std::vector<std::string> files) { openAnswer_ = std::move(files); }
  // Every save dialog picks `path`, taken as given: the command line names
  // its files whole, so no default extension is added. Nothing: cancelled.
  void answerSave(std::optional<std::string> path) { saveAnswer_ = std::move(path); }
  void answerQuestions(bool yes) { yes_ = yes; }

  void showMessage(const std::string& text, const std::string& title) override;
  void showError(const std::string& text) override;
  bool askYesNo(const std::string& text, const std::string& title) override;
  std::optional<std::string> openFile(const FileDialogSpec& dialog) override;
  std::vector<std::string> openFiles(const FileDialogSpec& dialog) override;
  std::optional<std::string> saveFile(const FileDialogSpec& dialog) override;
  void openUrl(const std::string& address) override { addresses_.push_back(address); }

  // In the order shown.
  const std::vector<std::string>& messages() const { return messages_; }
  const std::vector<std::string>& errors() const { return errors_; }
  // The last message, "" when none was shown.
  std::string lastMessage() const { return messages_.empty() ? "" : messages_.back(); }
  // Whether the question `text` was asked.
  bool asked(const std::string& text) const;
  const std::vector<std::string>& addresses() const { return addresses_; }

 private:
  std::vector<std::string> openAnswer_;
  std::optional<std::string> saveAnswer_;
  bool yes_ = false;
  std::vector<std::string> messages_, errors_, questions_, addresses_;
};

}  // namespace velmora::cli
