/*
 * Answers each dialog at once from values set beforehand and records what was shown, so code that
 * expects a user can run unattended.
 */
#include "cli/HeadlessDialogs.h"

#include <algorithm>
#include <utility>

#include "core/Text.h"

namespace velmora::cli {
namespace {

// Message texts separate their lines with "\r"; a terminal wants "\n".
std::string terminalLines(const std::string& text) { return replaceAll(text, "\r", "\n"); }

}  // namespace

void HeadlessDialogs::showMessage(const std::string& text, const std::string&) {
  messages_.push_back(terminalLines(text));
}

void HeadlessDialogs::showError(const std::string& text) { errors_.push_back(terminalLines(text)); }

bool HeadlessDialogs::askYesNo(const std::string& text, const std::string&) {
  // Kept with its "\r" separators, because asked() compares whole texts with the original.
  questions_.push_back(text);
  return yes_;
}

std::optional<std::string> HeadlessDialogs::openFile(const FileDialogSpec& dialog) {
  // Takes the whole answer: with two files set, the first is returned and the second is gone for
  // the next dialog.
  std::vector<std::string> files = openFiles(dialog);
  if (files.empty()) return std::nullopt;
  return files.front();
}

std::vector<std::string> HeadlessDialogs::openFiles(const FileDialogSpec&) {
  return std::exchange(openAnswer_, {});
}

std::optional<std::string> HeadlessDialogs::saveFile(const FileDialogSpec&) { return saveAnswer_; }

bool HeadlessDialogs::asked(const std::string& text) const {
  return std::find(questions_.begin(), questions_.end(), text) != questions_.end();
}

}  // namespace velmora::cli
