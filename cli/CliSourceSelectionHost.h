#pragma once

// Source selection's dialogs answered from the command line: the source
// dialog "picks" the files given, the destination dialog the --output path,
// and the two questions are answered by options. Messages are kept for the
// command to print; nothing waits for a user.

#include <optional>
#include <string>
#include <vector>

#include "media/SourceSelectionHost.h"

namespace velmora::cli {

class CliSourceSelectionHost final : public SourceSelectionHost {
 public:
  // What the dialogs answer. The source dialog answers once per setSources().
  void setSources(std::vector<std::string> files) { sources_ = std::move(files); }
  void setDestination(std::optional<std::string> path) { destination_ = std::move(path); }
  void setUseDetectedSubtitles(bool yes) { useDetectedSubtitles_ = yes; }

  std::vector<std::string> chooseSourceFiles(const std::string& filter) override;
  std::optional<std::string> chooseDestinationFile(const std::string& folder,
                                                   const std::string& proposedName,
                                                   const std::string& defaultExtension) override;
  void showMessage(const std::string& text, const std::string& title = "") override;
  void showError(const std::string& text) override;
  bool askYesNo(const std::string& text, const std::string& title = "") override;
  void openAudioStreamChooser(const std::vector<std::string>& streams) override;

  // The existing-output warning was shown since the last clearOutputWarning().
  bool outputExistsWarned() const { return outputExistsWarned_; }
  void clearOutputWarning() { outputExistsWarned_ = false; }
  // A subtitle file named like the source was found (the question was asked).
  bool subtitleFileOffered() const { return subtitleFileOffered_; }
  // The streams of the audio chooser, when the source has several.
  const std::vector<std::string>& offeredAudioStreams() const { return audioStreams_; }
  // Messages and errors, in order, lines joined with "\n".
  const std::vector<std::string>& messages() const { return messages_; }
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  std::vector<std::string> sources_;
  std::optional<std::string> destination_;
  bool useDetectedSubtitles_ = false;
  bool outputExistsWarned_ = false;
  bool subtitleFileOffered_ = false;
  std::vector<std::string> audioStreams_;
  std::vector<std::string> messages_;
  std::vector<std::string> errors_;
};

}  // namespace velmora::cli
