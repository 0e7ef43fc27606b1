/*
 * Takes the main window from its first activation to its exit, or, in play-only mode, starts a
 * player and quits once it has stopped. Activation offers the queue left by an unfinished run,
 * restores the settings and then opens the start argument. A close request only raises a flag that
 * holds back what the start has still to do; the close sequence does the saving and clean-up, and
 * runs its steps once. Whether a run is in progress decides both if the queue is offered and what
 * the clean-up may remove.
 */
#include "gui/ApplicationLife.h"

#include <unistd.h>

#include <cstdio>

#include "core/LangTexts.h"
#include "dialogs/DeviceChooserModel.h"
#include "lists/SettingsFile.h"
#include "platform/JobState.h"
#include "preview/PlayCommand.h"

namespace velmora {

ApplicationLife::ApplicationLife(const ApplicationLifeParts& parts)
    : model_(parts.model),
      taskList_(parts.taskList),
      selection_(parts.selection),
      workingDirectory_(parts.workingDirectory),
      store_(parts.store),
      runs_(parts.runs),
      player_(parts.player),
      host_(parts.host),
      dialogs_(parts.dialogs),
      arguments_(parts.arguments) {
  // Only decides that the device chooser is due; the timer opens it later, unless a close request
  // disarms it first.
  timer5Armed_ =
      !playOnly() && DeviceChooserModel::opensAtStart(model_.settingsStore(), arguments_.first);
}

// ---- Start ----------------------------------------------------------------

void ApplicationLife::Timer5Timer() {
  if (!timer5Armed_ || closeRequested_) return;
  ChangeScope scope(*this, kLifeTimersChanged);
  // Disarmed before the chooser opens, so a tick that comes while it is open does not open
  // another.
  timer5Armed_ = false;
  host_.openDeviceChooserAtStart();
}

// True only for the first activation, which does the start work; later ones just refresh the list
// box.
bool ApplicationLife::FormActivate() {
  if (Fois_ == 2) {
    taskList_.ChangerListBox4();
    return false;
  }
  Fois_ = 2;  // first, so that a dialog below activating the window again does not re-enter
  MainModel::Edit edit = model_.edit();
  offerPendingQueue();
  // Restored even when closing: the close saves what the model holds.
  model_.RestoreConfig();
  model_.MAJDevice();
  // A close may be requested while the queue question is open. The argument comes after the
  // restore, so that a settings file named at start is not overridden by the restored settings.
  if (!closeRequested_) openArgument();
  taskList_.ChangerListBox4();
  return true;
}

// The queue file of a run that did not reach its end. While a run goes on
// (another process's, or one whose window was closed) the file is that run's
// own: it is neither offered nor deleted.
void ApplicationLife::offerPendingQueue() {
  const std::string path = workingDirectory_.tempRep() + kPendingQueue;
  if (::access(path.c_str(), F_OK) != 0 || runs_.runInProgress()) return;
  if (!dialogs_.askYesNo(Lang("Lang_RemainingTask"), "Velmora")) {
    // A no that arrives with a close request is not taken as leave to delete: the queue stays on
    // disk.
    if (!closeRequested_) std::remove(path.c_str());
    return;
  }
  if (Status loaded = taskList_.loadTaskList(path); !loaded) dialogs_.showMessage(loaded.error());
}

void ApplicationLife::openArgument() {
  switch (arguments_.kind) {
    case StartArguments::Kind::SettingsFile:
      ReadConfig(model_, arguments_.path);
      break;
    case StartArguments::Kind::TaskList:
      if (Status loaded = taskList_.loadTaskList(arguments_.path); !loaded)
        dialogs_.showMessage(loaded.error());
      break;
    case StartArguments::Kind::Source:
      // Identified without blocking; a file that cannot be read is reported there.
      selection_.openSource(arguments_.path);
      break;
    case StartArguments::Kind::None:
    case StartArguments::Kind::Play:
      break;
  }
}

// ---- Play-only mode -------------------------------------------------------

void ApplicationLife::startPlayOnly() {
  ChangeScope scope(*this, kLifeTimersChanged);
  // With no path the player is not tried; that case and a failed start both end the program at
  // once.
  if (!arguments_.path.empty() &&
      player_.start(playArguments(workingDirectory_.tempRep(), "Normal", arguments_.path))) {
    followingPlayer_ = true;
    return;
  }
  // The result can be ignored: play-only mode skips the settings save, the one step that can fail.
  closeSequence();
  host_.quit();
}

void ApplicationLife::playerTick() {
  if (!followingPlayer_ || player_.running()) return;
  ChangeScope scope(*this, kLifeTimersChanged);
  // Cleared first, so a further tick does not close and quit again.
  followingPlayer_ = false;
  closeSequence();
  host_.quit();
}

// ---- Close ----------------------------------------------------------------

void ApplicationLife::closeRequested() {
  ChangeScope scope(*this, kLifeTimersChanged);
  closeRequested_ = true;
  timer5Armed_ = false;
}

bool ApplicationLife::closeSequence() {
  if (closed_) return true;
  ChangeScope scope(*this, kLifeTimersChanged);
  // Set before the steps run, so a call made during or after them returns true at once and repeats
  // nothing.
  closed_ = true;
  timer5Armed_ = false;
  const bool done = closeSteps();
  if (!done) runs_.endOwnRun();
  model_.edit().controls().Caption = kClosingCaption;
  return done;
}

bool ApplicationLife::closeSteps() {
  model_.edit().controls().Caption = kClosingCaption;
  if (!playOnly()) {
    SettingsStore& settings = model_.settingsStore();
    // Settings marked uninstalled are not written back. A failed save stops here, before the
    // secondary windows close and any working file is removed.
    if (!settings.uninstalled() && !model_.saveConfigAtClose()) return false;
    host_.closeSecondaryWindows();
  }
  cleanUp();
  return true;
}

void ApplicationLife::cleanUp() {
  // Asked once, before anything is deleted, so that the files and the job state are treated by the
  // same answer: a run that goes on keeps its state.
  const bool runGoesOn = runs_.runInProgress();
  workingDirectory_.effacerFichiers(runGoesOn);
  workingDirectory_.NettoyerJPG();
  if (!runGoesOn) JobState(store_).clearAtExit();
}

// ---- The hidden command ---------------------------------------------------

void ApplicationLife::Label6DblClick() {
  Result<std::string> written = workingDirectory_.writeSourcePackage();
  dialogs_.showMessage(written ? Lang("Lang_ExtractSources") : written.error());
}

}  // namespace velmora
