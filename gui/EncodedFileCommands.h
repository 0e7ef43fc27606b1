#pragma once

// The main window's two commands on files already encoded: "Correct
// Audio/Video synchronization" (dxButton12) repairs a chosen AVI file into
// "<name>_resynched.avi" as a run of its own, followed by the progress
// window; "Play an encoded file" (dxButton13) plays one turned upright for
// the chosen screen orientation. Both ask for the file with OpenDialog3.
//
// The repair is a run: it takes the per-user run lock through the run gate,
// so it is refused while velmora-cli or another run encodes, and it never
// repairs a file into itself (a name without ".avi", or a copy's name that
// is a link to the file). A file already under the copy's name is replaced
// only when the user says Yes to the question an encode asks. Playing writes nothing
// the runs use, so it needs no lock.
//
// Single-threaded: the interface thread.

#include <functional>

#include "app/LanguageTexts.h"
#include "app/MainModel.h"
#include "core/Dialogs.h"
#include "gui/RunGate.h"
#include "jobs/PlayerLauncher.h"
#include "preview/SyncRepair.h"

namespace velmora {

struct EncodedFileParts {
  MainModel& model;  // Device and Orientation
  Dialogs& dialogs;  // OpenDialog3, and why a repair did not start
  PlayerLauncher& player;
  SyncRepair& repair;
  RunGate& runs;
  std::string workDir;  // TempRep: the player
};

class EncodedFileCommands {
 public:
  // The references in `parts` must outlive the commands.
  explicit EncodedFileCommands(EncodedFileParts parts);

  // The dialog's title and filter from the main window's texts.
  void applyLanguage(const WindowTexts& mainWindow);
  const FileDialogSpec& dialog() const { return OpenDialog3; }

  // True when a repair run started.
  bool dxButton12Click();
  // True when a file was handed to the player.
  bool dxButton13Click();

 private:
  EncodedFileParts parts_;
  FileDialogSpec OpenDialog3;
};

}  // namespace velmora
