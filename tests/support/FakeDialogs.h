#pragma once

// The dialogs for tests: file dialogs and questions answered with prepared
// answers, everything shown or asked recorded, no address opened.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Dialogs.h"

namespace velmora::test {

class FakeDialogs final : public Dialogs {
 public:
  void showMessage(const std::string& text, const std::string& title) override {
    messages.push_back(text);
    messageTitles.push_back(title);
    if (onMessage) onMessage(text);
  }
  void showError(const std::string& text) override { errors.push_back(text); }
  bool askYesNo(const std::string& text, const std::string& title) override {
    questions.push_back(text);
    questionTitles.push_back(title);
    return yes;
  }
  std::optional<std::string> openFile(const FileDialogSpec& dialog) override {
    openDialogs.push_back(dialog);
    return openAnswer;
  }
  std::vector<std::string> openFiles(const FileDialogSpec& dialog) override {
    openSeveralDialogs.push_back(dialog);
    if (openFilesAnswers.empty()) return {};
    std::vector<std::string> answer = std::move(openFilesAnswers.front());
    openFilesAnswers.pop_front();
    return answer;
  }
  std::optional<std::string> saveFile(const FileDialogSpec& dialog) override {
    saveDialogs.push_back(dialog);
    if (!saveAnswer) return std::nullopt;
    return applyDefaultExtension(*saveAnswer, dialog.defaultExtension);
  }
  void openUrl(const std::string& address) override { addresses.push_back(address); }

  // ---- answers -------------------------------------------------------------
  std::optional<std::string> openAnswer;  // every openFile(); nothing: cancelled
  // One answer per openFiles(), used up in order; none left: cancelled.
  std::deque<std::vector<std::string>> openFilesAnswers;
  std::optional<std::string> saveAnswer;  // as typed, before the default extension
  bool yes = true;
  // Called after a message is recorded (to see what the model had done then).
  std::function<void(const std::string& text)> onMessage;

  // ---- records -------------------------------------------------------------
  std::vector<std::string> messages, messageTitles;  // titles: "" for the default
  std::vector<std::string> errors, questions, addresses;
  std::vector<std::string> questionTitles;  // "" for the default
  // The file dialogs opened: for one file, for several, to save.
  std::vector<FileDialogSpec> openDialogs, openSeveralDialogs, saveDialogs;
};

}  // namespace velmora::test
