/*
 * Asks for an encoded file, then repairs it into a copy or plays it. A repair starts only after
 * the file check, the overwrite question and the run gate have let it through.
 */
#include "gui/EncodedFileCommands.h"

#include "core/LangTexts.h"
#include "preview/PlayCommand.h"

namespace velmora {

EncodedFileCommands::EncodedFileCommands(EncodedFileParts parts) : parts_(std::move(parts)) {
  OpenDialog3.title = "Select a Velmora file";
  OpenDialog3.filter = "Velmora output files|*.avi";
}

void EncodedFileCommands::applyLanguage(const WindowTexts& mainWindow) {
  applyDialogTexts(mainWindow.control("OpenDialog3"), OpenDialog3);
}

bool EncodedFileCommands::dxButton12Click() {
  const auto file = parts_.dialogs.openFile(OpenDialog3);
  if (!file) return false;
  if (Status repairable = checkRepairable(*file); !repairable) {
    parts_.dialogs.showMessage(repairable.error());
    return false;
  }
  // As for an encode: a file of the copy's name goes only when the user says.
  if (repairOutputExists(*file) && !parts_.dialogs.askYesNo(Lang("Lang_ExistingFile")))
    return false;
  // The gate calls this function before start() returns, so holding `file` by reference is enough.
  return parts_.runs.start([this, &file] {
    Status started = parts_.repair.start(*file, parts_.model.Device(), true);
    if (!started) parts_.dialogs.showMessage(started.error());
    return started.ok();
  });
}

bool EncodedFileCommands::dxButton13Click() {
  // Copied before the dialog opens, so the file plays with the orientation as it was at the click.
  const std::string orientation = parts_.model.Orientation();
  const auto file = parts_.dialogs.openFile(OpenDialog3);
  if (!file) return false;
  playEncodedFile(parts_.player, parts_.workDir, orientation, *file);
  return true;
}

}  // namespace velmora
