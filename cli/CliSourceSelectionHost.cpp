#include "cli/CliSourceSelectionHost.h"

#include <utility>

#include "core/LangTexts.h"
#include "core/Text.h"

namespace velmora::cli {
namespace {

// Message texts separate their lines with "\r"; a terminal wants "\n".
std::string terminalLines(const std::string& text) { return replaceAll(text, "\r", "\n"); }

}  // namespace

std::vector<std::string> CliSourceSelectionHost::chooseSourceFiles(const std::string&) {
  return std::exchange(sources_, {});
}

std::optional<std::string> CliSourceSelectionHost::chooseDestinationFile(const std::string&,
                                                                         const std::string&,
                                                                         const std::string&) {
  return destination_;
}

void CliSourceSelectionHost::showMessage(const std::string& text, const std::string&) {
  if (text == Lang("Lang_ExistingFile")) {
    outputExistsWarned_ = true;
    return;
  }
  messages_.push_back(terminalLines(text));
}

void CliSourceSelectionHost::showError(const std::string& text) {
  errors_.push_back(terminalLines(text));
}

// The only question source selection asks: use the subtitle file found beside
// the source.
bool CliSourceSelectionHost::askYesNo(const std::string&, const std::string&) {
  subtitleFileOffered_ = true;
  return useDetectedSubtitles_;
}

void CliSourceSelectionHost::openAudioStreamChooser(const std::vector<std::string>& streams) {
  audioStreams_ = streams;
}

}  // namespace velmora::cli
